#include "rename/rename_run.h"

#include <windows.h>

#include "app/program.h"
#include "rename/engine.h"
#include "rename/preview.h"
#include "rename/program_file_system.h"
#include "rename/rename_report.h"
#include "runtime/directories.h"
#include "runtime/file_slots.h"
#include "runtime/io_result.h"
#include "runtime/numbers.h"
#include "runtime/window_services.h"
#include "tags/prospeed_source.h"

namespace {

// The list shrinks while the run goes on; redrawing it after every removed
// entry would cost more than the renames, so it is shown a few times a second.
void ShowListEvery100Ms(DWORD& shownAt, bool last) {
  if (!last && GetTickCount() - shownAt < 100) return;
  SendMessageA(fileList, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(fileList, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  if (!last) SendMessageA(fileList, WM_SETREDRAW, FALSE, 0);
  shownAt = GetTickCount();
}

}  // namespace

void RenameRun() {
  SetDecimalPlaces(0);
  const int totalCount = static_cast<int>(SendMessageA(fileList, LB_GETCOUNT, 0, 0));
  if (ShowMessage(ConfirmationText(totalCount, CurrentPreview()), "Hinweis:", MB_OKCANCEL | MB_ICONINFORMATION) !=
      IDOK)
    return;
  AssignFile(4, noTagPath);
  OpenWrite(4);
  bool listSaved = LastIoResult() == 0;
  int untaggedCount = 0;
  int refusedCount = 0;
  DWORD shownAt = GetTickCount();
  SendMessageA(fileList, WM_SETREDRAW, FALSE, 0);
  ProgramFileSystem files;
  const RenameSettings settings{formatText, FindBytesInLibrary};
  while (SendMessageA(fileList, LB_GETCOUNT, 0, 0) != 0) {
    const Text entry = ListItemText(fileList, 0);
    const EntryOutcome outcome = RenameEntry(files, entry, settings).outcome;
    if (outcome == EntryOutcome::noTitle || IsRefused(outcome)) {
      WriteLine(4, entry);
      listSaved = LastIoResult() == 0 && listSaved;
      ++(IsRefused(outcome) ? refusedCount : untaggedCount);
    }
    SendMessageA(fileList, LB_DELETESTRING, 0, 0);
    ShowListEvery100Ms(shownAt, false);
  }
  ShowListEvery100Ms(shownAt, true);
  CloseFile(4);
  ChangeDirectory(startFolder);
  const ClosingReport report = ClosingReportFor(totalCount, untaggedCount, refusedCount, listSaved);
  ShowMessage(report.text, "", report.flags);
}
