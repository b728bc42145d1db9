/*
 * Checks which part of each line SettingsFromLines keeps as a setting.
 */
#include "app/core/settings_lines.h"

#include <gtest/gtest.h>

namespace {

// The explicit lengths carry the zero byte into Text: 2 + 1 + 4 = 7 for the third format line. A
// plain literal would end before it.
TEST(SettingsLines, AZeroByteEndsALine) {
  struct Case {
    Text formatLine, folderLine, format, folder;
  } cases[] = {
      {"%2 - %1", "C:\\Musik", "%2 - %1", "C:\\Musik"},
      {"", "", "", ""},
      {Text("%1\0.mp3", 7), "C:\\M", "%1", "C:\\M"},
      {Text("\0%1", 3), Text("C:\\M\0junk", 9), "", "C:\\M"},
      {"a\rb", "", "a\rb", ""},  // a lone CR is part of the value
  };
  for (const Case& c : cases) {
    const SavedSettings saved = SettingsFromLines(c.formatLine, c.folderLine);
    EXPECT_EQ(saved.format, c.format);
    EXPECT_EQ(saved.folder, c.folder);
  }
}

}  // namespace
