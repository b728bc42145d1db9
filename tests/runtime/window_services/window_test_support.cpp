#include "tests/runtime/window_services/window_test_support.h"

#include <atomic>
#include <thread>

#include "runtime/window_services.h"
#include "runtime/window_state.h"
#include "runtime/window_thread.h"

SampleWindow sample;

SeenEvent WaitThrough(const std::function<void()>& first, int pauseMs, const std::function<void()>& repeated) {
  std::atomic<bool> woken{false};
  bool timedOut = false;
  std::thread user([&] {
    first();
    Sleep(pauseMs);
    for (int pass = 0; !woken; ++pass) {
      if (pass == 250) {
        // Woken through the window services themselves, which need no window.
        timedOut = true;
        while (!woken) {
          RunOnWindowThread(PulseInput);
          Sleep(20);
        }
        break;
      }
      repeated();
      Sleep(20);
    }
  });
  WaitForInput();
  SeenEvent seen{InputEvent.message, InputEvent.wParam, InputEvent.lParam, false};
  woken = true;
  user.join();
  seen.timedOut = timedOut;
  return seen;
}

bool Eventually(const std::function<bool()>& condition) {
  for (int pass = 0; pass < 100; ++pass) {
    if (condition()) return true;
    Sleep(20);
  }
  return condition();
}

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
  } else if (TextEqual(className, "Static")) {
    char text[256] = {};
    GetWindowTextA(child, text, sizeof text);
    if (text[0]) seen->body = text;
  }
  return TRUE;
}

}  // namespace

SeenBox AnswerBox(const Text& caption, DWORD processId, int button) {
  SeenBox seen;
  BoxSearch search{&caption, processId, nullptr};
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
