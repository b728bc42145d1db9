/*
 * Checks that joining a folder and a name adds a backslash only where the folder does not already
 * end in one, so drive and share roots get no second one.
 */
#include "runtime/scan_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(JoinPath, OneBackslashAtTheJoint) {
  const struct {
    Text folder;
    Text name;
    Text path;
  } cases[] = {
      {"C:\\Musik", "Song.mp3", "C:\\Musik\\Song.mp3"},
      {"C:\\Musik\\Sub", "c.MP3", "C:\\Musik\\Sub\\c.MP3"},
      {"C:\\", "x.mp3", "C:\\x.mp3"},
      {"\\\\server\\share\\music", "x.mp3", "\\\\server\\share\\music\\x.mp3"},
      {"\\\\server\\share\\", "x.mp3", "\\\\server\\share\\x.mp3"},
      {"C:\\a\\\\b", "x", "C:\\a\\\\b\\x"},  // only the joint is mended
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.path);
}

}  // namespace
