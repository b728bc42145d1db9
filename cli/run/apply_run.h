#pragma once
// The run of `apply` over a list of files: batches of files are decided on
// a planned file system, their renames announced in the journal with one
// flush to disk, and then made. Each rename is on the disk before it is
// made, at one flush per batch, not per file (a flush costs more than all
// the rest of a file's work); while a batch's flush runs, the next batch is
// decided on a plan that holds the renames about to be made.
#include <cstddef>
#include <functional>

#include "cli/run/at_step.h"
#include "cli/run/looked_ahead.h"
#include "cli/output/output.h"
#include "cli/journal/run_journal.h"
#include "cli/run/walk.h"

// What the run is about to do, or has just done.
enum class ApplyStep {
  decide,    // decide a file's target
  read,      // a file was decided: a stop during its read drops the decision
  announce,  // write a batch's renames into the journal
  rename,    // make a file's rename
  copy,      // onto another file system: copy the file and check the copy
  place,     // journal the whole copy's rename, and make it
  remove,    // remove the file, its copy in place
  refuse,    // mark an announced rename as not made
  end,       // mark the journal as ended
};

// Asked before every step (after a read); file is the index in the list of
// the file the step is about, or of the first file of the batch. A stop is
// looked for before deciding, after reading and before renaming a file.
using StepSeam = std::function<AtStep(ApplyStep step, std::size_t file)>;

// The report of the list's file i, decided on planned: what the engine
// decides for it, or what a saved plan says.
using DecideFile = std::function<FileReport(FileSystem& planned, std::size_t file)>;

struct ApplyOutcome {
  Summary summary;
  bool killed = false;
  Text halted;  // why the disk stopped the run (a copy it could not make), when it did
};

// show is called for each file with what became of it, in list order.
// lanes: the renames of a batch made at once, a folder's in its order (the
// seam is then asked from as many threads); separator: of the system's
// paths, for the folders of each rename.
ApplyOutcome ApplyRun(std::size_t files, const DecideFile& decide, SystemFileSystem& system, RunJournal& journal,
                      const std::function<void(const FileReport&)>& show, const StepSeam& seam,
                      std::size_t lanes = 1, char separator = '/');

// What was read of a listed file before its decision, on any thread: its
// tags (none: it could not be opened), its stamp, and why it could not be
// opened. A link or a pipe is not opened. seen: what the names its decision
// looks up were when read, and the target decided from them.
struct FileRead {
  std::optional<TagRead> tags;
  std::optional<FileStamp> stamp;
  ReadCheck check;
  LookedAhead seen;
  std::optional<AlbumFacts> album = {};  // where the run's formats need it
};
FileRead ReadFile(SystemFileSystem& real, const Text& entry, EntryKind kind, const RenameSettings& settings);

// What the engine decided for a listed file from what was read of it, with
// why it could not be read when it has no title, and the file's stamp and
// the folders its target needs when it is to be renamed. intoDevice: the
// file system of --into; a file on another one is moved by a copy.
FileReport DecideRead(FileSystem& files, const Text& entry, EntryKind kind, const FileRead& read,
                      const RenameSettings& settings, std::optional<std::uint64_t> intoDevice);

// The folders a rename from -> to needs made, the outermost first: those
// above the new name that do not exist, short of the file's own folder.
std::vector<Text> FoldersToMake(FileSystem& files, const Text& from, const Text& to, char separator);

// ReadFile and DecideRead in one.
FileReport Decide(FileSystem& files, SystemFileSystem& real, const Text& entry, EntryKind kind,
                  const RenameSettings& settings, std::optional<std::uint64_t> intoDevice);
