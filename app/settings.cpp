#include "app/settings.h"

#include "runtime/file_slots.h"
#include "runtime/window_services.h"

SettingsPaths SettingsPathsIn(const Text& startFolder) {
  return {startFolder, startFolder + "\\config.dat", startFolder + "\\notag.txt"};
}

SavedSettings LoadSettings(const Text& configPath) {
  AssignFile(1, configPath);
  OpenRead(1);
  const Text formatLine = ReadLine(1);
  const Text folderLine = ReadLine(1);
  CloseFile(1);
  return SettingsFromLines(formatLine, folderLine);
}

void SaveSettings(const Text& configPath, HWND formatEdit, const Text& lastFolder) {
  AssignFile(2, configPath);
  OpenWrite(2);
  WriteLine(2, ReadWindowText(formatEdit));
  WriteLine(2, lastFolder);
  CloseFile(2);
}
