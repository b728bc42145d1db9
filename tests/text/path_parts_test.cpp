/*
 * Cuts each path around its last separator in three ways and compares the pieces with a table.
 */
#include "text/path_parts.h"

#include <gtest/gtest.h>

// The root and a path without a separator are where the three differ.
TEST(PathParts, AroundTheLastSeparator) {
  struct Case {
    const char* path;
    char separator;
    const char* folder;
    const char* part;
    const char* name;
  };
  // With '/' as the separator the backslashes of the last row are plain bytes, so the whole path
  // is the name.
  const Case cases[] = {
      {"/m/Sub/a.mp3", '/', "/m/Sub", "/m/Sub/", "a.mp3"},
      {"/a.mp3", '/', "/", "/", "a.mp3"},
      {"a.mp3", '/', "", "", "a.mp3"},
      {"/m/Sub/", '/', "/m/Sub", "/m/Sub/", ""},
      {"C:\\m\\a.mp3", '\\', "C:\\m", "C:\\m\\", "a.mp3"},
      {"C:\\m\\a.mp3", '/', "", "", "C:\\m\\a.mp3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderOfPath(c.path, c.separator), c.folder) << c.path;
    // In each row this part and the name joined give the path back.
    EXPECT_EQ(FolderPartOf(c.path, c.separator), c.part) << c.path;
    EXPECT_EQ(NameOfPath(c.path, c.separator), c.name) << c.path;
  }
}
