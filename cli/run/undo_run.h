#pragma once
// The run of `undo` over a journal: from its last rename back to its first,
// each rename still open is read again from the journal, decided by the
// file's identity (made, not made, made halfway, moved since, gone) and
// taken back where it was made.
// What is settled is marked in the journal, a batch at a time, after the
// folders of the batch's renames reached the disk, so that a later undo has
// nothing more to say of it; a refusal by the system stays open for a
// later undo. A mark is a record, not a verdict: a later undo still takes
// back a settled rename whose file it finds at the new name. The source
// folders the run emptied and removed are made again first; the folders
// the run made go last, the last made first, those that are empty again.
#include <cstddef>
#include <functional>

#include "cli/run/at_step.h"
#include "cli/journal/block_lines.h"
#include "cli/journal/journal.h"
#include "cli/output/output.h"
#include "cli/system/system.h"

enum class UndoStep {
  decide,  // decide a rename and take it back (a stop is looked for here)
  mark,    // write a batch of marks
  end,     // mark the undo as run to its end
};

// Asked before every step; rename is the index in the journal's renames.
using UndoSeam = std::function<AtStep(UndoStep step, std::size_t rename)>;

struct UndoOutcome {
  UndoSummary summary;
  bool killed = false;
  Text markFailure;  // why the journal could not be marked, when it could not
  // Why a rename could not be read again; the undo ended there, as if
  // stopped, and a later undo goes on from it.
  Text readFailure;
};

// lines: the journal's lines, read again as undo comes to each rename.
// list: the system's folders, where a file no longer at its new name is
// looked for beside its names.
// marks: the journal opened for appending, or null when it cannot be.
// separator: of the system's paths, for the folder of each name.
// lanes: the renames of a batch looked at and taken back at once, a
// folder's in the journal's order back (the seam is then asked from as many
// threads); shown in that order all the same.
UndoOutcome UndoRun(const ParsedJournal& journal, LinesAgain& lines, SystemFileSystem& files, const ListFolder& list,
                    JournalFile* marks, const Text& utcNow, char separator,
                    const std::function<void(const UndoReport&)>& show, const UndoSeam& seam,
                    std::size_t lanes = 1);

// Whether the file of a rename a run could make stands at its new name.
bool StandsAtNewName(SystemFileSystem& files, const JournalRename& rename, const ParsedJournal& journal,
                     char separator);
// Whether a rename the journal marks as settled has its file at its new
// name still: an undo run to its end left work for another.
Result<bool> AnySettledAtNewName(const ParsedJournal& journal, LinesAgain& lines, SystemFileSystem& files,
                                 char separator);

// Why a journal's rename is not one a run could have made (empty when it
// is): both names of a kind lirenno-cli reads, in one folder, or, where the
// run moved the files below a folder of its own, the old name below one of
// its PATHs and the new one below that folder. A journal written by hand
// must not move other files.
Text NotARunsRename(const JournalRename& rename, const ParsedJournal& journal, char separator);
