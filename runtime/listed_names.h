#pragma once
// The names under which the folder scan lists directory entries. The
// program's paths are code page 1252 texts opened with the ANSI calls, so an
// entry whose name that code page cannot hold is taken by its short name.
#include <windows.h>

#include <optional>

#include "text/text.h"

// The entry's own name when code page 1252 holds it, else its short (8.3)
// name; nothing when it has neither, as on a volume without short names.
std::optional<Text> ListedName(const WIN32_FIND_DATAW& entry);
