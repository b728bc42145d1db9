#pragma once
// More of the user's ways with the program, beside driver.h: the mouse
// moved and clicked and keys pressed through the system's input queue, the
// program's further top-level windows, its tooltip and the pixels on the
// screen.
#include <windows.h>

#include <optional>
#include <vector>

#include "tests/e2e/driver.h"
#include "text/text.h"

POINT ScreenPoint(HWND window, POINT client);

// The process's visible top-level window of this class and title, 0 when
// there is none.
HWND TopWindow(const Program& program, const Text& className, const Text& title);
// The visible top-level windows of the process of this class.
std::vector<HWND> TopWindows(const Program& program, const Text& className);
// The child windows in the order in which they were created.
std::vector<HWND> ChildrenOf(HWND parent);

// Rests the mouse on a point of the window's client area, coming from a
// screen point away from any tool, and returns the text of the tip that the
// process shows within waitMs; none when no tip shows. The window's
// top-level window is brought to the front first: tips show only in the
// active window.
std::optional<Text> TipAt(const Program& program, HWND window, POINT client, POINT away, DWORD waitMs);
// The process's tip window while it shows a tip, else 0.
HWND ShownTip(const Program& program);

// The screen's pixels in a rectangle, row by row.
struct Pixels {
  RECT area{};
  std::vector<COLORREF> colours;
  int Count(COLORREF colour) const;
};
Pixels ScreenPixels(const RECT& area);
