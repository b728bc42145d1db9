#pragma once
// The parts of a path around its last separator, for every layer that
// takes paths apart: the separator is the caller's (its system's rules).
#include "text/text.h"

// The folder of a path without its last separator; a folder right below the
// root keeps the root's separator ("/a" gives "/"). Empty without a separator.
Text FolderOfPath(const Text& path, char separator);

// Up to and including the last separator, the folder a new name is put
// after ("/m/a.mp3" gives "/m/"). Empty without a separator.
Text FolderPartOf(const Text& path, char separator);

// What follows the last separator: the whole path without one.
Text NameOfPath(const Text& path, char separator);
