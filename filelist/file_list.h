#pragma once
// The file list of the main window: a sorted list box of the full paths of
// the files to rename. Every read and change of it goes through here.
#include <windows.h>

#include "text/text.h"

int EntryCount(HWND list);
// The empty text for an index without an entry.
Text EntryAt(HWND list, int index);
// The empty text when nothing is selected.
Text SelectedEntry(HWND list);
void DeleteTopEntry(HWND list);
void EmptyList(HWND list);
// Adds the pending list's texts, each at its sorted place, and empties the
// pending list.
void FillFromPending(HWND list);
// Removes every entry that equals the entry after it.
void RemoveAdjacentDuplicates(HWND list);

// While a run takes the list apart from the top, redrawing it after every
// removed entry would cost more than the renames: for its lifetime the list
// is shown a few times a second, and once more at its end.
class ShrinkingList {
 public:
  explicit ShrinkingList(HWND list);
  ~ShrinkingList();
  ShrinkingList(const ShrinkingList&) = delete;
  ShrinkingList& operator=(const ShrinkingList&) = delete;

  void EntryRemoved();

 private:
  void Show();

  HWND list_;
  DWORD shownAt_;
};
