// The platform-free parts of lirenno-cli: arguments, the lines it prints,
// JSON strings, the journal and the order of the files.
#include <map>
#include <string_view>

#include <gtest/gtest.h>

#include "cli/arguments.h"
#include "cli/journal.h"
#include "cli/output.h"
#include "cli/walk.h"

namespace {

// UTF-8 text from a u8 literal, whatever the execution character set.
Text U8(std::u8string_view s) { return Text(s.begin(), s.end()); }

// Options and paths may mix in any order here, and a value may follow its option as the next word
// or be joined to it by '='.
TEST(CliArguments, ValidCommandLines) {
  const ParsedArguments plan = ParseArguments({"plan", "--format", "%4 %1", "a", "--json", "b"});
  EXPECT_EQ(plan.error, "");
  EXPECT_EQ(plan.arguments.command, Command::plan);
  EXPECT_EQ(plan.arguments.format, "%4 %1");
  EXPECT_TRUE(plan.arguments.json);
  EXPECT_EQ(plan.arguments.paths, (std::vector<Text>{"a", "b"}));

  // The "--" ends the options, so the word after it is taken as a path even though it begins with
  // two dashes.
  const ParsedArguments apply = ParseArguments({"apply", "--journal=j.txt", "--quiet", "--", "--odd name"});
  EXPECT_EQ(apply.error, "");
  // No --format was given, so the default pattern is filled in.
  EXPECT_EQ(apply.arguments.format, "%2 - %1");
  EXPECT_EQ(apply.arguments.journal, "j.txt");
  EXPECT_TRUE(apply.arguments.quiet);
  EXPECT_EQ(apply.arguments.paths, (std::vector<Text>{"--odd name"}));

  // For undo the journal is either found through --last or named as a plain word. That word lands
  // in the same field that --journal fills for apply, not among the paths.
  EXPECT_TRUE(ParseArguments({"undo", "--last"}).arguments.last);
  EXPECT_EQ(ParseArguments({"undo", "x.journal"}).arguments.journal, "x.journal");
  // Help needs nothing else, for the tool and for each command.
  EXPECT_TRUE(ParseArguments({"--help"}).arguments.help);
  // An apply without a path is otherwise an error. Help must win over that check, so the error
  // stays empty.
  EXPECT_TRUE(ParseArguments({"apply", "-h"}).arguments.help);
  EXPECT_EQ(ParseArguments({"apply", "-h"}).error, "");
}

// The messages are compared word for word. Which options are known depends on the command:
// --journal is accepted by apply but refused by plan. An unknown option ahead of the command gets
// the message without "for this command", since no command has been read yet.
TEST(CliArguments, BadUsageIsNamed) {
  const struct {
    std::vector<Text> words;
    const char* error;
  } cases[] = {
      {{}, "no command given"},
      {{"rename", "x"}, "unknown command 'rename'"},
      {{"plan"}, "no PATH given"},
      {{"plan", "--frmat", "%1", "x"}, "unknown option '--frmat' for this command"},
      {{"plan", "--journal", "j", "x"}, "unknown option '--journal' for this command"},
      {{"plan", "x", "--format"}, "--format needs a value"},
      {{"plan", "--format=", "x"}, "the format is empty"},
      {{"plan", "--format", "%2 - %3", "x"}, "the format has no %1 (the title)"},
      {{"plan", "--format", "%2/%1", "x"}, "the format holds '/', which a file name cannot hold"},
      {{"apply", "--format", "%1?", "x"}, "the format holds '?', which a file name cannot hold"},
      {{"apply", "--format", "%1\t", "x"}, "the format holds a control character"},
      {{"apply", "--journal=", "x"}, "--journal needs a file name"},
      {{"undo"}, "undo takes either a JOURNAL or --last"},
      {{"undo", "--last", "j"}, "undo takes either a JOURNAL or --last"},
      {{"undo", "a", "b"}, "undo takes one journal"},
      {{"--json=1", "plan", "x"}, "unknown option '--json=1'"},
  };
  // The word count only helps to tell the rows apart when one fails; several rows share a count,
  // so the two error texts in the failure output do the rest.
  for (const auto& c : cases) EXPECT_EQ(ParseArguments(c.words).error, c.error) << c.words.size();
}

// The same outcome is worded by mode: a renamed entry reads "rename" in a plan, where it is still
// a proposal, and "renamed" once applied. A name or reason that is empty becomes null in JSON.
TEST(CliOutput, OneLinePerOutcome) {
  const struct {
    Mode mode;
    EntryResult result;
    // A read error that is not empty takes the place of the outcome's own reason: the noTitle row
    // that has one reports "cannot be read", not "no title".
    const char* readError;
    const char* line;
    // Null in the rows that check the text line alone.
    const char* json;
  } cases[] = {
      {Mode::plan, {EntryOutcome::renamed, "/m/A - T.mp3", ""}, "", "rename /m/x.mp3 -> /m/A - T.mp3",
       R"({"old":"/m/x.mp3","new":"/m/A - T.mp3","outcome":"rename","reason":null})"},
      {Mode::apply, {EntryOutcome::renamed, "/m/A - T.mp3", ""}, "", "rename /m/x.mp3 -> /m/A - T.mp3: renamed",
       R"({"old":"/m/x.mp3","new":"/m/A - T.mp3","outcome":"renamed","reason":null})"},
      {Mode::apply, {EntryOutcome::refused, "/m/A.mp3", "Operation not permitted"}, "",
       "rename /m/x.mp3 -> /m/A.mp3: refused: Operation not permitted",
       R"({"old":"/m/x.mp3","new":"/m/A.mp3","outcome":"refused","reason":"Operation not permitted"})"},
      {Mode::plan, {EntryOutcome::alreadyNamed, "/m/x.mp3", ""}, "", "keep /m/x.mp3",
       R"({"old":"/m/x.mp3","new":null,"outcome":"keep","reason":null})"},
      {Mode::apply, {EntryOutcome::noTitle, "", ""}, "", "skip /m/x.mp3: no title",
       R"({"old":"/m/x.mp3","new":null,"outcome":"skip","reason":"no title"})"},
      {Mode::apply, {EntryOutcome::noTitle, "", ""}, "not a regular file",
       "skip /m/x.mp3: cannot be read (not a regular file)",
       R"j({"old":"/m/x.mp3","new":null,"outcome":"skip","reason":"cannot be read (not a regular file)"})j"},
      {Mode::plan, {EntryOutcome::lostCharacters, "", ""}, "", "skip /m/x.mp3: cannot be named (lost characters)",
       nullptr},
      {Mode::plan, {EntryOutcome::tooLong, "", ""}, "", "skip /m/x.mp3: cannot be named (too long)", nullptr},
      {Mode::apply, {EntryOutcome::noFreeNumber, "", ""}, "", "skip /m/x.mp3: cannot be named (no free number)",
       nullptr},
  };
  for (const auto& c : cases) {
    // The old name is the same in each row, so the expected lines differ only through mode, result
    // and read error.
    const FileReport report{"/m/x.mp3", c.result, c.readError};
    EXPECT_EQ(ReportLine(c.mode, report), c.line);
    // A null pointer cannot be compared as a string, so those rows must be passed over here.
    if (c.json) {
      EXPECT_EQ(ReportJson(c.mode, report), c.json);
    }
  }
}

// Outcomes fall into four groups. noTitle and tooLong both count as skipped, so the six files
// split into 2 renamed, 1 kept, 2 skipped and 1 refused.
TEST(CliOutput, SummaryCountsEachOutcome) {
  Summary summary;
  for (EntryOutcome outcome : {EntryOutcome::renamed, EntryOutcome::renamed, EntryOutcome::alreadyNamed,
                               EntryOutcome::noTitle, EntryOutcome::tooLong, EntryOutcome::refused})
    Count(summary, FileReport{"x", {outcome, "", ""}, ""});
  // The plan's line has no part for refusals, but the total still includes the refused file: 2 + 1
  // + 2 make five of the 6.
  EXPECT_EQ(SummaryLine(Mode::plan, summary), "6 files: 2 to rename, 1 kept, 2 skipped");
  EXPECT_EQ(SummaryLine(Mode::apply, summary), "6 files: 2 renamed, 1 kept, 2 skipped, 1 refused");
  // Counting files does not set this flag; whoever runs the batch sets it on the summary before
  // printing.
  summary.interrupted = true;
  EXPECT_EQ(SummaryJson(Mode::apply, summary, "/s/j.journal"),
            R"({"summary":{"command":"apply","files":6,"renamed":2,"kept":1,"skipped":2,"refused":1,)"
            R"("interrupted":true,"journal":"/s/j.journal"}})");
  // An empty journal path is written as null, not as an empty string, and an empty summary still
  // lists each count as 0.
  EXPECT_EQ(SummaryJson(Mode::apply, Summary{}, ""),
            R"({"summary":{"command":"apply","files":0,"renamed":0,"kept":0,"skipped":0,"refused":0,)"
            R"("interrupted":false,"journal":null}})");
}

TEST(CliOutput, JsonStringsEscapeWhatJsonCannotHold) {
  const struct {
    Text text;
    const char* json;
  } cases[] = {
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"t\tn\nr\r", R"("t\tn\nr\r")"},
      {Text("\x01\x1F\x7F", 3), R"("\u0001\u001f\u007f")"},
      {U8(u8"Кино - Группа крови"), "\"\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE - \xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0 "
                                "\xD0\xBA\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB8\""},
      {"\xF0\x9F\x8E\xB5", "\"\xF0\x9F\x8E\xB5\""},
      // Not UTF-8: a lone continuation byte, a cut sequence, a Latin-1
      // byte, an encoded surrogate, an overlong slash.
      {"a\x80" "b", "\"a\xEF\xBF\xBD" "b\""},
      {"\xD0", "\"\xEF\xBF\xBD\""},
      {"\xE9t\xE9", "\"\xEF\xBF\xBDt\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

// The pair runs from the present name back to the earlier one, so "old" in the JSON is the name
// the undo starts from.
TEST(CliOutput, UndoLinesAndProgressBar) {
  EXPECT_EQ(UndoLine({"/m/B.mp3", "/m/a.mp3", true, ""}), "undo /m/B.mp3 -> /m/a.mp3: renamed back");
  EXPECT_EQ(UndoLine({"/m/B.mp3", "/m/a.mp3", false, "the new name is gone"}),
            "undo /m/B.mp3 -> /m/a.mp3: not taken back: the new name is gone");
  // Success with a reason means there was nothing left to move. The text then shows the reason in
  // place of "renamed back", and the JSON below says "kept".
  EXPECT_EQ(UndoLine({"/m/B.mp3", "/m/a.mp3", true, "already at the old name"}),
            "undo /m/B.mp3 -> /m/a.mp3: already at the old name");
  EXPECT_EQ(UndoJson({"/m/B.mp3", "/m/a.mp3", true, "already at the old name"}),
            R"({"old":"/m/B.mp3","new":"/m/a.mp3","outcome":"kept","reason":"already at the old name"})");
  EXPECT_EQ(UndoJson({"/m/B.mp3", "/m/a.mp3", false, "the old name is taken again"}),
            R"({"old":"/m/B.mp3","new":"/m/a.mp3","outcome":"refused","reason":"the old name is taken again"})");
  EXPECT_EQ(ProgressBar(0, 10, 4), "[....] 0/10");
  // Filled cells are done * width / total: 5 * 4 / 10 = 2.
  EXPECT_EQ(ProgressBar(5, 10, 4), "[##..] 5/10");
  EXPECT_EQ(ProgressBar(10, 10, 4), "[####] 10/10");
  // With a total of zero that division is impossible, so an empty job is shown as a full bar.
  EXPECT_EQ(ProgressBar(0, 0, 4), "[####] 0/0");
}

// Tabs separate the fields and a newline ends the line, so a name holding either must be escaped
// or it would break the journal apart. The percent sign is escaped too, because it introduces the
// escapes.
TEST(CliJournal, NamesSurviveTheJournal) {
  const Text odd = "/m/100% \t\r\nx\x01\x7F\xFF.mp3";
  const Text text = Text(kJournalHeader) + JournalLine(JournalMark::rename, odd, "/m/a - b.mp3") +
                    JournalLine(JournalMark::rename, "C:\\M\\x.mp3", "C:\\M\\y.mp3");
  // '%' becomes %25, tab %09, CR %0D, LF %0A, and 0x01 and 0x7F likewise. The space and the byte
  // 0xFF, which is not valid UTF-8, stay as they are.
  EXPECT_EQ(JournalLine(JournalMark::rename, odd, "t"), "rename\t/m/100%25 %09%0D%0Ax%01%7F\xFF.mp3\tt\n");
  const ParsedJournal journal = ParseJournal(text);
  // Both asserts stop the test here, because indexing renames after a failed parse would read past
  // its end.
  ASSERT_EQ(journal.error, "");
  ASSERT_EQ(journal.renames.size(), 2u);
  EXPECT_EQ(journal.renames[0].from, odd);
  EXPECT_EQ(journal.renames[0].to, "/m/a - b.mp3");
  EXPECT_EQ(journal.renames[1].from, "C:\\M\\x.mp3");
}

// A refused or undone line cancels the rename above it that has the same two names. Of the four
// complete renames, /c is refused and /e undone, which leaves /a and /g in their written order.
// The last line has no newline, so it is dropped silently, whereas a malformed line that is
// complete makes the whole journal an error.
TEST(CliJournal, RefusedAndUndoneRenamesAreLeftOut) {
  const Text text = Text(kJournalHeader) + JournalLine(JournalMark::rename, "/a", "/b") +
                    JournalLine(JournalMark::rename, "/c", "/d") + JournalLine(JournalMark::refused, "/c", "/d") +
                    JournalLine(JournalMark::rename, "/e", "/f") + JournalLine(JournalMark::undone, "/e", "/f") +
                    JournalLine(JournalMark::rename, "/g", "/h") +
                    // Cut off while it was written: that rename never happened.
                    "rename\t/i\t/";
  const ParsedJournal journal = ParseJournal(text);
  ASSERT_EQ(journal.error, "");
  ASSERT_EQ(journal.renames.size(), 2u);
  EXPECT_EQ(journal.renames[0].from, "/a");
  EXPECT_EQ(journal.renames[1].from, "/g");
  EXPECT_FALSE(journal.ended);
}

TEST(CliJournal, OnlyARunThatEndedMadeAllItsRenames) {
  const Text rename = JournalLine(JournalMark::rename, "/a", "/b");
  const Text header = kJournalHeader;
  EXPECT_TRUE(ParseJournal(header + rename + kJournalEnd).ended);
  // An undone line after the end mark does not take the mark back: the run did finish, whatever
  // was undone later.
  EXPECT_TRUE(ParseJournal(header + rename + kJournalEnd + JournalLine(JournalMark::undone, "/a", "/b")).ended);
  // A refusal in the middle of a batch: the batch's later renames may be unmade.
  EXPECT_FALSE(ParseJournal(header + rename + rename + JournalLine(JournalMark::refused, "/a", "/b")).ended);
  EXPECT_FALSE(ParseJournal(header + rename + rename).ended);
  // The end mark is a line of its own kind and adds no entry to the renames.
  EXPECT_EQ(ParseJournal(header + rename + kJournalEnd).renames.size(), 1u);
}

// An undo brackets its work with a start and an end mark. It counts as cut off when the last start
// has no end after it, so a finished undo followed by a new start is cut again.
TEST(CliJournal, AnUndoThatWasCutOffIsKnown) {
  const Text rename = JournalLine(JournalMark::rename, "/a", "/b");
  const Text start = Text(kJournalHeader) + rename + kJournalEnd;
  const ParsedJournal cut = ParseJournal(start + kJournalUndoStarted);
  EXPECT_TRUE(cut.undoCut);
  EXPECT_TRUE(cut.ended);
  // The rename is still listed, since no undone line answers it.
  EXPECT_EQ(cut.renames.size(), 1u);
  EXPECT_FALSE(ParseJournal(start).undoCut);
  EXPECT_FALSE(ParseJournal(start + kJournalUndoStarted + kJournalUndoEnded).undoCut);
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
    // Even the good renames ahead of the bad line are withheld, so a caller cannot act on part of
    // a damaged journal.
    EXPECT_TRUE(journal.renames.empty()) << c.text;
  }
}

// The first journal of a second carries no number; later ones add it after an underscore.
TEST(CliJournal, NewestJournalByStampAndNumber) {
  EXPECT_EQ(JournalName(2025, 3, 1, 14, 5, 9, 1), "2025-03-01_14-05-09.journal");
  EXPECT_EQ(JournalName(2025, 3, 1, 14, 5, 9, 12), "2025-03-01_14-05-09_12.journal");
  // The stamp decides first, then the number by value: 10 beats 2, although "_10" sorts before
  // "_2" as text. Names that do not fit the pattern to the end are ignored, so the 2099 entries do
  // not win.
  EXPECT_EQ(NewestJournal({"2025-03-01_14-05-09.journal", "2025-03-01_14-05-09_2.journal",
                           "2025-03-01_14-05-09_10.journal", "2024-12-31_23-59-59_3.journal", "notes.txt",
                           "2099-01-01_00-00-00.journal.bak", "2099-01-01_00-00-00_x.journal"}),
            "2025-03-01_14-05-09_10.journal");
  EXPECT_EQ(NewestJournal({".", "..", "x.journal"}), std::nullopt);
}

std::vector<Text> Paths(const FileList& list) {
  std::vector<Text> paths;
  for (std::size_t i = 0; i < list.size(); ++i) paths.push_back(list.Path(i));
  return paths;
}

// Adds the paths in the order given and returns them as ListOrder arranges them, so the expected
// lists show sorting and the dropping of copies together.
std::vector<Text> SortedPaths(const std::vector<Text>& paths) {
  FileList list;
  for (const Text& path : paths) AddFile(list, path, '/');
  return Paths(ListOrder(list));
}

// The first field of a listing identifies the folder itself, whatever path led there: /m/Sub/Up
// has the "1" of /m, and /m/Link the "2" of /m/Sub. That is what ends the loop through Up. Endings
// match whole and without regard to case, so b.OGG is taken while e.mp3x and cover.jpg are not.
TEST(CliWalk, EachFolderOnceWhateverLeadsToIt) {
  // /m holds a.mp3, cover.jpg, Sub (b.OGG, c.flac) and a link back to /m;
  // /m/Link leads to Sub as well; /m/Locked cannot be read.
  const std::map<Text, FolderRead> folders = {
      {"/m", {FolderListing{"1", {"a.mp3", "cover.jpg", "d.opus"}, {"Sub", "Link", "Locked"}}, ""}},
      {"/m/Sub", {FolderListing{"2", {"b.OGG", "c.flac", "e.mp3x"}, {"Up"}}, ""}},
      {"/m/Sub/Up", {FolderListing{"1", {"a.mp3"}, {}}, ""}},
      {"/m/Link", {FolderListing{"2", {"b.OGG", "c.flac"}, {}}, ""}},
      {"/m/Locked", {std::nullopt, "Permission denied"}},
  };
  // at() throws for a folder that is not in the map, so a walk that strays to an unexpected path
  // fails the test.
  const ListFolder list = [&](const Text& folder) { return folders.at(folder); };
  // Both the visited set and the collected files are carried from one call to the next; a fresh
  // set for the second call would let Sub's files in again.
  std::set<Text> visited;
  Collected collected;
  CollectFolder("/m", '/', list, visited, collected);
  // Given once more, and a folder within it: nothing new.
  CollectFolder("/m/Sub", '/', list, visited, collected);
  EXPECT_EQ(Paths(ListOrder(collected.files)),
            (std::vector<Text>{"/m/a.mp3", "/m/d.opus", "/m/Sub/b.OGG", "/m/Sub/c.flac"}));
  // A folder that cannot be read is noted with its reason and the walk goes on.
  EXPECT_EQ(collected.problems, (std::vector<Text>{"/m/Locked: Permission denied"}));
}

TEST(CliWalk, ListOrderIgnoresCaseAndDropsExactCopies) {
  // Names that differ only in case stay separate files, and the tie is settled by their bytes,
  // capitals first: A.ogg before a.ogg. Only the repeated /m/b.mp3 is dropped.
  EXPECT_EQ(SortedPaths({"/m/b.mp3", "/m/Sub/c.MP3", "/m/A.ogg", "/m/b.mp3", "/m/B.mp3", "/m/a.ogg"}),
            (std::vector<Text>{"/m/A.ogg", "/m/a.ogg", "/m/B.mp3", "/m/b.mp3", "/m/Sub/c.MP3"}));
  // Case is ignored beyond ASCII too. By raw bytes the capital Я would sort before the small ж and
  // put apple ahead of beetle.
  const Text apple = U8(u8"/m/Яблоко.mp3"), beetle = U8(u8"/m/жук.mp3"), toad = U8(u8"/m/Жаба.mp3");
  EXPECT_EQ(SortedPaths({apple, beetle, toad}), (std::vector<Text>{toad, beetle, apple}));
  // By whole paths, not folder by folder: the files of a folder and of the
  // folders beside and below it interleave.
  EXPECT_EQ(SortedPaths({"/m/a/z.mp3", "/m/a b/x.mp3", "/m/a/sub/b.mp3", "/m/A/y.mp3", "/m/a/Y.mp3", "/m/a/z.mp3"}),
            (std::vector<Text>{"/m/a b/x.mp3", "/m/a/sub/b.mp3", "/m/A/y.mp3", "/m/a/Y.mp3", "/m/a/z.mp3"}));
  // Relative paths are sorted as they were given; '/' comes before the letters, so the absolute
  // path leads.
  EXPECT_EQ(SortedPaths({"b.mp3", "/m/a.mp3", "A.mp3"}), (std::vector<Text>{"/m/a.mp3", "A.mp3", "b.mp3"}));
}

}  // namespace
