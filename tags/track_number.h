#pragma once
// A track number as a tag holds it, read as a number where it is one.
#include "text/text.h"

// An ID3v2 track text as a number where it is one: decimals rounded to a
// whole number ("3.7" gives "4"), the "$", "&" and "%" forms read by
// TextToInt, other texts unchanged. The rounding needs no program-wide
// setting: names never carry decimal places.
Text NumberOrText(const Text& s);
