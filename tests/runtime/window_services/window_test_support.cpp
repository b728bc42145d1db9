/*
 * Lets a second thread play the user while the calling thread blocks in WaitForInput. The input
 * event is copied before woken is set, so later repeats cannot mix into the result. timedOut needs
 * no atomic, because it is read after the join.
 */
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
      // 250 passes of 20 ms give the action at least five seconds.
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
  // Catches a condition that came true during the last sleep.
  return condition();
}
