/*
 * Keeps the settings as two lines, format first and folder second; loading and saving must agree
 * on that order.
 */
#include "app/settings.h"

#include "runtime/line_file.h"
#include "runtime/window_services.h"

SettingsPaths SettingsPathsIn(const Text& startFolder) {
  return {startFolder, startFolder + "\\config.dat", startFolder + "\\notag.txt"};
}

SavedSettings LoadSettings(const Text& configPath) {
  LineFile config = LineFile::ForReading(configPath);
  // Separate statements fix the order of the reads; as arguments of one call they could run in
  // either order.
  const Text formatLine = config.ReadLine();
  const Text folderLine = config.ReadLine();
  return SettingsFromLines(formatLine, folderLine);
}

void SaveSettings(const Text& configPath, HWND formatEdit, const Text& lastFolder) {
  LineFile config = LineFile::ForWriting(configPath);
  config.WriteLine(ReadWindowText(formatEdit));
  config.WriteLine(lastFolder);
}
