#include "cli/run/undo_run.h"

#include <algorithm>
#include <optional>

#include "cli/run/companions.h"
#include "cli/run/walk.h"
#include "rename/engine.h"
#include "text/path_parts.h"

namespace {

// Marks are written a batch at a time, and reach the disk with the undo's
// end: a mark lost in a crash only makes the next undo look at that file.
constexpr std::size_t kMarkBatch = 256;

constexpr const char* kAlreadyBack = "already at the old name";
constexpr const char* kOldNameTaken = "the old name is taken again";

struct Decision {
  UndoReport shown;
  std::optional<Settled> settled;  // none: the rename stays open
};

bool Holds(const std::optional<FileStamp>& stamp, const FileIdentity& identity) {
  return stamp && stamp->identity == identity;
}

// The file at the new name is taken back; made halfway (both names lead to
// the file: a link made, the old name not yet removed), the new name goes.
Decision TakeBack(SystemFileSystem& files, const JournalRename& rename, UndoReport shown) {
  const Result<> result = files.Rename(rename.to, rename.from);
  if (result) {
    shown.done = true;
    return {shown, Settled::undone};
  }
  const std::optional<FileStamp> atOld = files.Stamp(rename.from);
  if (rename.identity && Holds(atOld, *rename.identity)) {
    const Result<> removed = files.RemoveName(rename.to);
    shown.done = bool(removed);
    shown.reason = removed ? Text("made halfway: the new name removed") : removed.reason();
    return {shown, removed ? std::optional(Settled::halfway) : std::nullopt};
  }
  shown.reason = atOld ? Text(kOldNameTaken) : result.reason();
  return {shown, std::nullopt};
}

Decision DecideByIdentity(SystemFileSystem& files, const JournalRename& rename, UndoReport shown) {
  const FileIdentity& identity = *rename.identity;
  const std::optional<FileStamp> atNew = files.Stamp(rename.to);
  if (Holds(atNew, identity)) return TakeBack(files, rename, shown);
  const std::optional<FileStamp> atOld = files.Stamp(rename.from);
  if (Holds(atOld, identity)) {
    // Never made, or taken back by an undo killed before its mark.
    shown.done = true;
    shown.reason = kAlreadyBack;
    return {shown, Settled::unmade};
  }
  if (!atNew) {
    shown.reason = "moved since by hand";
    return {shown, Settled::moved};
  }
  if (atOld) {
    shown.reason = kOldNameTaken;
    return {shown, std::nullopt};
  }
  // Where size and time are all that tell files apart, a retagged file is
  // the one renamed all the same; an inode says surely that it is not.
  if (identity.kind == FileIdentity::Kind::sizeAndTime) return TakeBack(files, rename, shown);
  shown.reason = "the new name holds another file";
  return {shown, Settled::moved};
}

// Journals of version 1 recorded names alone.
Decision DecideByNames(SystemFileSystem& files, const JournalRename& rename, UndoReport shown) {
  const bool atNew = files.Exists(rename.to), atOld = files.Exists(rename.from);
  if (atNew && !atOld) return TakeBack(files, rename, shown);
  if (!atNew && atOld) {
    shown.done = true;
    shown.reason = kAlreadyBack;
    return {shown, Settled::unmade};
  }
  shown.reason = atNew ? kOldNameTaken : "the new name is gone";
  return {shown, std::nullopt};
}

class Undo {
 public:
  Undo(const ParsedJournal& journal, LinesAgain& lines, SystemFileSystem& files, JournalFile* marks,
       const Text& utcNow, char separator, const std::function<void(const UndoReport&)>& show, const UndoSeam& seam)
      : journal_(journal), lines_(lines), files_(files), marks_(marks), utcNow_(utcNow), separator_(separator),
        show_(show), seam_(seam) {}

