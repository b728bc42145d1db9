#include "ui/file_list.h"

#include <utility>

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
  // On the list's own thread: from here each of the three list messages per
  // entry would be a round trip between the threads.
  // Each entry is read once: it is the next one's predecessor.
  RunOnWindowThread([list] {
    Text previous = EntryAt(list, 0);
    for (int i = 1; i < EntryCount(list);) {
      Text entry = EntryAt(list, i);
      if (TextEqual(entry, previous)) {
        SendMessageA(list, LB_DELETESTRING, i, 0);
      } else {
        previous = std::move(entry);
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
