#include "ui/input_clicks.h"

#include "runtime/window_services.h"
#include "runtime/window_thread.h"

bool IsClickOn(HWND control) {
  // A control that could not be created would otherwise match every wake-up
  // that leaves the event fields at 0.
  return control != nullptr && HIWORD(InputEvent.wParam.load()) == 0 &&
         InputEvent.lParam.load() == reinterpret_cast<LPARAM>(control);
}

void SkipPendingEvent(HWND window) {
  // A timer belongs to the thread that owns its window.
  RunOnWindowThread([window] { SetTimer(window, 1, 1, nullptr); });
  WaitForInput();
  RunOnWindowThread([window] { KillTimer(window, 1); });
}
