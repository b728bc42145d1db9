#include "cli/journal/run_journal.h"

#include <set>

#include "cli/journal/journal.h"

bool RunJournal::Announce(const Text& lines) {
  if (!journal_) {
    if (const Result<> made = Create(); !made) {
      failure_ = numbered_ ? "cannot write a journal in " + path_ + ": " + made.reason()
                           : "cannot write the journal " + path_ + ": " + made.reason();
      return false;
    }
  }
  if (const Result<> written = journal_->Append(lines); !written) {
    failure_ = "cannot write the journal " + path_ + ": " + written.reason();
    EnterUnfinished();
    return false;
  }
  return true;
}

void RunJournal::Refused(const Text& from, const Text& to) {
  const Result<> written = journal_->Append(RefusedRecord(from, to));
  if (!written && !refusalFailed_) {
    refusalFailed_ = true;
    markFailures_.push_back("cannot mark a refused rename in the journal " + path_ + ": " + written.reason() +
                            " (undo finds the file at its old name)");
  }
}

void RunJournal::End(bool stopped) {
  if (!journal_) return;
  const Result<> written = journal_->Append(EndRecord(stopped));
  if (written) return;
  markFailures_.push_back("cannot end the journal " + path_ + ": " + written.reason() +
                          " (journals shows the run as unfinished; undo takes it back all the same)");
  EnterUnfinished();
}

void RunJournal::EnterUnfinished() {
  const Text index = IndexPath(system_);
  if (index.empty()) return;
  // A record more where it can be written: the failure that left the run
  // unfinished is the one the user is told of.
  if (Result<std::unique_ptr<JournalFile>> file = system_.AppendTo(index, false))
    (void)(*file)->Append(UnfinishedRecord(path_));
}

void RunJournal::Drop() {
  if (!journal_) return;
  journal_.reset();
  if (!system_.Files().RemoveName(path_)) return;
  if (const Text index = IndexPath(system_); !index.empty())
    if (Result<std::unique_ptr<JournalFile>> file = system_.AppendTo(index, false))
      (void)(*file)->Append(DroppedRecord({started_, path_}));
  path_.clear();
}

Result<> RunJournal::Create() {
  const Text started = system_.UtcNow();
  const Text head = kJournalHeader + RunRecord(started, paths_) + (into_.empty() ? Text() : IntoRecord(into_));
  auto make = [&](const Text& path) -> Result<> {
    Result<std::unique_ptr<JournalFile>> made = system_.CreateNewFile(path);
    if (!made) return Failure{made.reason()};
    // A journal that cannot be held is written all the same: only journals
    // would take the run going for a killed one.
    (void)(*made)->HoldForRun();
    // A journal without its run record is no journal: the file goes again.
    if (const Result<> written = (*made)->Append(head); !written) {
      made->reset();
      (void)system_.Files().RemoveName(path);
      return Failure{written.reason()};
    }
    journal_ = std::move(*made);
    path_ = path;
    started_ = started;
    EnterInIndex(started);
    return Done{};
  };
  if (!numbered_) return make(path_);
  // The default name takes the first number that no other run of the same
  // second holds: the folder's names are listed once, not asked one by one.
  const Text folder = path_;
  const std::vector<Text> names = system_.FileNamesIn(folder);
  const std::set<Text> taken(names.begin(), names.end());
  Text reason = "no free name";
  // Past the names listed, only a run made in the meantime takes a number.
  const int last = static_cast<int>(taken.size()) + 100;
  for (int number = 1; number <= last; ++number) {
    const Text name = system_.JournalNameNow(number);
    const Text path = folder + system_.Rules().separator + name;
    if (taken.contains(name) || system_.PathExists(path)) continue;
    const Result<> made = make(path);
    if (made) return Done{};
    reason = made.reason();
    if (!system_.PathExists(path)) break;  // not a name taken in the meantime
  }
  return Failure{reason};
}

void RunJournal::EnterInIndex(const Text& started) {
  const Text index = IndexPath(system_);
  if (index.empty()) {
    indexFailure_ = "no state folder";
    return;
  }
  Result<std::unique_ptr<JournalFile>> file = system_.AppendTo(index, true);
  const Result<> written = file ? (*file)->Append(IndexRecord({started, path_})) : Failure{file.reason()};
  if (!written) indexFailure_ = index + ": " + written.reason();
}

Text IndexPath(System& system) {
  const Text folder = system.StateFolder();
  return folder.empty() ? Text() : folder + system.Rules().separator + "index";
}
