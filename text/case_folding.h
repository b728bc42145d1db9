#pragma once
// The case folding of names, for comparing them as a file system that ignores
// letter case does. FoldedCase is the one of the engine and both programs:
// code page 1252 and UTF-8 fold alike, a byte of code page 1252 as its
// character does. SimpleFoldedCase is Unicode's, for every script.
#include "text/text.h"
#include "text/text_encoding.h"

// The lower-case partner of the ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals; every other character as it is.
char32_t FoldedChar(char32_t c);

// The text with its letters folded, in its encoding; in UTF-8 bytes that are
// no UTF-8 stay as they are.
Text FoldedCase(const Text& text, TextEncoding encoding);

// Unicode's simple case folding (the C and S rows of CaseFolding.txt), as
// NTFS compares names: every character folds to one character, so "ß" stays
// and "Straße" and "STRASSE" stay apart, while "ΣΑΣ", "σας" and "σασ" fold
// alike. Unlike FoldedChar it covers every script.
char32_t SimpleFoldedChar(char32_t c);

// The UTF-8 text with SimpleFoldedChar applied; bytes that are no UTF-8 stay
// as they are.
Text SimpleFoldedCase(const Text& utf8);

// FoldedCase in code page 1252: a-z and the accented capitals of the code
// page (such as Ä, Ö, Ü, É, Š, Œ, Ž, Ÿ) become small letters; every other
// byte stays.
Text LowerText(const Text& s);
