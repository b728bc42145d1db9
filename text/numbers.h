#pragma once
// Numbers as text: the decimal form of integers, the integer value of a text
// (with the $ hexadecimal, & octal and % binary forms) and fixed-point reals.
#include <cstdint>

#include "text/text.h"

Text IntToText(std::int32_t n);

// Never fails: a text that is no number gives 0; values beyond 32 bits saturate.
std::int32_t TextToInt(const Text& s);

// Halves round away from zero; 0 places writes no decimal point.
Text RealToText(double value, int places);

// True when every byte is a digit or one of + - , . (also for the empty text).
bool IsNumberish(const Text& s);
// The longest leading part of s that reads as a decimal number with "." as
// point (a "," ends it); 0 when no such part exists.
double LeadingDecimal(const Text& s);
