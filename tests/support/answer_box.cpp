/*
 * Finds, reads and presses a message box from a thread other than the one that shows it, which is
 * blocked until the box closes. AnswerBox polls until FindBox meets the box, and reads it before
 * the click, because the click closes it. AnswerBoxWhile runs this beside the showing action and
 * joins before returning the result.
 */
#include "tests/support/answer_box.h"

#include <thread>

namespace {

struct BoxSearch {
  const Text* caption;
  DWORD processId;
  HWND found;
};

BOOL CALLBACK FindBox(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<BoxSearch*>(data);
  char className[16] = {};
  char caption[256] = {};
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  GetClassNameA(window, className, sizeof className);
  GetWindowTextA(window, caption, sizeof caption);
  // #32770 is the system's class for dialogs, message boxes included. Returning FALSE on a match
  // stops EnumWindows at the first one.
  if (processId == search->processId && Text(className) == "#32770" && *search->caption == caption &&
      IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK ReadBoxChild(HWND child, LPARAM data) {
  auto* seen = reinterpret_cast<SeenBox*>(data);
  char className[16] = {};
  GetClassNameA(child, className, sizeof className);
  if (TextEqual(className, "Button")) {
    seen->buttons.push_back(GetDlgCtrlID(child));
  } else if (TextEqual(className, "Static") && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    seen->icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
  } else if (TextEqual(className, "Static")) {
    char text[1024] = {};
    GetWindowTextA(child, text, sizeof text);
    // An empty static control must not overwrite a body already read.
    if (text[0]) seen->body = text;
  }
  return TRUE;
}

}  // namespace

SeenBox AnswerBox(const Text& caption, DWORD processId, int button) {
  SeenBox seen;
  BoxSearch search{&caption, processId, nullptr};
  // 500 passes of 20 ms wait at least ten seconds; after that the result comes back with a null
  // box.
  for (int pass = 0; pass < 500 && !search.found; ++pass) {
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(20);
  }
  if (!search.found) return seen;
  seen.box = search.found;
  seen.threadId = GetWindowThreadProcessId(seen.box, nullptr);
  seen.owner = GetWindow(seen.box, GW_OWNER);
  EnumChildWindows(seen.box, ReadBoxChild, reinterpret_cast<LPARAM>(&seen));
  SendMessageA(GetDlgItem(seen.box, button), BM_CLICK, 0, 0);
  return seen;
}

SeenBox AnswerBoxWhile(const Text& caption, int button, const std::function<void()>& showing) {
  SeenBox seen;
  std::thread user([&] { seen = AnswerBox(caption, GetCurrentProcessId(), button); });
  showing();
  user.join();
  return seen;
}
