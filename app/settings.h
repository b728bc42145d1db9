#pragma once
// config.dat in the start-up folder: the name format and the folder chosen
// last, each line ended by CR LF. notag.txt lies beside it.
#include <windows.h>

#include "app/core/settings_lines.h"
#include "text/text.h"

struct SettingsPaths {
  Text startFolder;  // the current directory at start
  Text configPath;
  Text noTagPath;
};

SettingsPaths SettingsPathsIn(const Text& startFolder);

// Both values empty when the file is missing.
SavedSettings LoadSettings(const Text& configPath);
// Writes the file anew from formatEdit's text and lastFolder.
void SaveSettings(const Text& configPath, HWND formatEdit, const Text& lastFolder);
