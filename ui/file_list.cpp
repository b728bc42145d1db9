#include "ui/file_list.h"

#include <string>

#include "runtime/pending_list.h"
#include "runtime/window_services.h"
#include "runtime/window_thread.h"

int EntryCount(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); }

Text EntryAt(HWND list, int index) { return ListItemText(list, index); }

Text SelectedEntry(HWND list) { return EntryAt(list, static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0))); }

void DeleteTopEntry(HWND list) { SendMessageA(list, LB_DELETESTRING, 0, 0); }

// The message ignores both parameters.
void EmptyList(HWND list) { SendMessageA(list, LB_RESETCONTENT, 1, 1); }

void FillFromPending(HWND list) {
  FillListBox(list);
  ClearPendingList();
}

void RemoveAdjacentDuplicates(HWND list) {
  // On the list's own thread: from here each of the list messages per
  // entry would be a round trip between the threads; and past the
  // tooltip's hook, which cost more than everything else of a scan. Read in
  // the list's own form, UTF-16, to which code page 1252 converts one to
  // one, so equal texts are equal here. Each entry is read once: it is the
  // next one's predecessor.
  RunOnWindowThread([list] {
    auto read = [list](int index, std::wstring& text) {
      text.resize(static_cast<std::size_t>(SendToControlClass(list, LB_GETTEXTLEN, index, 0)) + 1);
      text.resize(static_cast<std::size_t>(
          SendToControlClass(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
    };
    int count = EntryCount(list);
    if (count <= 0) return;
    std::wstring previous, entry;
    read(0, previous);
    for (int i = 1; i < count;) {
      read(i, entry);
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
  SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
  Show();
  SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
}

void ShrinkingList::Show() {
  RedrawWindow(list_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  shownAt_ = GetTickCount();
}
