#pragma once
// Unicode's simple case mappings of UTF-8 text: each character to one
// character, so that "Die Straße" gives "DIE STRAßE". Bytes that are no
// UTF-8 stay as they are.
#include "text/text.h"

char32_t SimpleUpperChar(char32_t c);
char32_t SimpleLowerChar(char32_t c);

Text UpperCased(const Text& utf8);
Text LowerCased(const Text& utf8);
// Each word's first character upper, the rest lower. A word begins at the
// start, after a blank, a hyphen and an opening bracket or quote; not after
// an apostrophe ("don't stop" gives "Don't Stop").
Text TitleCased(const Text& utf8);
