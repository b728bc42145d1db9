// Entering the chosen folder: a folder that vanished after the dialog is
// named in an error box, and the scan does not run on another folder.
#include "filelist/folder_choice.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/directories.h"
#include "tests/support/answer_box.h"
#include "tests/support/temp_tree.h"

namespace {

TEST(EnterFolder, AFolderThatCannotBeEnteredIsNamedInAnErrorBox) {
  TempTree tree;
  const Text before = CurrentDirectory();
  const Text file = tree.AddFile("song.mp3", "x");
  for (const Text& folder : {tree.Path("vanished"), file}) {
    SCOPED_TRACE(folder);
    bool entered = true;
    const SeenBox seen = AnswerBoxWhile("Fehler", IDOK, [&] { entered = EnterFolder(folder); });
    EXPECT_FALSE(entered);
    EXPECT_EQ(seen.body, "Der Ordner\r" + folder + "\rkann nicht geöffnet werden.");
    EXPECT_EQ(seen.icon, LoadIcon(nullptr, IDI_ERROR));
    EXPECT_EQ(seen.buttons, std::vector<int>{IDOK});
    EXPECT_EQ(CurrentDirectory(), before);
  }

  const Text sub = tree.AddFolder("Sub");
  EXPECT_TRUE(EnterFolder(sub));
  EXPECT_EQ(CurrentDirectory(), sub);
  SetCurrentDirectoryA(before.c_str());
}

}  // namespace
