#pragma once
// The journal of an apply run: a text file, one line per rename, written
// before the rename is made, so that undo finds every rename even of a run
// that was killed. A line that was cut off (the run died while writing it)
// announces a rename that was never made and counts for nothing.
//
//   # lirenno-cli journal 1
//   rename<TAB>OLD<TAB>NEW      written before the rename
//   refused<TAB>OLD<TAB>NEW     the rename above was not made after all
//   undone<TAB>OLD<TAB>NEW      undo took it back
//   end                         the run ended by itself
//   undo started                an undo began: it marks what it took back
//   undo ended                  in batches, after taking them back, and
//                               then says that it ended
//
// In names, '%', tab, line ends and the other control bytes are written as
// %XX (two hex digits): any name a system allows survives the journal.
#include <optional>
#include <vector>

#include "text/text.h"

enum class JournalMark { rename, refused, undone };

inline constexpr const char* kJournalHeader = "# lirenno-cli journal 1\n";
inline constexpr const char* kJournalEnd = "end\n";
inline constexpr const char* kJournalUndoStarted = "undo started\n";
inline constexpr const char* kJournalUndoEnded = "undo ended\n";

Text JournalLine(JournalMark mark, const Text& from, const Text& to);

struct JournalEntry {
  Text from;
  Text to;
};

struct ParsedJournal {
  // The renames that are made and not taken back, in the order made.
  std::vector<JournalEntry> renames;
  // The run ended by itself ("end"): every rename left was made. Without
  // it, the renames announced last may not have been: apply announces a
  // batch of renames before it makes them.
  bool ended = false;
  // An undo began and did not end (it was killed): the renames it took
  // back last may lack their marks.
  bool undoCut = false;
  Text error;  // not empty: not a journal, nothing may be done with it
};

ParsedJournal ParseJournal(const Text& text);

// "2025-03-01_14-05-09.journal", with "_2", "_3" ... for more journals of
// the same second.
Text JournalName(int year, int month, int day, int hour, int minute, int second, int number);

// The newest of the journal names given (other names are left out), or
// nothing.
std::optional<Text> NewestJournal(const std::vector<Text>& names);
