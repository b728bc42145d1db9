#include "ui/list_tooltip.h"

#include <windows.h>

#include "app/program.h"
#include "runtime/window_services.h"
#include "ui/tooltips.h"

Text lastTipEntry;

namespace {

// The room for an entry's text, without and with the vertical scroll bar,
// which appears beyond six entries. Fixed values for the list as it is laid
// out, not measured from it.
constexpr int kWidthWithoutScrollBar = 286;
constexpr int kWidthWithScrollBar = 270;
constexpr int kEntriesWithoutScrollBar = 6;

Text SelectedEntry() {
  return ListItemText(fileList, static_cast<int>(SendMessageA(fileList, LB_GETCURSEL, 0, 0)));
}

}  // namespace

void UpdateListTooltip() {
  if (TextEqual(SelectedEntry(), lastTipEntry)) return;
  lastTipEntry = SelectedEntry();
  int limit = SendMessageA(fileList, LB_GETCOUNT, 0, 0) > kEntriesWithoutScrollBar ? kWidthWithScrollBar
                                                                                   : kWidthWithoutScrollBar;
  UpdateTooltip(fileList, TextWidth(lastTipEntry) > limit ? lastTipEntry : Text());
}

int TextWidth(const Text& text) {
  HWND window = GetForegroundWindow();
  HDC dc = GetDC(window);
  // The main window has no device context of its own that keeps a font, so
  // the list's font is chosen here: the width the list draws the entry with.
  HGDIOBJ previous = SelectObject(dc, listFont);
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return size.cx;
}
