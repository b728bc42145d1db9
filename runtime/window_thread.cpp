/*
 * Starts the program on a second thread and turns the calling thread into the message loop that
 * serves it. Requests reach a hidden window: RunOnWindowThread sends one and blocks until it has
 * run, while RunStepsOnWindowThread posts a step that the loop runs whenever its queue is empty.
 * windowState carries the window handle, the events and the current step. EndProgram posts the
 * quit message that ends the loop, and ReleaseAll then waits for the program thread before it
 * closes what that thread may still use.
 */
#include "runtime/window_thread.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "runtime/window_services.h"
#include "runtime/window_state.h"

WindowState windowState;

namespace {

const char kRequestClass[] = "LirennoRequests";
void (*programEntry)() = nullptr;

LRESULT CALLBACK RequestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The function belongs to the sender, which stays blocked in SendMessageA until this returns,
    // so the pointer is still valid.
    case kRunRequest:
      (*reinterpret_cast<const std::function<void()>*>(lParam))();
      return 0;
    case kStepsRequest:
      // Only stored here, for RunMessageLoop to call. The pointer stays valid because its owner
      // waits for stepsDoneEvent.
      windowState.steps = reinterpret_cast<const std::function<bool()>*>(lParam);
      return 0;
    case kFillListBoxRequest:
      AddPendingToListBox(reinterpret_cast<HWND>(wParam), lParam != 0);
      SetEvent(windowState.listFilledEvent);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

bool CreateRequestWindow(HINSTANCE module) {
  WNDCLASSA requestClass{};
  requestClass.lpfnWndProc = RequestProcedure;
  requestClass.hInstance = module;
  requestClass.lpszClassName = kRequestClass;
  if (!RegisterClassA(&requestClass)) return false;
  // From here on RunOnWindowThread sends its requests instead of running them directly. Without
  // WS_VISIBLE the window stays hidden.
  windowState.requestWindow = CreateWindowExA(0, kRequestClass, "", WS_OVERLAPPED, 0, 0, 0, 0,
                                              nullptr, nullptr, module, nullptr);
  return windowState.requestWindow != nullptr;
}

HICON ApplicationIcon(HINSTANCE module) {
  HICON icon = LoadIconA(module, "LIRENNO");
  return icon ? icon : LoadIconA(nullptr, IDI_APPLICATION);
}

bool RegisterFrameClasses(HINSTANCE module) {
  WNDCLASSA frame{};
  frame.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  frame.lpfnWndProc = FrameProcedure;
  frame.hInstance = module;
  frame.hIcon = ApplicationIcon(module);
  frame.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  frame.lpszClassName = "FENSTER";
  if (!RegisterClassA(&frame)) return false;

  frame.style = 0;
  // Adding 1 is how a window class marks a system colour index in place of a brush handle.
  frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  frame.lpszClassName = "DIALOG";
  return RegisterClassA(&frame) != 0;
}

void InitialiseCommonControls() {
  INITCOMMONCONTROLSEX classes{sizeof classes,
                               ICC_DATE_CLASSES | ICC_UPDOWN_CLASS | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
}

DWORD WINAPI ProgramThread(void*) {
  // An entry function that simply returns ends the program the same way as one that calls
  // EndProgram.
  programEntry();
  EndProgram();
}

// Enter moves the focus to the next control and wakes the program, unless the
// focused control takes Enter itself (a multi-line edit box).
bool HandleEnter(HWND dialog, MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
  if (SendMessageA(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message)) &
      (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
    return false;
  HWND focus = GetFocus();
  // When the dialog itself has the focus, null starts the search at its first tab stop.
  HWND next = GetNextDlgTabItem(dialog, focus == dialog ? nullptr : focus, FALSE);
  if (next) SetFocus(next);
  PulseInput();
  return true;
}

bool HandleDialogKeys(MSG& message) {
  HWND dialog = windowState.activeDialog;
  if (!dialog || (message.hwnd != dialog && !IsChild(dialog, message.hwnd))) return false;
  // HandleEnter goes first, because IsDialogMessageA would turn Enter into a press of the default
  // button.
  return HandleEnter(dialog, message) || IsDialogMessageA(dialog, &message);
}

void RunStep() {
  if ((*windowState.steps)()) return;
  // Dropped before the event is set, since the waiting caller may then destroy the function.
  windowState.steps = nullptr;
  SetEvent(windowState.stepsDoneEvent);
}

int RunMessageLoop() {
  MSG message;
  for (;;) {
    // Peeking handles the messages sent to this thread; a step waits for
    // every other message, painting included.
    if (windowState.steps && !PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      RunStep();
      continue;
    }
    // Blocks while no step is set. The result is 0 for the quit message and -1 for an error, and
    // both end the loop.
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) break;
    if (HandleDialogKeys(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

void ReleaseAll(HANDLE programThread) {
  // The program thread can still use the events until it exits, so nothing is released before
  // that.
  WaitForSingleObject(programThread, INFINITE);
  CloseHandle(programThread);
  ReleaseImage();
  ReleaseFonts();
  CloseHandle(windowState.inputEvent);
  CloseHandle(windowState.listFilledEvent);
  CloseHandle(windowState.stepsDoneEvent);
  CoUninitialize();
}

}  // namespace

int RunWindowSystem(void (*programMain)()) {
  HINSTANCE module = GetModuleHandleA(nullptr);
  // Stored before the program thread starts, because ConnectProgramThread posts to this id.
  windowState.windowThreadId = GetCurrentThreadId();
  windowState.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  windowState.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  windowState.inputEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  windowState.listFilledEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  windowState.stepsDoneEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  CoInitialize(nullptr);
  if (!windowState.inputEvent || !windowState.listFilledEvent || !windowState.stepsDoneEvent ||
      !CreateRequestWindow(module) ||
      !RegisterFrameClasses(module))
    return 1;
  InitialiseCommonControls();
  // The run-time state (error mode 1, control ids from 1000, an empty event
  // filter and pending list, black text on a transparent background) is in
  // its start values already: this runs once per process.
  ConnectErrorBoxes();

  programEntry = programMain;
  // The program may send requests at once, so the request window and frame classes must exist by
  // now. A request sent before the loop starts waits until the loop fetches messages.
  HANDLE programThread = CreateThread(nullptr, 0, ProgramThread, nullptr, 0, nullptr);
  if (!programThread) return 1;
  int quitCode = RunMessageLoop();
  ReleaseAll(programThread);
  return quitCode;
}

void RunOnWindowThread(const std::function<void()>& request) {
  // Without a window system (tools and tests that use no windows) there is
  // no other thread to ask.
  if (!windowState.requestWindow) {
    request();
    return;
  }
  // Sent from the window thread itself, this calls RequestProcedure directly, so a request made
  // inside another request does not deadlock.
  SendMessageA(windowState.requestWindow, kRunRequest, 0, reinterpret_cast<LPARAM>(&request));
}

void RunStepsOnWindowThread(const std::function<bool()>& step) {
  if (!windowState.requestWindow) {
    while (step()) {
    }
    return;
  }
  // The request only hands the step over; the message loop runs it.
  PostMessageA(windowState.requestWindow, kStepsRequest, 0, reinterpret_cast<LPARAM>(&step));
  // On the window thread this wait would block the very loop that has to run the steps.
  WaitForSingleObject(windowState.stepsDoneEvent, INFINITE);
}

// Posting fails until the window thread has a message queue, so the loop yields and tries again;
// WM_NULL has no effect on arrival.
void ConnectProgramThread() {
  while (!PostThreadMessageA(windowState.windowThreadId, WM_NULL, 0, 0)) SwitchToThread();
  AttachThreadInput(GetCurrentThreadId(), windowState.windowThreadId, TRUE);
}

void EndProgram() {
  // PostQuitMessage acts on the calling thread's queue, so it has to run on the window thread.
  RunOnWindowThread([] { PostQuitMessage(0); });
  ExitThread(0);
}
