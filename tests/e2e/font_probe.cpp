// font_probe.dll: loaded into the running program by the test driver. A
// font handle is valid only in its own process, and Wine hands no
// WM_GETFONT result to another one, so the control's font is read here.
#include "tests/e2e/font_probe.h"

// The start routine of a thread that the driver creates in the program.
extern "C" DWORD WINAPI ReadControlFont(void* request) {
  auto* query = static_cast<FontQuery*>(request);
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(query->control, WM_GETFONT, 0, 0));
  query->found = font && GetObjectA(font, sizeof query->font, &query->font) == sizeof query->font;
  return query->found;
}
