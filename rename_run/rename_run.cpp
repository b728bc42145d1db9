#include "rename_run/rename_run.h"

#include "filelist/file_list.h"
#include "rename/engine.h"
#include "rename_run/core/rename_report.h"
#include "rename_run/program_file_system.h"
#include "rename_run/prospeed_source.h"
#include "runtime/directories.h"
#include "runtime/library_call.h"
#include "runtime/line_file.h"
#include "runtime/window_services.h"
#include "runtime/window_thread.h"

namespace {

// The entries are renamed on the window thread, which owns the list and
// makes the library's calls, in steps of about this many milliseconds:
// between them it paints and takes input (which the busy program loses).
constexpr DWORD kStepMs = 30;

struct Counts {
  int untagged = 0;
  int refused = 0;
};

}  // namespace

void RenameRun(HWND list, const Text& format, const Text& preview, const Text& noTagPath, const Text& startFolder) {
  const int totalCount = EntryCount(list);
  if (ShowMessage(ConfirmationText(totalCount, preview), "Hinweis:", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;
  Counts counts;
  bool listSaved = false;
  ProSpeedLibrary library(CallLibraryHere);
  {
    LineFile noTag = LineFile::ForWriting(noTagPath);
    ShrinkingList shown(list);
    ProgramFileSystem files(library);
    RenameSettings settings{format, TextEncoding::cp1252, kWindowProgramNameRules};
    settings.search = [&library](std::span<const std::uint8_t> window, std::span<const std::uint8_t> pattern) {
      return FindBytesIn(library, window, pattern);
    };
    RunStepsOnWindowThread([&] {
      const DWORD start = GetTickCount();
      do {
        if (EntryCount(list) == 0) return false;
        const Text entry = EntryAt(list, 0);
        const EntryOutcome outcome = RenameEntry(files, entry, settings).outcome;
        // The library failed: the entry stays listed, the program ends.
        if (library.failure()) return false;
        if (outcome == EntryOutcome::noTitle || IsRefused(outcome)) {
          noTag.WriteLine(entry);
          ++(IsRefused(outcome) ? counts.refused : counts.untagged);
        }
        DeleteTopEntry(list);
        shown.EntryRemoved();
      } while (GetTickCount() - start < kStepMs);
      return true;
    });
    listSaved = noTag.ok();
  }
  // Raised here, on the program thread, where it ends the program.
  if (library.failure()) RaiseLibraryFailure(*library.failure());
  ChangeDirectory(startFolder);
  const ClosingReport report = ClosingReportFor(totalCount, counts.untagged, counts.refused, listSaved);
  ShowMessage(report.text, "", report.flags);
}
