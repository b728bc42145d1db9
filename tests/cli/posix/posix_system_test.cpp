// lirenno-cli's file system on Linux, on real names in a temporary folder.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "cli/native_system.h"

namespace fs = std::filesystem;

namespace {

// A name is free only when lstat rules it out, or when it cannot be a name:
// then the rename is tried and refused with the system's reason.
TEST(PosixFileSystem, ANameIsTakenUnlessTheSystemRulesItOut) {
  char pattern[] = "/tmp/lirenno-posix-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const Text root = pattern;
  std::ofstream(root + "/song.mp3") << "x";
  fs::create_directory(root + "/folder.mp3");
  fs::create_symlink(root + "/gone.mp3", root + "/dangling.mp3");
  fs::create_symlink(root + "/loop", root + "/loop");
  NativeSystem system;
  SystemFileSystem& files = system.Files();
  const struct {
    Text name;
    bool taken;
  } cases[] = {
      {"song.mp3", true},       {"folder.mp3", true},          {"dangling.mp3", true},
      {"SONG.MP3", false},      {"free.mp3", false},           {"nowhere/a.mp3", false},
      {"song.mp3/a.mp3", false}, {Text(300, 'a') + ".mp3", false}, {"loop/a.mp3", true},
  };
  for (const auto& c : cases) EXPECT_EQ(files.Exists(root + "/" + c.name), c.taken) << c.name;
  fs::remove_all(root);
}

}  // namespace
