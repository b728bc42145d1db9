#pragma once
// A journal's text read as lirenno-cli reads its file, a piece at a time:
// for the tests that look at what a journal says.
#include <algorithm>
#include <vector>

#include "cli/journal/block_lines.h"
#include "cli/journal/journal.h"
#include "tests/support/text_pieces.h"

// The journal of a text, which fails no read: a test fails where it is no
// journal.
inline ParsedJournal ParseJournalText(const Text& text) {
  TextPieces file(text);
  Result<ParsedJournal> parsed = ParseJournal(file);
  if (!parsed) {
    ADD_FAILURE() << parsed.reason();
    return ParsedJournal{};
  }
  return std::move(*parsed);
}

// Why the text is no journal; empty where it is one.
inline Text JournalTextRefused(const Text& text) {
  TextPieces file(text);
  return ParseJournal(file).reason();
}

// Every rename of the journal's text, read again as undo reads it.
inline std::vector<JournalRename> RenamesIn(const Text& text) {
  TextPieces file(text);
  LinesAgain lines(file);
  const ParsedJournal journal = ParseJournalText(text);
  std::vector<JournalRename> renames;
  for (const RenameLine& rename : journal.renames) {
    const Result<JournalRename> read = ReadRename(lines, journal.version, rename);
    renames.push_back(read ? *read : JournalRename{});
  }
  return renames;
}
