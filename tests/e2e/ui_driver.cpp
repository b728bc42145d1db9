/*
 * Looks at and drives the program's windows from the test's side: it finds windows by process and
 * class, moves the mouse and copies pixels off the screen. The searches for top-level windows go
 * through TopWindowsOf, which hands a Search to EnumWindows and gets the matches back in it. TipAt
 * builds on this through ShownTip, first to wait for an old tip to go and then for a new one to
 * come.
 */
#include "tests/e2e/ui_driver.h"

#include <commctrl.h>

#include <algorithm>

namespace {

DWORD ProcessOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  return id;
}

struct Search {
  DWORD processId;
  Text className;
  bool visibleOnly;
  std::vector<HWND> found;
};

// data carries the address of the caller's Search. Returning TRUE keeps the enumeration going, so
// that all matches are gathered.
BOOL CALLBACK TakeTopWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (ProcessOf(window) == search->processId && ClassOf(window) == search->className &&
      (!search->visibleOnly || IsWindowVisible(window)))
    search->found.push_back(window);
  return TRUE;
}

std::vector<HWND> TopWindowsOf(DWORD processId, const Text& className, bool visibleOnly) {
  Search search{processId, className, visibleOnly, {}};
  EnumWindows(TakeTopWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool NoTipShows(const Program& program) { return ShownTip(program) == nullptr; }

}  // namespace

POINT ScreenPoint(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

HWND TopWindow(const Program& program, const Text& className, const Text& title) {
  for (HWND window : TopWindowsOf(program.id(), className, true)) {
    if (WindowText(window) == title) return window;
  }
  return nullptr;
}

std::vector<HWND> TopWindows(const Program& program, const Text& className) {
  return TopWindowsOf(program.id(), className, true);
}

std::vector<HWND> ChildrenOf(HWND parent) {
  // Without later changes of the z-order, the first child created is on top.
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

HWND ShownTip(const Program& program) {
  // The tip window exists all the time; it has a size only while it shows.
  for (HWND tip : TopWindowsOf(program.id(), TOOLTIPS_CLASSA, true)) {
    RECT place{};
    GetWindowRect(tip, &place);
    if (place.right > place.left && place.bottom > place.top) return tip;
  }
  return nullptr;
}

std::optional<Text> TipAt(const Program& program, HWND window, POINT client, POINT away, DWORD waitMs) {
  HWND top = GetAncestor(window, GA_ROOT);
  WaitUntil([top] {
    SetForegroundWindow(top);
    return GetForegroundWindow() == top;
  });
  MoveMouse(away);
  // A tip still showing from before would otherwise be taken for the new one.
  WaitUntil([&] { return NoTipShows(program); }, 2000);
  POINT at = ScreenPoint(window, client);
  MoveMouse(at);
  // A second move within the window, so that it surely sees the mouse arrive.
  MoveMouse({at.x + 1, at.y + 1});
  HWND tip = nullptr;
  // When no tip comes, the whole of waitMs passes before the empty result.
  WaitUntil([&] { return (tip = ShownTip(program)) != nullptr; }, waitMs);
  if (!tip) return std::nullopt;
  return WindowText(tip);
}

int Pixels::Count(COLORREF colour) const {
  return static_cast<int>(std::count(colours.begin(), colours.end(), colour));
}

Pixels ScreenPixels(const RECT& area) {
  Pixels pixels{area, {}};
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return pixels;
  HDC screen = GetDC(nullptr);
  HDC copy = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  // The negative height puts the top row first, and at 32 bits a pixel the rows have no padding,
  // so the quads can be read in one run of width * height.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  // GDI may batch the copy; the bits may be read directly only once it is flushed.
  GdiFlush();
  const auto* quads = static_cast<const RGBQUAD*>(bits);
  for (int i = 0; i < width * height; ++i)
    pixels.colours.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
  // The bitmap must be out of the device context before it is deleted.
  SelectObject(copy, previous);
  DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(nullptr, screen);
  return pixels;
}
