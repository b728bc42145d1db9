// The main window and the dialog frames: their styles, their creation and
// the window procedure that turns their messages into input events.
#include "runtime/core/errors.h"
#include "runtime/window_services.h"
#include "runtime/window_state.h"
#include "runtime/window_thread.h"

namespace {

// The style bits of SetMainStyle a window was created with.
int FlagsOf(HWND window) { return static_cast<int>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

HWND CreateFrame(const char* className, const Text& title, int x, int y, int width, int height,
                 HWND owner) {
  int flags = windowState.styleFlags;
  return CreateWindowExA(WS_EX_WINDOWEDGE, className, title.c_str(), FrameStyle(flags), x, y, width,
                         height, owner, nullptr, GetModuleHandleA(nullptr),
                         reinterpret_cast<void*>(static_cast<INT_PTR>(flags)));
}

bool IsClientMouseDown(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

// Activation registers a window with dialog keys for the message loop and
// gives the focus back to the control that had it when the last wait ended.
bool OnActivate(HWND window, WPARAM wParam) {
  bool active = LOWORD(wParam) != WA_INACTIVE;
  if (FlagsOf(window) & kStyleProgramHandled) {
    if (active)
      windowState.activeDialog = window;
    else if (windowState.activeDialog == window)
      windowState.activeDialog = nullptr;
  }
  HWND record = windowState.focusRecord;
  if (!active || HIWORD(wParam) || !record || !IsChild(window, record)) return false;
  SetFocus(record);
  return true;
}

BOOL CALLBACK RaiseIfOwnedBy(HWND window, LPARAM owner) {
  char className[8] = {};
  GetClassNameA(window, className, sizeof className);
  if (GetWindow(window, GW_OWNER) != reinterpret_cast<HWND>(owner) || !IsWindowVisible(window) ||
      !TextEqual(className, "DIALOG"))
    return TRUE;
  // Raised to where it stands already, the frame would not be drawn above
  // the owner again: it goes down and back up.
  SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

// Windows keeps the frames that a window owns above it. Under Wine a click
// on the owner covers them, and the about window, which takes the main
// window's input while it is open, would be lost behind the main window.
void KeepOwnedFramesAbove(HWND owner) {
  EnumThreadWindows(GetCurrentThreadId(), RaiseIfOwnedBy, reinterpret_cast<LPARAM>(owner));
}

}  // namespace

DWORD FrameStyle(int flags) {
  DWORD style = WS_OVERLAPPED | WS_CAPTION;
  if (flags & kStyleMaximizeBox) style |= WS_MAXIMIZEBOX;
  if (flags & kStyleMinimizeBox) style |= WS_MINIMIZEBOX;
  if (flags & kStyleSizingBorder) style |= WS_THICKFRAME;
  if (flags & kStyleSystemMenu) style |= WS_SYSMENU;
  return style;
}

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (InEventFilter(message) || (message == WM_CLOSE && (FlagsOf(window) & kStyleProgramHandled))) {
    RecordInput(message, wParam, lParam);
    PulseInput();
    return message;
  }
  if (IsClientMouseDown(message)) PulseInput();
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrA(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
      break;
    case WM_KEYDOWN:
    case WM_NOTIFY:
      PulseInput();
      break;
    case WM_TIMER:
      if (wParam == 1) PulseInput();
      break;
    case WM_SYSCOMMAND: {
      LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
        case SC_RESTORE:
          PulseInput();
      }
      return result;
    }
    case WM_ACTIVATE:
      // After the activation is done: until then the owner is raised.
      if (LOWORD(wParam) != WA_INACTIVE) PostMessageA(window, kRaiseOwnedFrames, 0, 0);
      if (OnActivate(window, wParam)) return 0;
      break;
    case kRaiseOwnedFrames:
      KeepOwnedFramesAbove(window);
      return 0;
    case WM_ERASEBKGND:
      if (window == windowState.mainWindow) return 1;
      break;
    case WM_PAINT:
      if (window == windowState.mainWindow) {
        PaintFromImage(window);
        return 0;
      }
      break;
    case WM_DESTROY:
      if (window == windowState.mainWindow) {
        windowState.mainWindow = nullptr;
        ReleaseImage();
      }
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void SetMainStyle(int flags) {
  RunOnWindowThread([flags] { windowState.styleFlags = flags; });
}

void SetMainTitle(const Text& title) {
  RunOnWindowThread([&title] {
    windowState.title = title;
    if (HWND main = windowState.mainWindow) SetWindowTextA(main, title.c_str());
  });
}

void PlaceMainWindow(int x, int y, int width, int height) {
  if (x < 0 || y < 0) Warning(223);
  RunOnWindowThread([=] {
    if (HWND main = windowState.mainWindow) {
      MoveWindow(main, x, y, width, height, TRUE);
      return;
    }
    HWND main = CreateFrame("FENSTER", windowState.title, x, y, width, height, nullptr);
    if (!main) ExitProcess(1);
    windowState.mainWindow = main;
    CreateImage();
    ShowWindow(main, SW_SHOW);
    UpdateWindow(main);
  });
}

HWND MainWindow() { return windowState.mainWindow; }

RECT MainWindowRect() {
  RECT rect{};
  if (HWND main = windowState.mainWindow) GetWindowRect(main, &rect);
  return rect;
}

HWND CreateDialogFrame(HWND parent, const Text& title, int x, int y, int width, int height) {
  HWND frame = nullptr;
  RunOnWindowThread([&] {
    frame = CreateFrame("DIALOG", title, x, y, width, height, parent);
    if (!frame) return;
    ApplyControlFont(frame);
    ShowWindow(frame, SW_SHOW);
  });
  return frame;
}
