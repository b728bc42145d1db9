// Right after "Ordner wählen" has filled the list with many files, the next
// click is taken at once: the program waits for input as soon as the last
// entry shows, rather than losing the clicks of a stretch with nothing on
// screen to say so.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/driver.h"
#include "tests/e2e/shell.h"
#include "tests/e2e/ui_driver.h"
#include "tests/support/temp_tree.h"
#include "tests/support/wine_unix.h"

namespace {

const Text kProgramFolder = LIRENNO_PROGRAM_DIR;
// Before, reading the list back for its duplicates lost the clicks of some
// 160 microseconds a file: 5 s here, and 16 s for 100,000 files.
constexpr int kFiles = 30000;
constexpr int kPerFolder = 100;

int Count(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); }

POINT Centre(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST(ListFill, TheFirstClickAfterTheListIsFilledIsTakenAtOnce) {
  TempTree tree;
  const Text start = tree.AddFolder("Start");
  const Text musik = tree.AddFolder("Musik");
  // The scan reads no file, so empty ones do; made from the Unix side, where
  // they take a fraction of a second.
  const Text folders = std::to_string(kFiles / kPerFolder - 1);
  const Text perFolder = std::to_string(kPerFolder);
  ASSERT_EQ(RunUnixCommand("cd '" + UnixPath(musik) + "' && for f in $(seq 0 " + folders +
                           "); do mkdir f$f && (cd f$f && touch $(seq -f \"track$f-%g.mp3\" 1 " + perFolder +
                           ")); done"),
            0);
  ListFoldersAbove(musik);
  tree.AddFile("Start\\config.dat", "\r\n" + musik + "\r\n");

  Program app(kProgramFolder, start);
  ASSERT_TRUE(app.started());
  const Shell shell = ShellOf(app);
  ASSERT_TRUE(AnswerFolderDialog(app, shell, musik, IDOK));
  ASSERT_TRUE(WaitUntil([&] { return Count(shell.list) == kFiles; }, 20000));

  // One click on "Liste löschen", never repeated: a lost click stays lost.
  ClickScreen(Centre(shell.clear));
  EXPECT_TRUE(WaitUntil([&] { return Count(shell.list) == 0; }, 2000));
  EXPECT_EQ(app.Close(), 0u);
}

}  // namespace
