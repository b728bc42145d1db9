#include "rename/rename_run.h"

#include <windows.h>

#include "app/program.h"
#include "rename/name_format.h"
#include "rename/preview.h"
#include "rename/rename_report.h"
#include "runtime/directories.h"
#include "runtime/errors.h"
#include "runtime/file_slots.h"
#include "runtime/io_result.h"
#include "runtime/numbers.h"
#include "runtime/window_services.h"
#include "tags/tag_readers.h"

namespace {

bool SameName(const Text& a, const Text& b) { return TextEqual(LowerText(a), LowerText(b)); }

// The first of target, target with "2", with "3" ... that names no directory
// entry at all (an empty file or a folder of that name takes it as well), or
// that is the entry's own name: a file numbered by an earlier run keeps its
// number instead of moving up past itself.
Text FindFreeTargetPath(const Text& target, const Text& extension, const Text& entry) {
  SetRuntimeErrorMode(-1);
  Text candidate = target;
  for (int number = 2; !SameName(candidate, entry) && FileSize(candidate) >= 0; ++number)
    candidate = NumberedVariant(target, extension, number);
  SetRuntimeErrorMode(0);
  return candidate;
}

// Gives the file its read-only bit back, under the name it has now; a file
// that vanished meanwhile is passed over without a message.
void RestoreReadOnly(const Text& name, const ReadOnlyMemo& memo) {
  if (!memo.readOnlyCleared) return;
  SetRuntimeErrorMode(-1);
  AssignFile(3, name);
  WriteAttributes(3, BitSet(memo.savedAttributes, 0, 1));
  SetRuntimeErrorMode(0);
}

// Handles one list entry; false when it goes to notag.txt.
bool RenameEntry(const Text& entry) {
  ReadOnlyMemo memo;
  TagFields tags;
  Text extension;
  const Text kind = LowerText(RightBytes(entry, 4));
  if (kind == ".ogg") {
    tags = ReadOggTags(entry, memo);
    extension = ".ogg";
  } else if (kind == ".mp3") {
    tags = ReadMp3Tags(entry, memo);
    extension = ".mp3";
  }
  if (TextEqual(tags.title, Text())) {
    RestoreReadOnly(entry, memo);
    return false;
  }
  const Text target =
      FindFreeTargetPath(BuildTargetPath(formatText, tags, FolderOfPath(entry), extension), extension, entry);
  if (SameName(target, entry)) {
    RestoreReadOnly(entry, memo);
    return true;  // already named after its tags
  }
  AssignFile(3, entry);
  RenameFile(3, target);
  // Any refusal keeps the file under its old name: it is reported, never
  // counted as renamed.
  const bool renamed = LastIoResult() == 0;
  RestoreReadOnly(renamed ? target : entry, memo);
  return renamed;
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
  DWORD shownAt = GetTickCount();
  SendMessageA(fileList, WM_SETREDRAW, FALSE, 0);
  while (SendMessageA(fileList, LB_GETCOUNT, 0, 0) != 0) {
    const Text entry = ListItemText(fileList, 0);
    if (!RenameEntry(entry)) {
      WriteLine(4, entry);
      listSaved = LastIoResult() == 0 && listSaved;
      ++untaggedCount;
    }
    SendMessageA(fileList, LB_DELETESTRING, 0, 0);
    ShowListEvery100Ms(shownAt, false);
  }
  ShowListEvery100Ms(shownAt, true);
  CloseFile(4);
  ChangeDirectory(startFolder);
  const ClosingReport report = ClosingReportFor(totalCount, untaggedCount, listSaved);
  ShowMessage(report.text, "", report.flags);
}
