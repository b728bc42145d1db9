// A long rename run worked from outside: clicks on "Liste löschen" and
// "Ordner wählen" while it goes on change nothing, and meanwhile the window
// paints (after another window covered it) and its list visibly shrinks.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/driver.h"
#include "tests/e2e/shell.h"
#include "tests/e2e/ui_driver.h"
#include "tests/support/answer_box.h"
#include "tests/support/temp_tree.h"

namespace {

const Text kProgramFolder = LIRENNO_PROGRAM_DIR;
constexpr int kFiles = 4000;
constexpr int kPerFolder = 100;

// An ID3v2.3 tag with a title and an artist; every tenth file has no tag.
Text Song(int i) {
  if (i % 10 == 0) return Text(600, '\0');
  auto frame = [](const char* id, const Text& text) {
    return Text(id) + Text("\0\0\0", 3) + static_cast<char>(text.size() + 1) + Text(3, '\0') + text;
  };
  return Text("ID3\3\0\0\0\0\x01\0", 10) + frame("TIT2", "Song " + std::to_string(i)) + frame("TPE1", "Band") +
         Text(600, '\0');
}

RECT ScreenRect(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return rect;
}

POINT Centre(HWND window) {
  const RECT rect = ScreenRect(window);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

int Count(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); }

// A black window of this process over the given screen rectangle.
HWND Cover(const RECT& rect) {
  WNDCLASSA black{};
  black.lpfnWndProc = DefWindowProcA;
  black.hInstance = GetModuleHandleA(nullptr);
  black.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  black.lpszClassName = "BusyRunCover";
  RegisterClassA(&black);
  HWND cover = CreateWindowExA(WS_EX_TOPMOST, "BusyRunCover", "", WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  UpdateWindow(cover);
  return cover;
}

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

TEST(BusyRun, ClicksDuringTheRunChangeNothingAndTheWindowKeepsPainting) {
  TempTree tree;
  const Text start = tree.AddFolder("Start");
  const Text musik = tree.AddFolder("Musik");
  for (int i = 0; i < kFiles; ++i) {
    const Text folder = "Musik\\f" + std::to_string(i / kPerFolder);
    if (i % kPerFolder == 0) tree.AddFolder(folder);
    tree.AddFile(folder + "\\track" + std::to_string(i) + ".mp3", Song(i));
  }
  ListFoldersAbove(musik);
  tree.AddFile("Start\\config.dat", "\r\n" + musik + "\r\n");

  Program app(kProgramFolder, start);
  ASSERT_TRUE(app.started());
  const Shell shell = ShellOf(app);
  ASSERT_TRUE(Follows(shell, "%2 - %1", "Interpret - Songtitel"));
  ASSERT_TRUE(AnswerFolderDialog(app, shell, musik, IDOK));
  ASSERT_TRUE(WaitUntil([&] { return Count(shell.list) == kFiles; }, 30000));
  // The clear button, which the cover hides.
  const RECT buttonArea = ScreenRect(shell.clear);

  // The list is full before the scan's command ends, and a click that comes
  // before the program is back at its wait is lost.
  ASSERT_TRUE(app.WaitUntilIdle());
  ClickScreen(Centre(shell.rename));
  EXPECT_TRUE(AnswerBox("Hinweis:", app.id(), IDOK).box);
  ASSERT_TRUE(WaitUntil([&] { return Count(shell.list) < kFiles; }));

  // Covered and uncovered while the run goes on: the window paints again.
  HWND cover = Cover(ScreenRect(shell.main));
  PumpMessages();
  Sleep(200);
  DestroyWindow(cover);
  PumpMessages();
  EXPECT_TRUE(WaitUntil(
      [&] {
        const Pixels shown = ScreenPixels(buttonArea);
        return shown.Count(RGB(0, 0, 0)) < static_cast<int>(shown.colours.size()) / 2;
      },
      2000));
  const int countUncovered = Count(shell.list);
  EXPECT_GT(countUncovered, 0) << "the run ended before the window was uncovered: too short a run";

  ClickScreen(Centre(shell.clear));
  ClickScreen(Centre(shell.folder));
  // The list's shown entries change while it shrinks.
  const Pixels before = ScreenPixels(ScreenRect(shell.list));
  EXPECT_TRUE(WaitUntil([&] { return ScreenPixels(ScreenRect(shell.list)).colours != before.colours; }, 2000));
  EXPECT_GT(Count(shell.list), 0) << "the run ended before the clicks: too short a run";

  const SeenBox report = AnswerBox("", app.id(), IDOK);
  const int untagged = kFiles / 10;
  EXPECT_EQ(report.body, std::to_string(kFiles - untagged) + " Dateien wurden umbenannt! " + std::to_string(untagged) +
                             " Dateien enthielten\rkeinen Titel oder gar keinen Tag. Diese Dateien wurden ignoriert "
                             "und\reine Liste davon als NOTAG.TXT abgespeichert.");
  // No folder dialog, neither during the run nor after it.
  EXPECT_EQ(WaitForFolderDialog(app, 2000), nullptr);
  for (int i = 0; i < kFiles; ++i) {
    const Text folder = "Musik\\f" + std::to_string(i / kPerFolder) + "\\";
    const Text name = i % 10 == 0 ? "track" + std::to_string(i) + ".mp3" : "Band - Song " + std::to_string(i) + ".mp3";
    ASSERT_TRUE(tree.Bytes(folder + name)) << folder + name;
  }
  EXPECT_EQ(app.Close(), 0u);
}

}  // namespace
