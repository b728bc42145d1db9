// Input events reach the program thread only while it waits: the window
// thread sets the event only after taking the waiting flag, so an input that
// arrives while the program is busy wakes nobody and leaves no signal behind.
#include <algorithm>

#include "runtime/window_services.h"
#include "runtime/window_state.h"
#include "runtime/window_thread.h"

InputEventFields InputEvent;

namespace {
std::atomic<bool> programWaiting{false};
}

bool InEventFilter(UINT message) {
  const std::vector<UINT>& filter = windowState.eventFilter;
  return std::find(filter.begin(), filter.end(), message) != filter.end();
}

void RecordInput(UINT message, WPARAM wParam, LPARAM lParam) {
  InputEvent.message.exchange(message);
  InputEvent.wParam.exchange(wParam);
  InputEvent.lParam.exchange(lParam);
}

void PulseInput() {
  if (programWaiting.exchange(false)) SetEvent(windowState.inputEvent);
}

void SetEventFilter(std::initializer_list<UINT> ids) {
  RunOnWindowThread([ids] {
    for (UINT id : ids) {
      if (id == 0)
        windowState.eventFilter.clear();
      else
        windowState.eventFilter.push_back(id);
    }
  });
}

void WaitForInput() {
  windowState.focusRecord = nullptr;
  // Waiting first: an input recorded while the fields are cleared then
  // wakes this wait with empty fields (it is lost), rather than staying in
  // the fields unsignalled until some later wake-up delivers it late.
  programWaiting.exchange(true);
  RecordInput(0, 0, 0);
  WaitForSingleObject(windowState.inputEvent, INFINITE);
  windowState.focusRecord = GetFocus();
}
