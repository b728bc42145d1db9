#pragma once
// The request that font_probe.dll answers inside the program's process: the
// driver writes it into the process, starts ReadControlFont on it there and
// reads the answer back.
#include <windows.h>

struct FontQuery {
  HWND control;
  LOGFONTA font;  // set when found is non-zero
  int found;
};

inline constexpr char kFontProbeFunction[] = "ReadControlFont";
