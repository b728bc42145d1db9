#pragma once
// The run of `apply` over the listed files: batches of files are decided
// on a planned file system, their renames announced in the journal with one
// flush to disk, and then made. Each rename is on the disk before it is
// made, at one flush per batch, not per file (a flush costs more than all
// the rest of a file's work); while a batch's flush runs, the next batch is
// decided on a plan that holds the renames about to be made.
#include <cstddef>
#include <functional>

#include "cli/output.h"
#include "cli/run_journal.h"
#include "cli/walk.h"

// What the run is about to do.
enum class ApplyStep {
  decide,    // decide a file's target
  announce,  // write a batch's renames into the journal
  rename,    // make a file's rename
  refuse,    // mark an announced rename as not made
  end,       // mark the journal as ended by the run itself
};

// What the run does next: go on; stop as after Ctrl+C (only before deciding
// or renaming a file, where the run looks for a stop); or end at once, as
// a killed process would, leaving the journal and the files as they are.
enum class AtStep { go, stop, kill };

// Asked before every step; file is the index in the list of the file the
// step is about, or of the first file of the batch.
using StepSeam = std::function<AtStep(ApplyStep step, std::size_t file)>;

struct ApplyOutcome {
  Summary summary;
  bool killed = false;
};

// show is called for each file with what became of it, in list order.
ApplyOutcome ApplyRun(const FileList& list, const RenameSettings& settings, SystemFileSystem& files,
                      RunJournal& journal, const std::function<void(const FileReport&)>& show,
                      const StepSeam& seam);

// What the engine decided for an entry, with why it could not be read when
// it has no title.
FileReport Decide(FileSystem& files, SystemFileSystem& real, const Text& entry, const RenameSettings& settings);
