#pragma once
// Single files, the current directory and the folder scan.
#include <cstdint>
#include <vector>

#include "text/text.h"

// The size of the first directory entry matching fileName,
// wildcards allowed; a directory counts with 0. No match: result 103 in
// LastIoResult, warning 209 with the name, and -1.
std::int64_t FileSize(const Text& fileName);

// Without a trailing backslash, except for a drive root such as C:\.
Text CurrentDirectory();

// Failure leaves 2 in LastIoResult and shows nothing.
void ChangeDirectory(const Text& path);

// Appends to the pending list the full path of every file (not directory)
// matching one of patterns in the current directory and, when recursive, in
// every directory below it: pattern by pattern, and for each directory by
// directory, depth first in pre-order, each in the order of its listing,
// hidden and system entries included. Every directory is visited once,
// under the first path that reaches it, whatever links lead to it again. A
// directory that cannot be entered is left out with all below it. An entry
// whose name code page 1252 cannot hold is taken by its short name; the
// result counts the files and directories that have no such name either and
// so are left out. The current directory is the same afterwards.
std::int32_t ScanFiles(const std::vector<Text>& patterns, bool recursive);

// Whether a directory entry of exactly this name exists (letter case
// ignored, as Windows compares names): a folder or a file of any size, an
// empty one included. "?" and "*" are no wildcards here. Silent: no error
// box, and LastIoResult stays as it was.
bool NameTaken(const Text& path);
