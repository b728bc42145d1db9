#include "cli/run/undo_run.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>

#include "cli/run/companions.h"
#include "cli/run/copy_move.h"
#include "cli/run/rename_lanes.h"
#include "cli/run/walk.h"
#include "rename/engine.h"
#include "text/path_parts.h"

namespace {

// Marks are written a batch at a time, after the folders of the batch's
// renames were flushed, and reach the disk with the undo's end: a mark lost
// in a crash only makes the next undo look at that file, and no mark
// stands on the disk for a rename that does not. A batch holds this many
// renames for each lane, so that it spans folders enough for all of them.
constexpr std::size_t kMarkBatch = 256;

constexpr const char* kAlreadyBack = "already at the old name";
constexpr const char* kOldNameTaken = "the old name is taken again";
constexpr const char* kAnotherFile = "another file has that name now";

struct Decision {
  UndoReport shown;
  std::optional<Settled> settled;  // none: the rename stays open
};

// Whether the file found is the one the rename recorded.
bool Holds(const std::optional<FileStamp>& stamp, const JournalRename& rename) {
  return stamp && rename.identity && IsRecordedFile(*stamp, *rename.identity, rename.facts);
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
  if (Holds(atOld, rename)) {
    const Result<> removed = files.RemoveName(rename.to);
    shown.done = bool(removed);
    shown.reason = removed ? Text("made halfway: the new name removed") : removed.reason();
    return {shown, removed ? std::optional(Settled::halfway) : std::nullopt};
  }
  shown.reason = atOld ? Text(kOldNameTaken) : result.reason();
  return {shown, std::nullopt};
}

// Whether the file is in the folder of either name under a third one: moved
// since, by hand or by another run, and to be taken back once it is at its
// new name again.
bool FoundBeside(SystemFileSystem& files, const ListFolder& list, const JournalRename& rename, char separator) {
  std::set<Text> folders{FolderOfPath(rename.to, separator), FolderOfPath(rename.from, separator)};
  for (const Text& folder : folders) {
    const Result<FolderListing> listing = list(folder);
    if (!listing) continue;
    for (const Text& name : listing->files)
      if (Holds(files.Stamp(folder + separator + name), rename)) return true;
  }
  return false;
}

constexpr const char* kMovedSince = "moved since";

Decision DecideByIdentity(SystemFileSystem& files, const ListFolder& list, const JournalRename& rename,
                          UndoReport shown, char separator) {
  const std::optional<FileStamp> atNew = files.Stamp(rename.to);
  if (Holds(atNew, rename)) return TakeBack(files, rename, shown);
  const std::optional<FileStamp> atOld = files.Stamp(rename.from);
  if (Holds(atOld, rename)) {
    // Never made, or taken back by an undo killed before its mark.
    shown.done = true;
    shown.reason = kAlreadyBack;
    return {shown, Settled::unmade};
  }
  if (atOld && atNew) {
    shown.reason = kOldNameTaken;
    return {shown, std::nullopt};
  }
  if (FoundBeside(files, list, rename, separator)) {
    shown.reason = kMovedSince;
    return {shown, std::nullopt};
  }
  if (!atNew) {
    shown.reason = "gone";
    return {shown, Settled::gone};
  }
  // Where size and time are all that tell files apart, a retagged file is
  // the one renamed all the same; an inode says surely that it is not.
  if (rename.identity->kind == FileIdentity::Kind::sizeAndTime) return TakeBack(files, rename, shown);
  shown.reason = kAnotherFile;
  return {shown, Settled::moved};
}

// A file copied onto another file system, its copy at rename.to until it
// was whole and placed. Where the file is still at its old name, the copy
// goes; where it is gone, it comes back from the copy, copied back as it
// went. An old name that holds the copy's bytes was copied back by an undo
// killed before it removed the copy.
Decision DecideCopy(SystemFileSystem& files, const JournalRename& rename, UndoReport shown, char separator) {
  const std::optional<FileStamp> atOld = files.Stamp(rename.from);
  const bool copyThere = files.Stamp(rename.to).has_value();
  auto removeCopy = [&](const char* said, Settled settled) -> Decision {
    const Result<> removed = files.RemoveName(rename.to);
    shown.done = bool(removed);
    shown.reason = removed ? Text(said) : removed.reason();
    return {shown, removed ? std::optional(settled) : std::nullopt};
  };
  if (Holds(atOld, rename)) {
    if (!copyThere) {
      shown.done = true;
      shown.reason = kAlreadyBack;
      return {shown, Settled::unmade};
    }
    return removeCopy("made halfway: the copy removed", Settled::halfway);
  }
  if (!atOld) {
    if (!copyThere) {
      shown.reason = "gone";
      return {shown, Settled::gone};
    }
    const Result<> back = CopyBack(files, rename.to, rename.from, separator);
    shown.done = bool(back);
    shown.reason = back.reason();
    return {shown, back ? std::optional(Settled::undone) : std::nullopt};
  }
  if (copyThere && SameBytes(files, rename.from, rename.to)) return removeCopy("", Settled::undone);
  shown.reason = kOldNameTaken;
  return {shown, std::nullopt};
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
  Undo(const ParsedJournal& journal, LinesAgain& lines, SystemFileSystem& files, const ListFolder& list,
       JournalFile* marks, const Text& utcNow, char separator, const std::function<void(const UndoReport&)>& show,
       const UndoSeam& seam, std::size_t lanes)
      : journal_(journal), lines_(lines), files_(files), list_(list), marks_(marks), utcNow_(utcNow),
        separator_(separator), show_(show), seam_(seam), batch_(kMarkBatch * std::max<std::size_t>(lanes, 1)),
        lanes_(lanes) {}

  UndoOutcome Go() {
    Mark(journal_.version == 1 ? Text(kUndoStartedV1) : UndoRecord(utcNow_), false);
    // The folders the run emptied and removed come back first, parents first,
    // for the files to go back into.
    for (auto folder = journal_.removed.rbegin(); folder != journal_.removed.rend(); ++folder)
      if (!files_.Exists(*folder)) (void)files_.MakeFolder(*folder);
    int open = 0;
    for (std::size_t i = journal_.renames.size(); i > 0 && !stopped_ && outcome_.readFailure.empty();) {
      // The next renames to look at, the last first, read again.
      std::vector<Looked> batch;
      while (i > 0 && batch.size() < batch_) {
        const JournalRename::State state = journal_.renames[--i].state;
        if (state == JournalRename::State::refused) continue;
        Result<JournalRename> read = ReadRename(lines_, journal_.version, journal_.renames[i]);
        if (!read) {
          outcome_.readFailure = read.reason();
          break;
        }
        batch.push_back({i, state, std::move(*read)});
      }
      if (!Settle(batch, open) || !Flush(i)) return Killed();
    }
    outcome_.summary.stopped = stopped_;
    if (!Flush(0)) return Killed();
    if (outcome_.summary.stopped || !outcome_.readFailure.empty()) return outcome_;
    for (auto folder = journal_.folders.rbegin(); folder != journal_.folders.rend(); ++folder)
      if (files_.RemoveFolder(*folder))  // one that holds anything stays
        changed_.insert(FolderOfPath(*folder, separator_));
    if (seam_(UndoStep::end, 0) == AtStep::kill) return Killed();
    if (FoldersFlushed()) Mark(journal_.version == 1 ? Text(kUndoEndedV1) : UndoEndRecord(utcNow_, open), true);
    return outcome_;
  }

 private:
  struct Looked {
    std::size_t index;  // in the journal's renames
    JournalRename::State state;
    JournalRename rename;
  };

  // Looks at a batch's renames on the lanes, each folder's in the batch's
  // order (the journal's order back), and shows them and gathers their
  // marks in that order; false when killed.
  bool Settle(const std::vector<Looked>& batch, int& open) {
    std::vector<std::vector<Text>> touched;
    touched.reserve(batch.size());
    const auto ignoresCase = [this](const Text& path) { return files_.IgnoresCase(path); };
    for (const Looked& looked : batch)
      touched.push_back(lanes_.Parallel()
                            ? TouchedFolders({looked.rename.from, looked.rename.to}, {}, separator_, ignoresCase)
                            : std::vector<Text>());
    std::vector<std::optional<Decision>> decisions(batch.size());
    const auto make = [&](std::size_t k) {
      if (stopped_ || killed_) return false;
      const AtStep at = seam_(UndoStep::decide, batch[k].index);
      if (at != AtStep::go) {
        (at == AtStep::kill ? killed_ : stopped_) = true;
        return false;
      }
      const JournalRename& rename = batch[k].rename;
      decisions[k] = batch[k].state == JournalRename::State::settled ? Recheck(rename) : std::optional(Decide(rename));
      return true;
    };
    const auto done = [&](std::size_t k, bool made) {
      if (!made || killed_ || !decisions[k]) return;
      const Decision& decision = *decisions[k];
      const JournalRename& rename = batch[k].rename;
      if (!decision.shown.done)
        ++outcome_.summary.notUndone;
      else if (decision.shown.reason == kAlreadyBack)
        ++outcome_.summary.alreadyBack;
      else
        Changed(rename);
      show_(decision.shown);
      if (!decision.settled) {
        ++open;
        return;
      }
      pending_ += journal_.version == 1 ? UndoneLineV1(rename.from, rename.to)
                                        : SettledRecord(rename.from, rename.to, *decision.settled);
    };
    lanes_.Make(RenameOrder(touched), make, done);
    return !killed_;
  }

  Decision Decide(const JournalRename& rename) {
    UndoReport shown{rename.to, rename.from, false, Text()};
    if (const Text why = NotARunsRename(rename, journal_, separator_); !why.empty()) {
      shown.reason = why;
      return {shown, std::nullopt};
    }
    if (rename.copy) return DecideCopy(files_, rename, shown, separator_);
    return rename.identity ? DecideByIdentity(files_, list_, rename, shown, separator_)
                           : DecideByNames(files_, rename, shown);
  }

  // A rename marked settled is looked at again where its file stands: the
  // marks are a record, not a verdict, and one that reached the disk while
  // its rename back did not leaves the file at its new name. Anything else
  // stays as the mark says, unspoken.
  std::optional<Decision> Recheck(const JournalRename& rename) {
    if (!StandsAtNewName(files_, rename, journal_, separator_)) return std::nullopt;
    return TakeBack(files_, rename, {rename.to, rename.from, false, Text()});
  }

  // A rename taken back, or made halfway and finished: its folders changed.
  void Changed(const JournalRename& rename) {
    ++outcome_.summary.undone;
    changed_.insert(FolderOfPath(rename.from, separator_));
    changed_.insert(FolderOfPath(rename.to, separator_));
  }

  // False when killed before the marks were written.
  bool Flush(std::size_t rename) {
    if (pending_.empty()) return true;
    if (seam_(UndoStep::mark, rename) == AtStep::kill) return false;
    if (FoldersFlushed()) Mark(pending_, false);
    pending_.clear();
    return true;
  }

  // The folders changed since the last marks reach the disk before the next
  // marks are written; false, with the marks given up, when one cannot.
  bool FoldersFlushed() {
    std::set<Text> changed;
    changed.swap(changed_);
    if (!marks_) return false;
    for (const Text& folder : changed)
      if (const Result<> flushed = files_.FlushFolder(folder); !flushed) {
        outcome_.markFailure = "cannot flush the folder " + folder + ": " + flushed.reason();
        marks_ = nullptr;
        return false;
      }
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
  const ListFolder& list_;
  JournalFile* marks_;
  const Text& utcNow_;
  char separator_;
  const std::function<void(const UndoReport&)>& show_;
  const UndoSeam& seam_;
  std::size_t batch_;  // the renames looked at at once
  RenameLanes lanes_;
  std::atomic<bool> stopped_ = false, killed_ = false;
  Text pending_;
  std::set<Text> changed_;  // the folders of the renames made since the last marks
  UndoOutcome outcome_;
};

}  // namespace

Text NotARunsRename(const JournalRename& rename, const ParsedJournal& journal, char separator) {
  const Text& from = rename.from;
  const Text& to = rename.to;
  // A run that moves the files takes their lyrics, cue sheets and pictures along.
  const bool audio = !AudioExtension(from).empty() && !AudioExtension(to).empty();
  // The copy of a file moved onto another file system bears its extension.
  auto companionName = [&](const Text& path) {
    const Text name = NameOfPath(path, separator);
    return IsCompanionName(name) || IsCopyName(name);
  };
  const bool companion =
      !journal.into.empty() && companionName(from) && companionName(to) && ExtensionOf(from) == ExtensionOf(to);
  if (!audio && !companion) return "not a rename a run could make: not the name of an audio file";
  auto below = [separator](const Text& path, const Text& folder) {
    return path.size() > folder.size() + 1 && path.starts_with(folder) && path[folder.size()] == separator;
  };
  if (journal.into.empty()) {
    if (FolderOfPath(from, separator) != FolderOfPath(to, separator))
      return "not a rename a run could make: the names lie in different folders";
    return Text();
  }
  // A whole copy gets its new name in its folder below DIR.
  if (IsCopyName(NameOfPath(from, separator)) && below(to, journal.into) &&
      FolderOfPath(from, separator) == FolderOfPath(to, separator))
    return Text();
  const bool fromARunsPath = std::ranges::any_of(journal.paths, [&](const Text& path) {
    return from == path || below(from, path) || FolderOfPath(from, separator) == FolderOfPath(path, separator);
  });
  if (!fromARunsPath || !(below(to, journal.into) || FolderOfPath(from, separator) == FolderOfPath(to, separator)))
    return "not a rename a run could make: the names lie outside the run's folders";
  return Text();
}

bool StandsAtNewName(SystemFileSystem& files, const JournalRename& rename, const ParsedJournal& journal,
                     char separator) {
  return NotARunsRename(rename, journal, separator).empty() && Holds(files.Stamp(rename.to), rename);
}

Result<bool> AnySettledAtNewName(const ParsedJournal& journal, LinesAgain& lines, SystemFileSystem& files,
                                 char separator) {
  for (const RenameLine& line : journal.renames) {
    if (line.state != JournalRename::State::settled) continue;
    const Result<JournalRename> rename = ReadRename(lines, journal.version, line);
    if (!rename) return Failure{rename.reason()};
    if (StandsAtNewName(files, *rename, journal, separator)) return true;
  }
  return false;
}

UndoOutcome UndoRun(const ParsedJournal& journal, LinesAgain& lines, SystemFileSystem& files, const ListFolder& list,
                    JournalFile* marks, const Text& utcNow, char separator,
                    const std::function<void(const UndoReport&)>& show, const UndoSeam& seam,
                    std::size_t lanes) {
  return Undo(journal, lines, files, list, marks, utcNow, separator, show, seam, lanes).Go();
}
