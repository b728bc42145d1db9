#pragma once
// Paths built by the folder scan, and the names it takes.
#include <string_view>

#include "text/text.h"

// folder, a backslash and name, with exactly one backslash at the joint: a
// folder that already ends in one (a drive root such as C:\) gets no second.
// Backslashes elsewhere stay, so a network path keeps its leading two.
Text JoinPath(const Text& folder, const Text& name);

// Whether a directory entry's name matches a search pattern as the system's
// directory search matches it: "*" stands for any run of characters, "?"
// for any one, letters of the ASCII range match in either case and every
// other character only itself.
bool WildcardMatch(std::wstring_view name, std::wstring_view pattern);
