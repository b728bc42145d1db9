#include "rename_run/rename_run.h"

#include <optional>

#include "rename/engine.h"
#include "rename_run/preview.h"
#include "rename_run/program_file_system.h"
#include "rename_run/core/rename_report.h"
#include "runtime/directories.h"
#include "runtime/file_slots.h"
#include "runtime/io_result.h"
#include "runtime/library_call.h"
#include "runtime/window_services.h"
#include "runtime/window_thread.h"
#include "rename_run/prospeed_source.h"
#include "filelist/file_list.h"

namespace {

// The slot of notag.txt for the whole run.
constexpr int kNoTagSlot = 4;

// The entries are renamed on the window thread, which owns the list and
// makes the library's calls, in steps of about this many milliseconds:
// between them it paints and takes input (which the busy program loses).
constexpr DWORD kStepMs = 30;

}  // namespace

void RenameRun(HWND list, const Text& format, const Text& noTagPath, const Text& startFolder) {
  const int totalCount = EntryCount(list);
  if (ShowMessage(ConfirmationText(totalCount, CurrentPreview()), "Hinweis:", MB_OKCANCEL | MB_ICONINFORMATION) !=
      IDOK)
    return;
  AssignFile(kNoTagSlot, noTagPath);
  OpenWrite(kNoTagSlot);
  bool listSaved = LastIoResult() == 0;
  int untaggedCount = 0;
  int refusedCount = 0;
  std::optional<LibraryCallResult> libraryFailure;
  {
    ShrinkingList shown(list);
    ProgramFileSystem files(CallLibraryInRequest);
    RenameSettings settings{format};
    settings.search = FindBytesInLibraryInRequest;
    RunStepsOnWindowThread([&] {
      const DWORD start = GetTickCount();
      do {
        if (EntryCount(list) == 0) return false;
        const Text entry = EntryAt(list, 0);
        EntryOutcome outcome;
        try {
          outcome = RenameEntry(files, entry, settings).outcome;
        } catch (const LibraryCallResult& failure) {
          libraryFailure = failure;
          return false;
        }
        if (outcome == EntryOutcome::noTitle || IsRefused(outcome)) {
          WriteLine(kNoTagSlot, entry);
          listSaved = LastIoResult() == 0 && listSaved;
          ++(IsRefused(outcome) ? refusedCount : untaggedCount);
        }
        DeleteTopEntry(list);
        shown.EntryRemoved();
      } while (GetTickCount() - start < kStepMs);
      return true;
    });
  }
  // Raised here, where it ends the program.
  if (libraryFailure) RaiseLibraryFailure(*libraryFailure);
  CloseFile(kNoTagSlot);
  ChangeDirectory(startFolder);
  const ClosingReport report = ClosingReportFor(totalCount, untaggedCount, refusedCount, listSaved);
  ShowMessage(report.text, "", report.flags);
}
