// Input events: what wakes WaitForInput, with which fields, and that input
// arriving while the program thread is busy is lost.
#include <windows.h>

#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "runtime/window_services.h"
#include "runtime/window_thread.h"
#include "tests/runtime/window_services/window_test_support.h"

namespace {

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

// A wake without a message of its own. The timedOut check matters, as the zero fields alone would
// not prove that anything woke the wait.
void ExpectEmpty(const SeenEvent& seen) {
  EXPECT_FALSE(seen.timedOut);
  EXPECT_EQ(seen.message, 0u);
  EXPECT_EQ(seen.wParam, 0u);
  EXPECT_EQ(seen.lParam, 0);
}

// A button's command holds its control id in the low word of wParam and the notification in the
// high word; lParam is the button's handle.
void ExpectClickOn(const SeenEvent& seen, HWND button) {
  EXPECT_FALSE(seen.timedOut);
  EXPECT_EQ(seen.message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(HIWORD(seen.wParam), BN_CLICKED);
  EXPECT_EQ(LOWORD(seen.wParam), GetDlgCtrlID(button));
  EXPECT_EQ(seen.lParam, reinterpret_cast<LPARAM>(button));
}

// Sent, not posted: it returns only after the window thread has handled the whole click.
void Click(HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }

// Each test gets a fresh button and removes it, because the main window is shared by all tests of
// the program.
class InputEvents : public ::testing::Test {
 protected:
  void SetUp() override { button = CreateButton(sample.main, "Klick", 5, 5, 60, 20); }
  void TearDown() override { RemoveWindow(button); }
  HWND button = nullptr;
};

TEST_F(InputEvents, ButtonClickWakesWithItsCommand) {
  // The click is repeated because one that arrives before the wait has begun is lost.
  ExpectClickOn(WaitWhileRepeating([this] { Click(button); }), button);
  // The about window's buttons notify their dialog frame.
  HWND frame = CreateDialogFrame(sample.main, "Über...", 402, 304, 220, 160);
  HWND ok = CreateButton(frame, "OK", 30, 112, 60, 20);
  ExpectClickOn(WaitWhileRepeating([ok] { Click(ok); }), ok);
  RemoveWindow(frame);
}

TEST_F(InputEvents, CloseRequestIsAnEventAndTheWindowStays) {
  // Style bit 9 makes it an event even when the filter does not hold it.
  for (bool filtered : {true, false}) {
    SCOPED_TRACE(filtered ? "in the filter" : "outside the filter");
    // The leading 0 empties the filter, so WM_COMMAND alone is left in it.
    if (!filtered) SetEventFilter({0, WM_COMMAND});
    // Sent, so that every request has been handled once the wait is over.
    SeenEvent seen = WaitWhileRepeating([] { SendMessageA(sample.main, WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_FALSE(seen.timedOut);
    // The request goes in as a system command but is reported as WM_CLOSE.
    EXPECT_EQ(seen.message, static_cast<UINT>(WM_CLOSE));
    EXPECT_TRUE(IsWindow(sample.main));
    EXPECT_TRUE(IsWindowVisible(sample.main));
  }
  // Puts back what the second round took out, for the tests that follow.
  SetEventFilter({WM_CLOSE});
}

TEST_F(InputEvents, WindowActivityWakesWithEmptyFields) {
  struct Case {
    const char* name;
    std::function<void()> action;
  };
  // Builds an action that posts one message. It captures by copy because the action runs after
  // these parameters are gone.
  auto post = [](UINT message, WPARAM wParam, LPARAM lParam) {
    return [=] { PostMessageA(sample.main, message, wParam, lParam); };
  };
  const LPARAM inClient = MAKELPARAM(150, 100);
  // Must outlive the waits that use it. Its message is sent and not posted, so the pointer is read
  // before the action returns.
  NMHDR header{sample.marker, 0, 0};
  const Case cases[] = {
      {"left button", post(WM_LBUTTONDOWN, MK_LBUTTON, inClient)},
      {"right button", post(WM_RBUTTONDOWN, MK_RBUTTON, inClient)},
      {"middle button", post(WM_MBUTTONDOWN, MK_MBUTTON, inClient)},
      {"double click", post(WM_LBUTTONDBLCLK, MK_LBUTTON, inClient)},
      {"key on the main window", post(WM_KEYDOWN, 'A', 1)},
      {"timer 1", post(WM_TIMER, 1, 0)},
      {"notification",
       [&header] { SendMessageA(sample.main, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)); }},
      {"minimise", post(WM_SYSCOMMAND, SC_MINIMIZE, 0)},
      {"restore", post(WM_SYSCOMMAND, SC_RESTORE, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectEmpty(WaitWhileRepeating(c.action));
  }
  // The last two cases belong together in this order: restoring undoes the minimising, so later
  // tests find the window open.
  EXPECT_FALSE(IsIconic(sample.main));
}

TEST_F(InputEvents, OtherMessagesDoNotWake) {
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
  };
  const Case cases[] = {
      {"timer 2", WM_TIMER, 2},
      {"mouse move", WM_MOUSEMOVE, 0},
      {"button up", WM_LBUTTONUP, 0},
      {"message outside the filter", WM_USER + 7, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Silence cannot be waited for, so a click on the marker button ends the wait. Had the message
    // itself woken it, the fields would not be those of the marker's click.
    ExpectClickOn(WaitForMarkerAfter([&c] { PostMessageA(sample.main, c.message, c.wParam, MAKELPARAM(150, 100)); }),
                  sample.marker);
  }
}

TEST_F(InputEvents, TimerOneOfTheProgramThreadWakes) {
  ASSERT_TRUE(SetTimer(sample.main, 1, 1, nullptr));
  // The action does nothing, so only the timer can end this wait.
  ExpectEmpty(WaitWhileRepeating([] {}));
  // A timer left running would go on waking the waits of later tests.
  KillTimer(sample.main, 1);
}

TEST_F(InputEvents, FilterTakesAnyMessageAndZeroEmptiesIt) {
  const UINT own = WM_USER + 7;
  SetEventFilter({own});
  SeenEvent seen = WaitWhileRepeating([own] { PostMessageA(sample.main, own, 11, 22); });
  EXPECT_FALSE(seen.timedOut);
  EXPECT_EQ(seen.message, own);
  EXPECT_EQ(seen.wParam, 11u);
  EXPECT_EQ(seen.lParam, 22);
  // A filtered message gets its own id as result and no other handling.
  EXPECT_EQ(SendMessageA(sample.main, own, 0, 0), static_cast<LRESULT>(own));

  // Takes the test's own message out again and restores the two usual ones; the same post must now
  // go unnoticed.
  SetEventFilter({0, WM_CLOSE, WM_COMMAND});
  ExpectClickOn(WaitForMarkerAfter([own] { PostMessageA(sample.main, own, 11, 22); }), sample.marker);
}

// The program thread is busy while the user clicks.
void ClickWhileBusy(HWND button) {
  // Joining holds the program thread here, outside any wait, until the click has been handled
  // completely.
  std::thread([button] { Click(button); }).join();
}

TEST_F(InputEvents, ClickDuringABusyStretchIsLost) {
  ClickWhileBusy(button);
  // Its values stay visible until the next wait, but it wakes nobody.
  EXPECT_EQ(InputEvent.lParam, reinterpret_cast<LPARAM>(button));
  // Nothing is sent besides the marker's click, so a click kept from before would show up here in
  // its place.
  ExpectClickOn(WaitForMarkerAfter([] {}), sample.marker);
}

TEST_F(InputEvents, NextWaitClearsTheFields) {
  ClickWhileBusy(button);
  // Makes sure there is something to clear: the click's values are still in the record when the
  // next wait begins.
  EXPECT_EQ(InputEvent.message, static_cast<UINT>(WM_COMMAND));
  ExpectEmpty(WaitWhileRepeating([] { PostMessageA(sample.main, WM_LBUTTONDOWN, 0, MAKELPARAM(150, 100)); }));
}

// Presses a key as the user would, with Shift held when shift is set.
void Press(WORD key, bool shift = false) {
  // At most four events: Shift down, key down, key up, Shift up.
  INPUT keys[4] = {};
  int count = 0;
  auto add = [&](WORD code, bool up) {
    keys[count].type = INPUT_KEYBOARD;
    keys[count].ki.wVk = code;
    keys[count].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ++count;
  };
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  // One call puts the events in as an unbroken run, so no other input falls between Shift and the
  // key. They go to whichever window has the keyboard, not to a given one.
  SendInput(count, keys, sizeof(INPUT));
}

// A frame with dialog keys, as the main window has them.
class DialogKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = CreateDialogFrame(sample.main, "Tasten", 500, 100, 300, 200);
    // The edit box is made before the two buttons, and that order is the tab order the tests count
    // on.
    edit = CreateControl("EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 20,
                         frame, 0, Module(), 0);
    first = CreateButton(frame, "Erster", 10, 40, 80, 20);
    second = CreateButton(frame, "Zweiter", 10, 70, 80, 20);
    // Keys pressed before the frame is active would go to another window.
    ASSERT_TRUE(Eventually([this] { return GetActiveWindow() == frame; }));
  }
  void TearDown() override { RemoveWindow(frame); }
  HWND frame = nullptr, edit = nullptr, first = nullptr, second = nullptr;
};

TEST_F(DialogKeys, TabAndShiftTabMoveTheFocus) {
  // Tab goes from the first button to the second and then wraps round to the edit box; Shift+Tab
  // wraps back the other way. Each step is awaited, since the keys are handled on another thread.
  FocusControl(first);
  Press(VK_TAB);
  EXPECT_TRUE(Eventually([this] { return GetFocus() == second; }));
  Press(VK_TAB);
  EXPECT_TRUE(Eventually([this] { return GetFocus() == edit; }));
  Press(VK_TAB, true);
  EXPECT_TRUE(Eventually([this] { return GetFocus() == second; }));
}

TEST_F(DialogKeys, EnterMovesTheFocusAndWakes) {
  // Without commands in the filter, so that the edit box's focus
  // notifications do not end the wait.
  SetEventFilter({0, WM_CLOSE});
  HWND focused = edit;
  // Each repeat first returns the focus to the edit box, as the Enter before it has moved it on.
  // SetFocus works only on windows of the calling thread, so it runs on the window thread.
  ExpectEmpty(WaitWhileRepeating([focused] {
    RunOnWindowThread([focused] { SetFocus(focused); });
    Press(VK_RETURN);
  }));
  SetEventFilter({WM_COMMAND});
  EXPECT_TRUE(Eventually([this] { return GetFocus() == first; }));
  // Enter was used as a dialog key and left no text in the box.
  EXPECT_EQ(ReadWindowText(edit), "");
}

TEST_F(DialogKeys, EnterStaysInAMultiLineEditBox) {
  HWND lines = CreateEditBox(frame, "", 10, 100, 200, -60);
  FocusControl(lines);
  Press(VK_RETURN);
  // The line break shows that the key reached the box as text; the focus must not have moved
  // either.
  EXPECT_TRUE(Eventually([lines] { return ReadWindowText(lines) == "\r\n"; }));
  EXPECT_EQ(GetFocus(), lines);
}

TEST(FocusRecord, ReactivationGivesTheFocusBackToTheControlFocusedLast) {
  // Only the undisturbed button gets the focus back. Disabling it, even if it is enabled again at
  // once, or giving the focus to the main window makes the main window the one that receives it.
  enum Meanwhile { kNothing, kDisabled, kMainFocused };
  for (Meanwhile meanwhile : {kNothing, kDisabled, kMainFocused}) {
    SCOPED_TRACE(meanwhile);
    HWND button = CreateButton(sample.main, "Gemerkt", 5, 30, 60, 20);
    FocusControl(button);
    WaitWhileRepeating([] { PostMessageA(sample.main, WM_LBUTTONDOWN, 0, MAKELPARAM(150, 100)); });
    if (meanwhile == kDisabled) {
      EnableControl(button, 0);
      EnableControl(button, 1);
    }
    // As the program does after each command, before it opens a dialog.
    if (meanwhile == kMainFocused) FocusControl(sample.main);
    HWND frame = CreateDialogFrame(sample.main, "Dazwischen", 500, 100, 200, 100);
    EXPECT_TRUE(Eventually([frame] { return GetActiveWindow() == frame; }));
    // Closing the frame makes the main window active again, which is the moment under test.
    RemoveWindow(frame);
    HWND expected = meanwhile == kNothing ? button : sample.main;
    EXPECT_TRUE(Eventually([expected] { return GetFocus() == expected; }));
    RemoveWindow(button);
  }
}

}  // namespace
