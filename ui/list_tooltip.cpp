#include "ui/list_tooltip.h"

#include "filelist/file_list.h"

namespace {

// The room for an entry's text, without and with the vertical scroll bar,
// which appears beyond six entries. Fixed values for the list as it is laid
// out, not measured from it.
constexpr int kWidthWithoutScrollBar = 286;
constexpr int kWidthWithScrollBar = 270;
constexpr int kEntriesWithoutScrollBar = 6;

}  // namespace

void UpdateListTooltip(Text& lastEntry, HWND list, HFONT listFont, const Tooltips& tips) {
  if (TextEqual(SelectedEntry(list), lastEntry)) return;
  lastEntry = SelectedEntry(list);
  int limit = EntryCount(list) > kEntriesWithoutScrollBar ? kWidthWithScrollBar : kWidthWithoutScrollBar;
  UpdateTooltip(tips, list, TextWidth(lastEntry, listFont) > limit ? lastEntry : Text());
}

int TextWidth(const Text& text, HFONT font) {
  HWND window = GetForegroundWindow();
  HDC dc = GetDC(window);
  // The main window has no device context of its own that keeps a font, so
  // the list's font is chosen here: the width the list draws the entry with.
  HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return size.cx;
}
