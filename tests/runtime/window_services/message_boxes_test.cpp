// Message boxes answered as a user would, and the program's end after a
// run-time error, seen from outside the ending process.
#include <windows.h>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/errors.h"
#include "runtime/window_services.h"
#include "tests/runtime/window_services/window_ending.h"
#include "tests/runtime/window_services/window_test_support.h"

namespace {

// Opens message boxes and has them answered from outside the thread that waits in them. The first
// two tests show a box in this process through AnswerBoxWhile and compare its thread, owner, text
// and buttons. The last starts this same executable as a child with --ending=, answers its boxes
// across the process border and then checks the exit code. Button ids are sorted before comparing
// because they are collected in z-order.
std::vector<int> Sorted(std::vector<int> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

DWORD WindowThreadId() { return GetWindowThreadProcessId(sample.main, nullptr); }

TEST(ShowMessage, RunsOnTheWindowThreadAndReturnsThePressedButton) {
  struct Case {
    unsigned flags;
    int press;
    std::vector<int> buttons;
  };
  // The expected buttons must stand in ascending id order to match Sorted: IDOK 1, IDCANCEL 2,
  // IDYES 6, IDNO 7.
  const Case cases[] = {
      {MB_OK, IDOK, {IDOK}},
      {MB_OKCANCEL | MB_ICONINFORMATION, IDCANCEL, {IDOK, IDCANCEL}},
      {MB_YESNO | MB_ICONQUESTION, IDYES, {IDYES, IDNO}},
      {MB_YESNO, IDNO, {IDYES, IDNO}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    // The box is found by its caption, so each case gets its own, such as "Hinweis: 6" for IDYES.
    Text caption = "Hinweis: " + std::to_string(c.press);
    int pressed = 0;
    SeenBox seen = AnswerBoxWhile(caption, c.press, [&] { pressed = ShowMessage("Wirklich löschen?", caption, c.flags); });
    ASSERT_NE(seen.box, nullptr);
    EXPECT_EQ(pressed, c.press);
    // ShowMessage is called on the test's thread, yet its box must belong to the main window's
    // thread. The warning box in the next test stays on the calling thread.
    EXPECT_EQ(seen.threadId, WindowThreadId());
    EXPECT_EQ(seen.owner, sample.main);
    EXPECT_EQ(seen.body, "Wirklich l\xF6schen?");
    EXPECT_EQ(Sorted(seen.buttons), c.buttons);
  }
}

TEST(RuntimeErrorBoxes, WarningAsksOnTheRaisingThreadAndGoesOnAfterOk) {
  SeenBox seen = AnswerBoxWhile("Bitmap nicht ladbar: nothere", IDOK,
                                [] { DrawBitmapResource(GetModuleHandleA(nullptr), "nothere", 0, 0, 0); });
  ASSERT_NE(seen.box, nullptr);
  EXPECT_EQ(seen.threadId, GetCurrentThreadId());
  EXPECT_EQ(seen.owner, sample.main);
  EXPECT_EQ(seen.body, kNoLineNumber);
  EXPECT_EQ(Sorted(seen.buttons), (std::vector<int>{IDOK, IDCANCEL}));
  EXPECT_EQ(LastError().code, 228);
  // Answering OK must leave the mode at 1, so that later warnings still ask.
  EXPECT_EQ(ErrorMode(), 1);
}

// One expected box of a child and the button to press. The child's window handles are not known
// here, so ownership is checked by the owner's class name.
struct Answer {
  const char* caption;
  int press;
  std::vector<int> buttons;
  bool ownedByMainWindow;
};

struct EndingCase {
  const char* child;
  std::vector<Answer> answers;
};

Text OwnExe() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  return path;
}

TEST(ProgramEnd, ARunTimeErrorEndsTheProcessAfterItsBoxes) {
  const EndingCase cases[] = {
      {"fatal", {{"Der Befehl setzt ein Fenster vorraus!", IDOK, {IDOK}, false}}},
      {"cancel",
       {{"Bitmap nicht ladbar: fehlt", IDCANCEL, {IDOK, IDCANCEL}, true},
        {"Programm abgebrochen!", IDOK, {IDOK}, true}}},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.child);
    // The quotes keep a path with blanks together as one argument, followed by for example
    // --ending=fatal.
    Text command = Concat(Concat("\"", OwnExe()), Concat("\" --ending=", c.child));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
    for (const Answer& answer : c.answers) {
      SCOPED_TRACE(answer.caption);
      SeenBox seen = AnswerBox(answer.caption, child.dwProcessId, answer.press);
      if (!seen.box) {
        ADD_FAILURE() << "no box";
        // Leaves only the loop over the answers, so the child is still waited for and its handles
        // are closed.
        break;
      }
      EXPECT_EQ(seen.body, kNoLineNumber);
      EXPECT_EQ(Sorted(seen.buttons), answer.buttons);
      char ownerClass[16] = {};
      GetClassNameA(seen.owner, ownerClass, sizeof ownerClass);
      // Without an owner GetClassNameA fails and the buffer stays empty, which counts as not owned
      // by the main window.
      EXPECT_EQ(Text(ownerClass) == "FENSTER", answer.ownedByMainWindow) << ownerClass;
    }
    if (WaitForSingleObject(child.hProcess, 10000) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the child did not end";
      // A child still waiting in a box would outlive the test, so it is ended with a code other
      // than the expected 0.
      TerminateProcess(child.hProcess, 3);
    }
    // Starts at a value other than 0, so a failed query cannot pass for a proper end.
    DWORD exitCode = kErrorReturned;
    GetExitCodeProcess(child.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
}

}  // namespace
