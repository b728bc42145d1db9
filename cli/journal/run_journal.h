#pragma once
// The journal of an apply run, made with its first rename, so that a run
// that renames nothing leaves none; the run is entered in the state
// folder's index as its journal is made, wherever that lies.
#include <memory>
#include <vector>

#include "cli/system/system.h"

class RunJournal {
 public:
  // numbered: path is the folder, in which the journal gets a name after the
  // date and time; otherwise the journal's own path. paths: what the run
  // works on, for the journal's first record.
  // into: where the run moves the files; empty: in their own folders.
  RunJournal(System& system, Text path, bool numbered, std::vector<Text> paths, Text into)
      : system_(system), path_(std::move(path)), numbered_(numbered), paths_(std::move(paths)), into_(std::move(into)) {}

  // Writes the rename records of a batch with one flush to disk; false, with
  // failure() set, when they did not all reach it.
  bool Announce(const Text& lines);
  // Unwritten, the refusal only makes undo find the file at its old name.
  void Refused(const Text& from, const Text& to);
  // Marks the run as ended, by itself or stopped: undo then knows that every
  // rename it announced was carried out or marked refused.
  void End(bool stopped);
  // The run renamed nothing after all: the journal goes again, and leaves
  // the index, so that no run of no renames is listed or taken back.
  void Drop();

  const Text& failure() const { return failure_; }
  // Why a refusal or the end could not be written, each said once; empty
  // when every one was. A run whose end was not written is entered in the
  // index as unfinished, where that can be written.
  const std::vector<Text>& markFailures() const { return markFailures_; }
  // Why the run could not be entered in the index; empty when it was.
  const Text& indexFailure() const { return indexFailure_; }
  bool written() const { return journal_ != nullptr; }
  const Text& path() const { return path_; }
  // The separator of the system's paths.
  char separator() const { return system_.Rules().separator; }

 private:
  Result<> Create();
  void EnterInIndex(const Text& started);
  void EnterUnfinished();

  System& system_;
  Text path_;  // numbered: the folder until the file is made
  bool numbered_;
  std::vector<Text> paths_;
  Text into_;
  Text started_;
  std::unique_ptr<JournalFile> journal_;
  Text failure_;
  Text indexFailure_;
  std::vector<Text> markFailures_;
  bool refusalFailed_ = false;
};

// Where the index of the runs lies in the state folder.
Text IndexPath(System& system);
