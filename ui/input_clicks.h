#pragma once
// Reading the input events that the main window and the about window wait
// for: a click on a button, and dropping the event after one.
#include <windows.h>

// Whether the latest input event is a click on control: the notification
// code in the high word is 0 and the second parameter is its handle.
bool IsClickOn(HWND control);

// Waits for one more input event, at most about a timer tick of a timer on
// window, and drops it.
void SkipPendingEvent(HWND window);
