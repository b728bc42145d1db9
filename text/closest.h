#pragma once
// Suggestions for a mistyped word: an option, a command, a field name.
#include <vector>

#include "text/text.h"

// The word of words that lies closest to word, within two edits, or empty.
Text Closest(const Text& word, const std::vector<Text>& words);
