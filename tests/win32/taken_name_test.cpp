// One rule for a taken name in every Windows implementation: the window
// program's NameTaken and lirenno-cli.exe's file system.
#include "win32/taken_name.h"

#include <gtest/gtest.h>

#include "cli/system/native_system.h"
#include "runtime/directories.h"
#include "tests/support/temp_tree.h"

namespace {

// Each row hands an error code straight to NameTakenAfterError, so no real file has to provoke it.
// An error that leaves open whether the name exists, such as ERROR_ACCESS_DENIED, must count as
// taken.
TEST(TakenName, OnlyNamesThatAreNotThereOrCannotBeAreFree) {
  const struct {
    DWORD error;
    bool taken;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, false},    {ERROR_PATH_NOT_FOUND, false}, {ERROR_INVALID_NAME, false},
      {ERROR_ACCESS_DENIED, true},      {ERROR_SHARING_VIOLATION, true}, {ERROR_BAD_NETPATH, true},
      {ERROR_NOT_READY, true},          {ERROR_DIRECTORY, true},       {ERROR_CANT_ACCESS_FILE, true},
      {ERROR_FILENAME_EXCED_RANGE, true},
  };
  for (const auto& c : cases) EXPECT_EQ(NameTakenAfterError(c.error), c.taken) << c.error;
}

// Both implementations are asked about the same paths in one real folder, so a row fails if either
// strays from the table.
TEST(TakenName, TheProgramAndLirennoCliAgreeOnEveryName) {
  TempTree tree;
  tree.AddFile("song.mp3", "x");
  tree.AddFolder("folder.mp3");
  NativeSystem system;
  SystemFileSystem& cli = system.Files();
  const struct {
    Text name;
    bool taken;
  } cases[] = {
      {"song.mp3", true},          {"SONG.MP3", true},        {"folder.mp3", true},
      {"free.mp3", false},         {"nowhere\\a.mp3", false}, {"song.mp3\\a.mp3", false},
      {"a<b.mp3", false},          {"a?b.mp3", false},        {"so*.mp3", false},
      {"a|b.mp3", false},
  };
  // "SONG.MP3" needs a look-up that ignores case, "song.mp3\\a.mp3" uses a file as a folder, and
  // "so*.mp3" would match song.mp3 if wildcards were expanded.
  for (const auto& c : cases) {
    const Text path = tree.Path(c.name);
    EXPECT_EQ(NameTaken(path), c.taken) << c.name;
    EXPECT_EQ(cli.Exists(path), c.taken) << c.name;
  }
}

}  // namespace