  UndoOutcome Go() {
    Mark(journal_.version == 1 ? Text(kUndoStartedV1) : UndoRecord(utcNow_), false);
    int open = 0;
    for (std::size_t i = journal_.renames.size(); i-- > 0;) {
      if (journal_.renames[i].state != JournalRename::State::open) continue;
      const AtStep at = seam_(UndoStep::decide, i);
      if (at == AtStep::kill) return Killed();
      if (at == AtStep::stop) {
        outcome_.summary.stopped = true;
        break;
      }
      const Result<JournalRename> read = ReadRename(lines_, journal_.version, journal_.renames[i]);
      if (!read) {
        outcome_.readFailure = read.reason();
        break;
      }
      const JournalRename& rename = *read;
      const Decision decision = Decide(rename);
      if (!decision.shown.done)
        ++outcome_.summary.notUndone;
      else if (decision.shown.reason == kAlreadyBack)
        ++outcome_.summary.alreadyBack;
      else
        ++outcome_.summary.undone;
      show_(decision.shown);
      if (!decision.settled) {
        ++open;
        continue;
      }
      pending_ += journal_.version == 1 ? UndoneLineV1(rename.from, rename.to)
                                        : SettledRecord(rename.from, rename.to, *decision.settled);
      if (++inBatch_ == kMarkBatch && !Flush(i)) return Killed();
    }
    if (!Flush(0)) return Killed();
    if (outcome_.summary.stopped || !outcome_.readFailure.empty()) return outcome_;
    for (auto folder = journal_.folders.rbegin(); folder != journal_.folders.rend(); ++folder)
      (void)files_.RemoveFolder(*folder);  // one that holds anything stays
    if (seam_(UndoStep::end, 0) == AtStep::kill) return Killed();
    Mark(journal_.version == 1 ? Text(kUndoEndedV1) : UndoEndRecord(utcNow_, open), true);
    return outcome_;
  }

 private:
  Decision Decide(const JournalRename& rename) {
    UndoReport shown{rename.to, rename.from, false, Text()};
    if (const Text why = NotARunsRename(rename, journal_, separator_); !why.empty()) {
      shown.reason = why;
      return {shown, std::nullopt};
    }
    return rename.identity ? DecideByIdentity(files_, rename, shown) : DecideByNames(files_, rename, shown);
  }

  // False when killed before the marks were written.
  bool Flush(std::size_t rename) {
    if (pending_.empty()) return true;
    if (seam_(UndoStep::mark, rename) == AtStep::kill) return false;
    Mark(pending_, false);
    pending_.clear();
    inBatch_ = 0;
    return true;
  }

  // flushed: the lines, and all marks before them, reach the disk now.
  void Mark(const Text& lines, bool flushed) {
    if (!marks_) return;
    if (const Result<> written = flushed ? marks_->Append(lines) : marks_->Write(lines); !written) {
      outcome_.markFailure = written.reason();
      marks_ = nullptr;
    }
  }

  UndoOutcome Killed() {
    outcome_.killed = true;
    return outcome_;
  }

  const ParsedJournal& journal_;
  LinesAgain& lines_;
  SystemFileSystem& files_;
  JournalFile* marks_;
  const Text& utcNow_;
  char separator_;
  const std::function<void(const UndoReport&)>& show_;
  const UndoSeam& seam_;
  Text pending_;
  std::size_t inBatch_ = 0;
  UndoOutcome outcome_;
};

}  // namespace

Text NotARunsRename(const JournalRename& rename, const ParsedJournal& journal, char separator) {
  const Text& from = rename.from;
  const Text& to = rename.to;
  // A run that moves the files takes their lyrics, cue sheets and pictures along.
  const bool audio = !AudioExtension(from).empty() && !AudioExtension(to).empty();
  const bool companion = !journal.into.empty() && IsCompanionName(NameOfPath(from, separator)) &&
                         IsCompanionName(NameOfPath(to, separator)) &&
                         ExtensionOf(from) == ExtensionOf(to);
  if (!audio && !companion) return "not a rename a run could make: not the name of an audio file";
  auto below = [separator](const Text& path, const Text& folder) {
    return path.size() > folder.size() + 1 && path.starts_with(folder) && path[folder.size()] == separator;
  };
  if (journal.into.empty()) {
    if (FolderOfPath(from, separator) != FolderOfPath(to, separator))
      return "not a rename a run could make: the names lie in different folders";
    return Text();
  }
  const bool fromARunsPath = std::ranges::any_of(journal.paths, [&](const Text& path) {
    return from == path || below(from, path) || FolderOfPath(from, separator) == FolderOfPath(path, separator);
  });
  if (!fromARunsPath || !(below(to, journal.into) || FolderOfPath(from, separator) == FolderOfPath(to, separator)))
    return "not a rename a run could make: the names lie outside the run's folders";
  return Text();
}

UndoOutcome UndoRun(const ParsedJournal& journal, LinesAgain& lines, SystemFileSystem& files, JournalFile* marks,
                    const Text& utcNow, char separator, const std::function<void(const UndoReport&)>& show,
                    const UndoSeam& seam) {
  return Undo(journal, lines, files, marks, utcNow, separator, show, seam).Go();
}
