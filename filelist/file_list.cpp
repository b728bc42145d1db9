#include "filelist/file_list.h"

#include <string>

#include "runtime/window_services.h"
#include "runtime/window_thread.h"
#include "win32/wide_text.h"

namespace {

bool OnListThread(HWND list) { return GetWindowThreadProcessId(list, nullptr) == GetCurrentThreadId(); }

// On the list's own thread (the rename run's steps) past the tooltip's hook,
// which costs more than the list's messages; from another thread as sent.
LRESULT SendToList(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  return OnListThread(list) ? SendToControlClass(list, message, wParam, lParam)
                            : SendMessageA(list, message, wParam, lParam);
}

// An entry in the list's own form, UTF-16, read on its thread past the
// hook; empty for an index without an entry.
void ReadWideEntry(HWND list, int index, std::wstring& wide) {
  const LRESULT length = SendToControlClass(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR || length <= 0) {
    wide.clear();
    return;
  }
  wide.resize(static_cast<std::size_t>(length) + 1);
  const LRESULT copied =
      SendToControlClass(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.data()));
  wide.resize(copied == LB_ERR || copied <= 0 ? 0 : static_cast<std::size_t>(copied));
}

// Code page 1252 comes back from UTF-16 one to one.
Text EntryOnListThread(HWND list, int index) {
  std::wstring wide;
  ReadWideEntry(list, index, wide);
  return FromWide(wide, 1252);
}

}  // namespace

int EntryCount(HWND list) { return static_cast<int>(SendToList(list, LB_GETCOUNT, 0, 0)); }

Text EntryAt(HWND list, int index) {
  return OnListThread(list) ? EntryOnListThread(list, index) : ListItemText(list, index);
}

Text SelectedEntry(HWND list) { return EntryAt(list, static_cast<int>(SendToList(list, LB_GETCURSEL, 0, 0))); }

void DeleteTopEntry(HWND list) { SendToList(list, LB_DELETESTRING, 0, 0); }

// The message ignores both parameters.
void EmptyList(HWND list) { SendMessageA(list, LB_RESETCONTENT, 1, 1); }

void FillFromPending(HWND list) { MovePendingToListBox(list); }

void RemoveAdjacentDuplicates(HWND list) {
  // On the list's own thread: from here each of the list messages per
  // entry would be a round trip between the threads; and past the
  // tooltip's hook, which cost more than everything else of a scan. Read in
  // the list's own form, UTF-16, to which code page 1252 converts one to
  // one, so equal texts are equal here. Each entry is read once: it is the
  // next one's predecessor.
  RunOnWindowThread([list] {
    int count = EntryCount(list);
    if (count <= 0) return;
    std::wstring previous, entry;
    ReadWideEntry(list, 0, previous);
    for (int i = 1; i < count;) {
      ReadWideEntry(list, i, entry);
      if (entry == previous) {
        SendToControlClass(list, LB_DELETESTRING, i, 0);
        --count;
      } else {
        previous.swap(entry);
        ++i;
      }
    }
  });
}

ShrinkingList::ShrinkingList(HWND list) : list_(list), shownAt_(GetTickCount()) {
  SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
}

ShrinkingList::~ShrinkingList() {
  SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
  Show();
}

void ShrinkingList::EntryRemoved() {
  if (GetTickCount() - shownAt_ < 100) return;
  SendToList(list_, WM_SETREDRAW, TRUE, 0);
  Show();
  SendToList(list_, WM_SETREDRAW, FALSE, 0);
}

void ShrinkingList::Show() {
  RedrawWindow(list_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  shownAt_ = GetTickCount();
}
