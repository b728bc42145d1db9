#pragma once
// The program's input loop: one input event at a time, the format taken
// over from its edit box, the preview refreshed, the clicked button's
// command run. Left only through QuitProgram.
#include <windows.h>

[[noreturn]] void InputLoop();

// Waits for one more input event, at most about a timer tick, and drops it.
void SkipPendingEvent();

// Whether the latest input event is a click on control: the notification
// code in the high word is 0 and the second parameter is its handle.
bool IsClickOn(HWND control);
