#include "rename/rename_run.h"

#include <windows.h>

#include "app/program.h"
#include "rename/name_format.h"
#include "rename/preview.h"
#include "rename/rename_report.h"
#include "rename/target_names.h"
#include "runtime/directories.h"
#include "runtime/errors.h"
#include "runtime/file_slots.h"
#include "runtime/io_result.h"
#include "runtime/numbers.h"
#include "runtime/window_services.h"
#include "tags/tag_readers.h"

namespace {

// Gives the file its read-only bit back, under the name it has now; a file
// that vanished meanwhile is passed over without a message.
void RestoreReadOnly(const Text& name, const ReadOnlyMemo& memo) {
  if (!memo.readOnlyCleared) return;
  ScopedErrorMode silent(-1);
  AssignFile(3, name);
  WriteAttributes(3, BitSet(memo.savedAttributes, 0, 1));
}

struct ReadEntry {
  TagFields tags;
  Text extension;  // empty: not an audio file, nothing was read
};

ReadEntry ReadTags(const Text& entry, ReadOnlyMemo& memo) {
  const Text kind = LowerText(RightBytes(entry, 4));
  if (kind == ".ogg") return {ReadOggTags(entry, memo), ".ogg"};
  if (kind == ".mp3") return {ReadMp3Tags(entry, memo), ".mp3"};
  return {};
}

// Where the entry would go, or why it cannot go anywhere. A title that lost
// all its characters is still a title: whether the file can be named
// depends on the format.
FreeName DecideTarget(const Text& entry, const ReadEntry& read) {
  const TagFields& tags = read.tags;
  if (read.extension.empty() || (TextEqual(tags.title, Text()) && !tags.titleLost))
    return {EntryOutcome::noTitle, Text()};
  if (UsesLostValue(formatText, tags)) return {EntryOutcome::lostCharacters, Text()};
  const TargetName target = BuildTargetName(formatText, tags, FolderOfPath(entry), read.extension);
  return FindFreeName(target, entry, kHighestNumber, NameTaken);
}

// Handles one list entry: reads it, renames it where it can, and puts its
// read-only bit back in every case.
EntryOutcome RenameEntry(const Text& entry) {
  ReadOnlyMemo memo;
  const FreeName decision = DecideTarget(entry, ReadTags(entry, memo));
  EntryOutcome outcome = decision.outcome;
  if (outcome == EntryOutcome::renamed) {
    AssignFile(3, entry);
    RenameFile(3, decision.path);
    if (LastIoResult() != 0) outcome = EntryOutcome::refused;  // kept under its old name
  }
  RestoreReadOnly(outcome == EntryOutcome::renamed ? decision.path : entry, memo);
  return outcome;
}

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
  while (SendMessageA(fileList, LB_GETCOUNT, 0, 0) != 0) {
    const Text entry = ListItemText(fileList, 0);
    const EntryOutcome outcome = RenameEntry(entry);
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
