#pragma once
// The window services' tests run as the program thread of a real window
// system, inside one main window that the test program places before the
// tests start. Other threads act as the user: they click, press keys and
// answer message boxes.
#include <windows.h>

#include <functional>
#include <vector>

#include "tests/support/answer_box.h"
#include "text/text.h"

struct SampleWindow {
  HWND main = nullptr;
  HWND firstLabel = nullptr;  // the first control of the process
  HWND marker = nullptr;      // a button whose click ends a wait on purpose
};
extern SampleWindow sample;

inline constexpr int kMainStyle = 538;
inline constexpr int kMainX = 312, kMainY = 264, kMainWidth = 400, kMainHeight = 240;

// What WaitForInput left in the input event, and whether the wait had to be
// ended by a fallback because the action never woke it.
struct SeenEvent {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool timedOut;
};

// Waits for input on this thread while another thread runs first once, then
// after pauseMs runs repeated every 20 ms until the wait has ended.
SeenEvent WaitThrough(const std::function<void()>& first, int pauseMs, const std::function<void()>& repeated);
inline SeenEvent WaitWhileRepeating(const std::function<void()>& action) {
  return WaitThrough([] {}, 0, action);
}
// The wait ends through a click on the marker button only.
inline SeenEvent WaitForMarkerAfter(const std::function<void()>& first) {
  return WaitThrough(first, 150, [] { SendMessageA(sample.marker, BM_CLICK, 0, 0); });
}

// Polls until condition holds, for at most two seconds.
bool Eventually(const std::function<bool()>& condition);

inline constexpr char kNoLineNumber[] = "Zeilennummer nicht verfügbar.";
