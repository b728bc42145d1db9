/*
 * Runs the renaming for the entries of the window's list, after the user has agreed. Each entry is
 * taken from the top, renamed and removed, and those without a title or refused are written to the
 * list file.
 */
#include "rename/rename_run.h"

#include "rename/engine.h"
#include "rename/preview.h"
#include "rename/program_file_system.h"
#include "rename/rename_report.h"
#include "runtime/directories.h"
#include "runtime/file_slots.h"
#include "runtime/io_result.h"
#include "runtime/window_services.h"
#include "tags/prospeed_source.h"
#include "ui/file_list.h"

namespace {

// The slot of notag.txt for the whole run.
constexpr int kNoTagSlot = 4;

}  // namespace

void RenameRun(HWND list, const Text& format, const Text& noTagPath, const Text& startFolder) {
  // Taken before the loop, which empties the list, because the report needs it.
  const int totalCount = EntryCount(list);
  if (ShowMessage(ConfirmationText(totalCount, CurrentPreview()), "Hinweis:", MB_OKCANCEL | MB_ICONINFORMATION) !=
      IDOK)
    return;
  // A cancelled run has returned by now and leaves the list file alone.
  AssignFile(kNoTagSlot, noTagPath);
  OpenWrite(kNoTagSlot);
  bool listSaved = LastIoResult() == 0;
  int untaggedCount = 0;
  int refusedCount = 0;
  {
    ShrinkingList shown(list);
    ProgramFileSystem files;
    RenameSettings settings{format};
    settings.search = FindBytesInLibrary;
    while (EntryCount(list) != 0) {
      const Text entry = EntryAt(list, 0);
      const EntryOutcome outcome = RenameEntry(files, entry, settings).outcome;
      if (outcome == EntryOutcome::noTitle || IsRefused(outcome)) {
        WriteLine(kNoTagSlot, entry);
        // LastIoResult stands first so that it is asked after each write; one failure keeps
        // listSaved false.
        listSaved = LastIoResult() == 0 && listSaved;
        ++(IsRefused(outcome) ? refusedCount : untaggedCount);
      }
      // Removed whatever the outcome, or the loop would not end.
      DeleteTopEntry(list);
      shown.EntryRemoved();
    }
  }
  CloseFile(kNoTagSlot);
  ChangeDirectory(startFolder);
  const ClosingReport report = ClosingReportFor(totalCount, untaggedCount, refusedCount, listSaved);
  ShowMessage(report.text, "", report.flags);
}
