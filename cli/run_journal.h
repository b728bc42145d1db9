#pragma once
// The journal of an apply run, made with its first rename, so that a run
// that renames nothing leaves none.
#include <memory>

#include "cli/system.h"

class RunJournal {
 public:
  // numbered: path is the folder, in which the journal gets a name after the
  // date and time; otherwise the journal's own path.
  RunJournal(System& system, Text path, bool numbered)
      : system_(system), path_(std::move(path)), numbered_(numbered) {}

  // Writes the rename lines of a batch with one flush to disk; false, with
  // failure() set, when they did not all reach it.
  bool Announce(const Text& lines);
  // Unwritten, the refusal only makes undo report this name as gone.
  void Refused(const Text& from, const Text& to);
  // Marks the run as ended by itself: undo then knows that every rename
  // line was carried out.
  void End();

  const Text& failure() const { return failure_; }
  bool written() const { return journal_ != nullptr; }
  const Text& path() const { return path_; }

 private:
  Result<> Create();

  System& system_;
  Text path_;  // numbered: the folder until the file is made
  bool numbered_;
  std::unique_ptr<JournalFile> journal_;
  Text failure_;
};
