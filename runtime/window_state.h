#pragma once
// What the source files of the window services share among themselves; the
// program sees none of it. The window thread owns the plain fields: the
// program thread changes them only inside requests (RunOnWindowThread). The
// atomics are read by the program thread without a request.
#include <windows.h>

#include <atomic>
#include <functional>
#include <vector>

#include "runtime/window_services.h"
#include "text/text.h"

// Messages of the hidden request window.
inline constexpr UINT kRunRequest = WM_APP + 1;       // lParam: const std::function<void()>*
inline constexpr UINT kFillListBoxRequest = WM_APP + 2;  // wParam: the list box; lParam: release
inline constexpr UINT kRaiseOwnedFrames = WM_APP + 3;    // to a frame that was activated
inline constexpr UINT kStepsRequest = WM_APP + 4;        // lParam: const std::function<bool()>*

struct WindowState {
  DWORD windowThreadId = 0;
  int screenWidth = 0;
  int screenHeight = 0;
  HWND requestWindow = nullptr;
  HANDLE inputEvent = nullptr;     // auto-reset; set only for a waiting program thread
  HANDLE listFilledEvent = nullptr;  // auto-reset; a list box holds the pending list
  HANDLE stepsDoneEvent = nullptr;   // auto-reset; the last step has run
  const std::function<bool()>* steps = nullptr;  // run by the message loop while set

  std::atomic<HWND> mainWindow{nullptr};
  int styleFlags = kStyleMaximizeBox | kStyleMinimizeBox | kStyleSizingBorder | kStyleSystemMenu;
  Text title;
  int nextControlId = 1000;
  std::vector<UINT> eventFilter;
  HWND activeDialog = nullptr;  // gets Tab, Shift+Tab and Enter from the message loop
  // The window that had the focus when the last wait ended; reactivating its
  // top-level window gives it the focus back.
  std::atomic<HWND> focusRecord{nullptr};
};
extern WindowState windowState;

// The window procedure of the classes "FENSTER" and "DIALOG".
LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
DWORD FrameStyle(int flags);

// Input events (window thread).
bool InEventFilter(UINT message);
void RecordInput(UINT message, WPARAM wParam, LPARAM lParam);
void PulseInput();

// Drawing (window thread).
void CreateImage();
void PaintFromImage(HWND window);
void ReleaseImage();
void ReleaseFonts();
void ApplyControlFont(HWND window);

void AddPendingToListBox(HWND listBox, bool release);

// The run-time errors' boxes, shown on the thread that raised the error.
void ConnectErrorBoxes();
