/*
 * Each action makes a window service fail on the program thread of a child process, chosen by name
 * in RunEndingChild. Reaching ExitProcess means the failing call came back, which shows as exit
 * code 9; an unknown name gives 2.
 */
#include "tests/runtime/window_services/window_ending.h"

#include <windows.h>

#include "runtime/window_services.h"
#include "runtime/window_thread.h"
#include "text/text.h"

namespace {

void FatalWithoutWindow() {
  ConnectProgramThread();
  SetDrawingFont("MS Sans Serif", 13, 0, 0, 0, 0);
  ExitProcess(kErrorReturned);
}

void CancelledWarning() {
  ConnectProgramThread();
  SetMainStyle(538);
  SetMainTitle("Abbruch");
  PlaceMainWindow(100, 100, 300, 200);
  DrawBitmapResource(GetModuleHandleA(nullptr), "fehlt", 0, 0, 0);
  ExitProcess(kErrorReturned);
}

}  // namespace

int RunEndingChild(const char* name) {
  if (TextEqual(name, "fatal")) return RunWindowSystem(FatalWithoutWindow);
  if (TextEqual(name, "cancel")) return RunWindowSystem(CancelledWarning);
  return 2;
}
