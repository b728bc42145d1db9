#pragma once
// The two lines of config.dat as the program takes them.
#include "text/text.h"

struct SavedSettings {
  Text format;
  Text folder;
};

// Each line ends at a zero byte, which only a damaged file holds: Windows
// would end a name or a path there, and the format must show what it gives.
SavedSettings SettingsFromLines(const Text& formatLine, const Text& folderLine);
