/*
 * Joins journal texts from JournalLine, the header and the marker constants, feeds them to
 * ParseJournal and checks what comes back: the renames still in force, whether the run ended,
 * whether an undo was cut off, and the error for text that is refused. A journal is the header
 * followed by one tab-separated line per record, so the order in which a test joins the pieces is
 * part of its input. The last test works on journal file names alone and picks the newest from a
 * list.
 */
#include "cli/journal.h"

#include <string_view>

#include <gtest/gtest.h>

namespace {

// UTF-8 text from a u8 literal, whatever the execution character set.
Text U8(std::u8string_view s) { return Text(s.begin(), s.end()); }

TEST(CliJournal, NamesSurviveTheJournal) {
  const Text odd = "/m/100% \t\r\nx\x01\x7F\xFF.mp3";
  const Text text = Text(kJournalHeader) + JournalLine(JournalMark::rename, odd, "/m/a - b.mp3") +
                    JournalLine(JournalMark::rename, "C:\\M\\x.mp3", "C:\\M\\y.mp3");
  // A tab separates fields and a newline ends a record, so both must be escaped inside a name, and
  // so must the percent sign that opens an escape: "100%" becomes "100%25". The byte FF is no
  // control character and stays as it is.
  EXPECT_EQ(JournalLine(JournalMark::rename, odd, "t"), "rename\t/m/100%25 %09%0D%0Ax%01%7F\xFF.mp3\tt\n");
  const ParsedJournal journal = ParseJournal(text);
  ASSERT_EQ(journal.error, "");
  ASSERT_EQ(journal.renames.size(), 2u);
  EXPECT_EQ(journal.renames[0].from, odd);
  EXPECT_EQ(journal.renames[0].to, "/m/a - b.mp3");
  EXPECT_EQ(journal.renames[1].from, "C:\\M\\x.mp3");
}

TEST(CliJournal, RefusedAndUndoneRenamesAreLeftOut) {
  const Text text = Text(kJournalHeader) + JournalLine(JournalMark::rename, "/a", "/b") +
                    JournalLine(JournalMark::rename, "/c", "/d") + JournalLine(JournalMark::refused, "/c", "/d") +
                    JournalLine(JournalMark::rename, "/e", "/f") + JournalLine(JournalMark::undone, "/e", "/f") +
                    JournalLine(JournalMark::rename, "/g", "/h") +
                    // Cut off while it was written: that rename never happened.
                    "rename\t/i\t/";
  const ParsedJournal journal = ParseJournal(text);
  ASSERT_EQ(journal.error, "");
  // Of the five rename lines, /c is struck out by its refused line, /e by its undone line and /i
  // by its missing newline, which is no error. /a and /g remain, in journal order.
  ASSERT_EQ(journal.renames.size(), 2u);
  EXPECT_EQ(journal.renames[0].from, "/a");
  EXPECT_EQ(journal.renames[1].from, "/g");
  EXPECT_FALSE(journal.ended);
}

TEST(CliJournal, OnlyARunThatEndedMadeAllItsRenames) {
  const Text rename = JournalLine(JournalMark::rename, "/a", "/b");
  const Text header = kJournalHeader;
  EXPECT_TRUE(ParseJournal(header + rename + kJournalEnd).ended);
  // Undone lines come after the end mark, so the mark need not be the last line.
  EXPECT_TRUE(ParseJournal(header + rename + kJournalEnd + JournalLine(JournalMark::undone, "/a", "/b")).ended);
  // A refusal in the middle of a batch: the batch's later renames may be unmade.
  EXPECT_FALSE(ParseJournal(header + rename + rename + JournalLine(JournalMark::refused, "/a", "/b")).ended);
  EXPECT_FALSE(ParseJournal(header + rename + rename).ended);
  EXPECT_EQ(ParseJournal(header + rename + kJournalEnd).renames.size(), 1u);
}

TEST(CliJournal, AnUndoThatWasCutOffIsKnown) {
  const Text rename = JournalLine(JournalMark::rename, "/a", "/b");
  const Text start = Text(kJournalHeader) + rename + kJournalEnd;
  const ParsedJournal cut = ParseJournal(start + kJournalUndoStarted);
  EXPECT_TRUE(cut.undoCut);
  EXPECT_TRUE(cut.ended);
  EXPECT_EQ(cut.renames.size(), 1u);
  EXPECT_FALSE(ParseJournal(start).undoCut);
  EXPECT_FALSE(ParseJournal(start + kJournalUndoStarted + kJournalUndoEnded).undoCut);
  // An undo that finished earlier in the text must not hide a later one that was cut off.
  EXPECT_TRUE(ParseJournal(start + kJournalUndoStarted + kJournalUndoEnded + kJournalUndoStarted).undoCut);
}

TEST(CliJournal, WhatIsNoJournalIsRefusedWhole) {
  const Text header = kJournalHeader;
  const Text good = JournalLine(JournalMark::rename, "/a", "/b");
  const struct {
    Text text;
    const char* error;
  } cases[] = {
      {"", "not a lirenno-cli journal"},
      {"rename\t/a\t/b\n", "not a lirenno-cli journal"},
      {header + good + "move\t/a\t/b\n", "line 3 is not a journal line"},
      {header + "rename\t/a\n", "line 2 is not a journal line"},
      {header + "rename\t/a\t/b\t/c\n", "line 2 is not a journal line"},
      {header + "rename\t/a%2\t/b\n", "line 2 is not a journal line"},
      {header + "rename\t/a%zz\t/b\n", "line 2 is not a journal line"},
      {header + "rename\t\t/b\n", "line 2 is not a journal line"},
      {header + good + JournalLine(JournalMark::undone, "/x", "/y"), "line 3 answers no rename above it"},
  };
  for (const auto& c : cases) {
    const ParsedJournal journal = ParseJournal(c.text);
    EXPECT_EQ(journal.error, c.error) << c.text;
    // The good renames before a bad line are dropped too, so a caller never gets part of a refused
    // journal.
    EXPECT_TRUE(journal.renames.empty()) << c.text;
  }
}

TEST(CliJournal, NewestJournalByStampAndNumber) {
  EXPECT_EQ(JournalName(2025, 3, 1, 14, 5, 9, 1), "2025-03-01_14-05-09.journal");
  EXPECT_EQ(JournalName(2025, 3, 1, 14, 5, 9, 12), "2025-03-01_14-05-09_12.journal");
  // The stamp is compared first, then the number as a number: _10 beats _2, though it sorts before
  // it as text. The 2099 names would win if names with a wrong ending or a number that is none
  // were let in.
  EXPECT_EQ(NewestJournal({"2025-03-01_14-05-09.journal", "2025-03-01_14-05-09_2.journal",
                           "2025-03-01_14-05-09_10.journal", "2024-12-31_23-59-59_3.journal", "notes.txt",
                           "2099-01-01_00-00-00.journal.bak", "2099-01-01_00-00-00_x.journal"}),
            "2025-03-01_14-05-09_10.journal");
  EXPECT_EQ(NewestJournal({".", "..", "x.journal"}), std::nullopt);
}

}  // namespace
