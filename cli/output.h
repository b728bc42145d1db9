#pragma once
// What lirenno-cli prints: one line or JSON object per file, a summary, the
// progress bar. Texts are UTF-8 file names; nothing here touches the system.
#include <cstdint>

#include "rename/engine.h"

enum class Mode { plan, apply };

struct FileReport {
  Text old;
  EntryResult result;
  Text readError;  // not empty: the file could not be read at all
};

// "rename OLD -> NEW", "keep OLD", "skip OLD: no title" ...; apply adds the
// outcome of a rename.
Text ReportLine(Mode mode, const FileReport& report);
Text ReportJson(Mode mode, const FileReport& report);

struct Summary {
  int files = 0;
  int renamed = 0;  // plan: to be renamed
  int kept = 0;
  int skipped = 0;
  int refused = 0;
  bool interrupted = false;
};

void Count(Summary& summary, const FileReport& report);
Text SummaryLine(Mode mode, const Summary& summary);
// journal: where apply wrote it; empty for none.
Text SummaryJson(Mode mode, const Summary& summary, const Text& journal);

// One taken-back rename of undo: the file's name in the journal after
// (from) and before (to) the run.
struct UndoReport {
  Text from;
  Text to;
  bool done = false;  // the file is at its old name now
  Text reason;        // done: why no rename was needed; else why it failed
};
Text UndoLine(const UndoReport& report);
Text UndoJson(const UndoReport& report);
Text UndoSummaryLine(int done, int failed);
Text UndoSummaryJson(int done, int failed);

// A JSON string literal of text. Bytes that are not UTF-8 (a Linux name may
// hold any) become U+FFFD: JSON cannot carry them.
Text JsonString(const Text& text);

// "[#####.....]  50/100" for a bar of width cells.
Text ProgressBar(std::int64_t done, std::int64_t total, int width);
