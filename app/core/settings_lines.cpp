/*
 * Cuts both lines at their first zero byte; without one, find's npos keeps the whole line.
 */
#include "app/core/settings_lines.h"

namespace {

Text UpToZeroByte(const Text& line) { return line.substr(0, line.find('\0')); }

}  // namespace

SavedSettings SettingsFromLines(const Text& formatLine, const Text& folderLine) {
  return {UpToZeroByte(formatLine), UpToZeroByte(folderLine)};
}
