#pragma once
// A main window as the program places its own, for code that runs parts of
// the program in-process: style, title, place and event filter.
#include <windows.h>

#include "runtime/window_services.h"
#include "ui/program_name.h"

// Program thread only, after ConnectProgramThread; MainWindow() gives it.
inline void OpenSampleMainWindow() {
  SetMainStyle(kStyleMinimizeBox | kStyleSystemMenu | kStyleNoMenuBar | kStyleProgramHandled);
  SetMainTitle(kProgramTitle);
  PlaceMainWindow(312, 264, 400, 240);
  SetEventFilter({WM_CLOSE, WM_COMMAND});
}
