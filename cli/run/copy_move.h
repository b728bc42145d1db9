#pragma once
// A move onto another file system, made as mv makes it: the file is copied
// to a name of its own in the target folder and flushed to the disk, the
// copy checked against the file byte for byte, renamed into place, its
// folder flushed, and only then the file removed. The journal holds each step before it is made (a
// copy record, then the rename of the whole copy), so that a run killed at
// any point leaves one whole file with its journal line; undo brings it
// back the same way.
#include <functional>
#include <optional>

#include "cli/journal/run_journal.h"
#include "cli/system/system.h"

// The name of the copy until it is whole: hidden, beside the target, with
// its extension; the first that is free.
Text CopyName(FileSystem& files, const Text& target, char separator);
// Whether a name is one that CopyName gives.
bool IsCopyName(const Text& name);

// Whether the two files hold the same bytes.
bool SameBytes(FileSystem& files, const Text& a, const Text& b);

enum class CopyStep {
  copy,    // copy the file and check the copy
  place,   // journal the copy's rename and make it
  remove,  // remove the file, its copy in place
};

struct CopyOutcome {
  EntryResult result;
  // The disk failed the copy: the run goes no further.
  bool halt = false;
};

// The file from, as stamp says it was read, onto to through its copy
// (announced before as a copy record). ask is asked before every step;
// false: the run was killed there, and nothing more is done.
CopyOutcome CopyAcross(SystemFileSystem& files, RunJournal& journal, const Text& from, const Text& copy,
                       const Text& to, const FileStamp& stamp, char separator,
                       const std::function<bool(CopyStep)>& ask);

// Undo of a copy record: the file brought back to from from its copy,
// copied back where from is gone.
Result<> CopyBack(SystemFileSystem& files, const Text& copy, const Text& from, char separator);
