// The journal's records and their lines: what a journal says of its run
// whatever was cut off or changed, in every version.
#include "cli/journal/journal.h"

#include <random>
#include <unordered_map>

#include <gtest/gtest.h>

#include "cli/journal/open_renames.h"
#include "cli/journal/record_lines.h"
#include "cli/journal/run_journal.h"
#include "tests/support/memory_system.h"
#include "tests/support/journal_text.h"

namespace {

// The two kinds of identity the tests need: kA is known by an inode and has a birth time. kB has
// its own size and modification time repeated as its identity, and no birth time.
const FileStamp kA{{FileIdentity::Kind::inode, 2049, 7}, 4096, 1766570400123456789, 2049, 1766570000000000001};
const FileStamp kB{{FileIdentity::Kind::sizeAndTime, 4096, 1766570400123456789}, 4096, 1766570400123456789, 2049, {}};

// The name holds what a record line cannot carry raw: the tab that parts fields, line ends, the
// escape sign itself, control bytes and a byte that is not UTF-8.
TEST(CliRecordLines, NamesSurviveAndEveryChangeOrCutIsSeen) {
  const Text odd = "/m/100% \t\r\nx\x01\x7F\xFF.mp3";
  const Text line = RecordLine({"rename", EscapedName(odd), EscapedName("C:\\M\\y.mp3"), "i:1:2"});
  // RecordFields takes a line without its line end, so the last byte is dropped here, and the
  // loops below stop before it too.
  const std::optional<std::vector<Text>> fields = RecordFields(line.substr(0, line.size() - 1));
  ASSERT_TRUE(fields);
  EXPECT_EQ(UnescapedName((*fields)[1]), odd);
  EXPECT_EQ(UnescapedName((*fields)[2]), "C:\\M\\y.mp3");
  // Cut at any length, or with any byte changed, a line does not check.
  for (std::size_t cut = 0; cut + 1 < line.size(); ++cut) EXPECT_FALSE(RecordFields(line.substr(0, cut))) << cut;
  for (std::size_t at = 0; at + 1 < line.size(); ++at) {
    Text changed = line.substr(0, line.size() - 1);
    // Flipping one bit gives a byte that always differs from the old one. It reaches the length,
    // the checksum and the colons as well as the fields; a checksum digit 'a' becomes 'A', and
    // that must not check either.
    changed[at] ^= 0x20;
    EXPECT_FALSE(RecordFields(changed)) << at;
  }
  // The standard check value of CRC-32. Lines already on disk check only as long as this sum stays
  // the same.
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  // An escape with one digit, an escape whose digits are not hexadecimal, and an empty name: each
  // gives no name at all instead of a part of one.
  for (const char* bad : {"/a%2", "/a%zz", ""}) EXPECT_EQ(UnescapedName(bad), std::nullopt) << bad;
}

TEST(CliJournal, IdentitiesSurviveTheirText) {
  for (const FileStamp& stamp : {kA, kB}) {
    EXPECT_EQ(IdentityFromText(IdentityText(stamp.identity)), stamp.identity);
    // The facts take three fields. kB has no birth time, so its round trip shows that a missing
    // one comes back as missing and not as zero.
    const std::vector<Text> facts = FactsFields(FactsOf(stamp));
    EXPECT_EQ(FactsFromFields(facts[0], facts[1], facts[2]), FactsOf(stamp));
  }
  // In turn: nothing, the sign for no identity, a number too few, an unknown kind, a number too
  // many, a negative number and an empty one.
  for (const char* bad : {"", "-", "i:1", "x:1:2", "i:1:2:3", "i:-1:2", "s:1:"})
    EXPECT_EQ(IdentityFromText(bad), std::nullopt) << bad;
  EXPECT_EQ(FactsFromFields("1", "", "-"), std::nullopt);
  EXPECT_EQ(FactsFromFields("1", "2", "x"), std::nullopt);
}

// Where both birth times are known they decide; where one is missing, size and time must both
// agree; where no facts were recorded, the identity stands alone. A wrong "same" here would let an
// undo take another file for the one it renamed.
TEST(CliJournal, AFileIsTheOneRecordedOnlyWhereANewcomerCannotLookTheSame) {
  const FileFacts facts = FactsOf(kA);
  FileStamp retagged = kA;
  // Retagging changes size and time but neither the inode nor the birth time: 4096 bytes become
  // 4196 and kA's birth time stays.
  retagged.size += 100;
  retagged.modified += 5;
  FileStamp newcomer = kA;
  // Differs from kA in nothing but the birth time, and by one only, so no other field can give the
  // newcomer away.
  newcomer.born = *kA.born + 1;
  FileStamp unborn = kA;  // where the system says no birth time
  unborn.born.reset();
  FileStamp retaggedUnborn = retagged;
  retaggedUnborn.born.reset();
  FileStamp otherInode = kA;
  otherInode.identity.second = 8;
  FileStamp sizeAndTime = kB;
  // With the facts {1, 2, 4} of its case, size, time and birth time all disagree; the answer is
  // still "same", because for this kind of identity the facts are not asked.
  sizeAndTime.born = 3;
  // now is the file as it is found, identity and facts are what the journal recorded of it. Facts
  // that are nullopt stand for a journal that kept none.
  const struct {
    const char* what;
    FileStamp now;
    FileIdentity identity;
    std::optional<FileFacts> facts;
    bool same;
  } cases[] = {
      {"the same file", kA, kA.identity, facts, true},
      {"retagged in place: its birth time is its own", retagged, kA.identity, facts, true},
      {"a newcomer given the freed inode", newcomer, kA.identity, facts, false},
      {"another inode", otherInode, kA.identity, facts, false},
      {"no birth time now: size and time agree", unborn, kA.identity, facts, true},
      {"no birth time now: size and time differ", retaggedUnborn, kA.identity, facts, false},
      {"no birth time then", retagged, kA.identity, FileFacts{kA.size, kA.modified, {}}, false},
      {"a journal of version 2: the numbers alone", newcomer, kA.identity, std::nullopt, true},
      {"size and time as identity decide alone", sizeAndTime, kB.identity, FileFacts{1, 2, 4}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRecordedFile(c.now, c.identity, c.facts), c.same) << c.what;
}

// Joins the records just as they are given and adds no line ends. A test can therefore pass a cut
// record, which leaves its line open, and "\n" as a record of its own to close it.
Text Journal(const std::vector<Text>& records) {
  Text text = Text(kJournalHeader) + RunRecord("2026-12-24T10:00:00.000Z", {"/m", "/n/x.mp3"});
  for (const Text& record : records) text += record;
  return text;
}

TEST(CliJournal, WhatBecameOfEachRename) {
  const Text text = Journal({RenameRecord("/m/a.mp3", "/m/b.mp3", kA), RenameRecord("/m/c.mp3", "/m/d.mp3", kB),
                             RefusedRecord("/m/c.mp3", "/m/d.mp3"), RenameRecord("/m/e.mp3", "/m/f.mp3", kA),
                             SettledRecord("/m/e.mp3", "/m/f.mp3", Settled::undone),
                             RenameRecord("/m/g.mp3", "/m/h.mp3", std::nullopt)});
  const ParsedJournal journal = ParseJournalText(text);
  // An empty reason means that the text was taken as a journal.
  ASSERT_EQ(JournalTextRefused(text), "");
  EXPECT_EQ(journal.version, 3);
  EXPECT_EQ(journal.started, "2026-12-24T10:00:00.000Z");
  EXPECT_EQ(journal.paths, (std::vector<Text>{"/m", "/n/x.mp3"}));
  // Six records but four renames: the refused and the settled record are marks, which change the
  // state of an earlier rename and add none.
  ASSERT_EQ(journal.renames.size(), 4u);
  // The parsed journal keeps each rename's place and state; the names, identity and facts come
  // from reading its line again. The state is therefore checked on both below.
  const std::vector<JournalRename> renames = RenamesIn(text);
  using State = JournalRename::State;
  const struct {
    Text from;
    std::optional<FileStamp> stamp;
    State state;
  } expected[] = {{"/m/a.mp3", kA, State::open},
                  {"/m/c.mp3", kB, State::refused},
                  {"/m/e.mp3", kA, State::settled},
                  {"/m/g.mp3", std::nullopt, State::open}};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::optional<FileStamp>& stamp = expected[i].stamp;
    EXPECT_EQ(renames[i].from, expected[i].from);
    EXPECT_EQ(renames[i].identity, stamp ? std::optional(stamp->identity) : std::nullopt) << i;
    EXPECT_EQ(renames[i].facts, stamp ? std::optional(FactsOf(*stamp)) : std::nullopt) << i;
    EXPECT_EQ(renames[i].state, expected[i].state) << i;
    EXPECT_EQ(journal.renames[i].state, expected[i].state) << i;
  }
}

TEST(CliJournal, ACutOrDamagedLineIsNotWrittenAndNothingIsJoinedToIt) {
  const Text rename = RenameRecord("/m/a.mp3", "/m/b.mp3", kA);
  const Text second = RenameRecord("/m/c.mp3", "/m/d.mp3", kA);
  // Half a record, without a line end, so whatever is appended next would run on in the same line.
  const Text cut = second.substr(0, second.size() / 2);
  // damaged counts the lines that do not check. A line that checks but holds an unknown record, or
  // a mark without its rename, is passed over and not counted. The "9" put before a record changes
  // its length field, which loses that line alone and leaves the renames on both sides.
  const struct {
    const char* what;
    Text text;
    std::size_t renames;
    int damaged;
  } cases[] = {
      {"cut last line", Journal({rename, cut}), 1, 1},
      // An undo appends after a line end of its own: its records check.
      {"cut line ended by an undo", Journal({rename, cut, "\n", UndoRecord("t"), UndoEndRecord("t", 1)}), 1, 1},
      {"changed line in the middle", Journal({rename, "9" + second, RenameRecord("/m/e.mp3", "/m/f.mp3", kA)}), 2,
       1},
      {"a record of a later version", Journal({rename, RecordLine({"mkdir", "/m/new"})}), 1, 0},
      {"a mark of a lost rename", Journal({rename, SettledRecord("/m/x.mp3", "/m/y.mp3", Settled::moved)}), 1, 0},
  };
  for (const auto& c : cases) {
    const ParsedJournal journal = ParseJournalText(c.text);
    EXPECT_EQ(JournalTextRefused(c.text), "") << c.what;
    EXPECT_EQ(journal.renames.size(), c.renames) << c.what;
    EXPECT_EQ(journal.damaged, c.damaged) << c.what;
  }
  // The undo's own "\n" closes the cut line, so its end record is read and its count of 1 arrives.
  // Without that line end the undo's first record would be lost with the cut one.
  EXPECT_EQ(ParseJournalText(Journal({rename, cut, "\n", UndoRecord("t"), UndoEndRecord("t", 1)})).openAfterUndo, 1);
}

TEST(CliJournal, AJournalOfManyBlocksIsReadAsAWhole) {
  // Names of many lengths, so that lines span the edges of the blocks read;
  // some renames refused, an undo's marks from the last back, and the last
  // line cut off just where a block ends.
  using State = JournalRename::State;
  Text text = Journal({});
  std::vector<JournalRename> written;
  for (int i = 0; i < 3000; ++i) {
    const Text from = "/m/" + std::to_string(i) + Text(i % 97, 'x') + ".mp3";
    const Text to = "/m/" + std::to_string(i) + ".mp3";
    text += RenameRecord(from, to, i % 2 ? kA : kB);
    // Kept beside the text as what the reading must give back; the states are changed here in step
    // with each mark written.
    written.push_back({from, to, (i % 2 ? kA : kB).identity, FactsOf(i % 2 ? kA : kB), false, State::open});
    if (i % 10 == 3) {
      text += RefusedRecord(from, to);
      written.back().state = State::refused;
    }
  }
  text += UndoRecord("t");
  // Only renames still open get a mark: number 0 is settled, while number 3, also divisible by
  // three, was refused above and stays so.
  for (std::size_t i = written.size(); i-- > 0;)
    if (i % 3 == 0 && written[i].state == State::open) {
      text += SettledRecord(written[i].from, written[i].to, Settled::undone);
      written[i].state = State::settled;
    }
  const std::size_t header = Text(kJournalHeader).size();
  // The next block edge after the text, counted from the end of the head. With a block of 100, a
  // head of 30 and a text of 1255 bytes it would be 30 + (1225 / 100 + 1) * 100 = 1330, and 75
  // bytes of the record are kept.
  const std::size_t edge = header + ((text.size() - header) / kLineBlock + 1) * kLineBlock;
  // The name alone is as long as a block and the edge is at most a block away, so the cut always
  // falls inside this record and never after its end.
  text += RenameRecord("/m/" + Text(kLineBlock, 'y') + ".mp3", "/m/y.mp3", kA).substr(0, edge - text.size());
  // Guards the test itself: were blocks made much larger, the text would fit in a few and its
  // lines would hardly cross an edge.
  ASSERT_GT(text.size(), 4 * kLineBlock);
  const ParsedJournal journal = ParseJournalText(text);
  EXPECT_EQ(journal.damaged, 1);
  // The undo begun above has marks but no end record.
  EXPECT_TRUE(journal.undoCut);
  ASSERT_EQ(journal.renames.size(), written.size());
  const std::vector<JournalRename> renames = RenamesIn(text);
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(renames[i].from, written[i].from) << i;
    EXPECT_EQ(renames[i].to, written[i].to) << i;
    EXPECT_EQ(renames[i].identity, written[i].identity) << i;
    EXPECT_EQ(renames[i].facts, written[i].facts) << i;
    EXPECT_EQ(journal.renames[i].state, written[i].state) << i;
  }
}

TEST(CliJournal, AMarkAnswersItsOwnPairWhenAnotherPairHasItsKey) {
  // Two pairs of one key, found by trying names of random bytes.
  std::mt19937_64 random(20261224);
  // The first name tried for each key. Keys have 32 bits, so if they spread evenly a million names
  // hold about 10^12 / 2 / 2^32, or some 116, pairs with a shared key, and the search ends long
  // before its limit.
  std::unordered_map<std::uint32_t, Text> tried;
  Text first, second;
  for (int i = 0; second.empty() && i < 1000000; ++i) {
    const Text to = "/m/" + std::to_string(random()) + ".mp3";
    // emplace adds nothing when the key is there already, and then at points to the earlier name
    // that shares it.
    if (const auto [at, added] = tried.emplace(KeyOfPair("/m/a.mp3", to), to); !added) {
      first = at->second;
      second = to;
    }
  }
  ASSERT_FALSE(second.empty());
  // The latest rename of the key is the other pair's: not the one refused.
  const ParsedJournal journal =
      ParseJournalText(Journal({RenameRecord("/m/a.mp3", first, kA), RenameRecord("/m/a.mp3", second, kA),
                                RefusedRecord("/m/a.mp3", first), SettledRecord("/m/a.mp3", first, Settled::undone)}));
  ASSERT_EQ(journal.renames.size(), 2u);
  // The refusal closes the first rename, so the settled mark after it finds no open rename of its
  // own pair. It must neither overwrite this state nor fall to the other pair's rename.
  EXPECT_EQ(journal.renames[0].state, JournalRename::State::refused);
  EXPECT_EQ(journal.renames[1].state, JournalRename::State::open);
}

TEST(CliJournal, TheStateOfARun) {
  const Text rename = RenameRecord("/m/a.mp3", "/m/b.mp3", kA);
  const Text settled = SettledRecord("/m/a.mp3", "/m/b.mp3", Settled::undone);
  // The count in an undo's end record tells "undone" (0) from "partly-undone" (1).
  const struct {
    Text text;
    const char* state;
    bool nothingLeft;  // undo --last passes it over
  } cases[] = {
      {Journal({rename}), "killed", false},
      // A write that failed cut its line: the end never came.
      {Journal({rename, EndRecord(false).substr(0, 6)}), "unfinished", false},
      {Journal({rename, EndRecord(false).substr(0, 6), "\n", UndoRecord("t")}), "unfinished", false},
      {Journal({rename, EndRecord(true)}), "stopped", false},
      {Journal({rename, EndRecord(false)}), "ended", false},
      // An undo stopped before its end leaves the run as it was.
      {Journal({rename, EndRecord(false), UndoRecord("t")}), "ended", false},
      {Journal({rename, EndRecord(false), UndoRecord("t"), settled, UndoEndRecord("t", 0)}), "undone", true},
      // Found again by undo --last until it is wholly undone.
      {Journal({rename, RenameRecord("/m/c.mp3", "/m/d.mp3", kA), EndRecord(false), UndoRecord("t"), settled,
                UndoEndRecord("t", 1)}),
       "partly-undone", false},
      // Of an older version, which kept a run whose every rename was refused.
      {Journal({rename, RefusedRecord("/m/a.mp3", "/m/b.mp3"), EndRecord(false)}), "ended", true},
  };
  for (const auto& c : cases) {
    const ParsedJournal journal = ParseJournalText(c.text);
    EXPECT_EQ(JournalState(journal), c.state) << c.text;
    // Asked apart from the state: the run whose one rename was refused is "ended" like any other,
    // yet has nothing to take back.
    EXPECT_EQ(NothingLeftToTakeBack(journal), c.nothingLeft) << c.text;
  }
}

TEST(CliJournal, JournalsOfTheSecondVersionAreReadWithTheIdentityTheyHold) {
  // The renames are put together by hand, since RenameRecord writes the third version's form. Here
  // a rename has one field after its names, the identity, or "-" for none.
  const Text v2 = Text(kJournalHeaderV2) + RunRecord("2026-12-24T10:00:00.000Z", {"/m"}) +
                  RecordLine({"rename", "/m/a.mp3", "/m/b.mp3", IdentityText(kA.identity)}) +
                  RecordLine({"rename", "/m/c.mp3", "/m/d.mp3", "-"}) + RefusedRecord("/m/c.mp3", "/m/d.mp3") +
                  EndRecord(false) + UndoRecord("t") + SettledRecord("/m/a.mp3", "/m/b.mp3", Settled::undone) +
                  UndoEndRecord("t", 0);
  const ParsedJournal journal = ParseJournalText(v2);
  ASSERT_EQ(JournalTextRefused(v2), "");
  EXPECT_EQ(journal.version, 2);
  const std::vector<JournalRename> renames = RenamesIn(v2);
  ASSERT_EQ(renames.size(), 2u);
  EXPECT_EQ(renames[0].identity, kA.identity);
  // Missing facts are kept as missing, so that IsRecordedFile goes by the identity alone for such
  // a rename.
  EXPECT_EQ(renames[0].facts, std::nullopt);
  EXPECT_EQ(renames[0].state, JournalRename::State::settled);
  EXPECT_EQ(renames[1].identity, std::nullopt);
  EXPECT_EQ(renames[1].state, JournalRename::State::refused);
  EXPECT_EQ(JournalState(journal), "undone");
  // A rename of the third version's form is none in the second's.
  EXPECT_EQ(ParseJournalText(Text(kJournalHeaderV2) + RenameRecord("/m/a.mp3", "/m/b.mp3", kA)).renames.size(), 0u);
}

TEST(CliJournal, JournalsOfTheFirstVersionAreRead) {
  // Lines of this version carry no length or checksum and there is no run record, so a line can be
  // judged only by its form.
  const Text v1 = Text(kJournalHeaderV1) + "rename\t/m/a.mp3\t/m/b.mp3\n" + "rename\t/m/c.mp3\t/m/d.mp3\n" +
                  "refused\t/m/c.mp3\t/m/d.mp3\n" + "rename\t/m/e%25.mp3\t/m/f.mp3\n" + "end\n";
  const ParsedJournal journal = ParseJournalText(v1);
  ASSERT_EQ(JournalTextRefused(v1), "");
  EXPECT_EQ(journal.version, 1);
  ASSERT_EQ(journal.renames.size(), 3u);
  const std::vector<JournalRename> renames = RenamesIn(v1);
  EXPECT_EQ(renames[2].from, "/m/e%.mp3");
  EXPECT_EQ(renames[1].state, JournalRename::State::refused);
  EXPECT_EQ(renames[0].identity, std::nullopt);
  EXPECT_EQ(JournalState(journal), "ended");
  // Cut while written: not written, also once an undo has ended the line.
  // (A line cut within its last name still looks whole once ended; undo
  // then finds no file of that cut name, and the file at its old name.)
  const Text cut = v1 + "rename\t/m/g.mp";
  // The last line has no line end, so it does not count as a rename.
  EXPECT_EQ(ParseJournalText(cut).renames.size(), 3u);
  const ParsedJournal undone =
      ParseJournalText(cut + "\n" + kUndoStartedV1 + UndoneLineV1("/m/a.mp3", "/m/b.mp3") + kUndoEndedV1);
  // Once ended, the cut line is a rename with one name only, which is no whole record.
  EXPECT_EQ(undone.damaged, 1);
  EXPECT_EQ(undone.renames[0].state, JournalRename::State::settled);
  // One rename is settled, one was refused and the third is still open, so the undo did not take
  // back everything.
  EXPECT_EQ(JournalState(undone), "partly-undone");
  EXPECT_EQ(JournalTextRefused("rename\t/a\t/b\n"), "not a lirenno-cli journal");
}

TEST(CliJournal, AJournalWithoutALineIsARunThatRenamedNothing) {
  // Nothing at all, and a head cut after nine bytes: what a run leaves when it is stopped before
  // its first line is whole.
  for (const Text& text : {Text(), Text(kJournalHeader).substr(0, 9)}) {
    const ParsedJournal journal = ParseJournalText(text);
    EXPECT_EQ(JournalTextRefused(text), "") << text;
    EXPECT_TRUE(journal.lineless) << text;
    EXPECT_TRUE(journal.renames.empty());
    EXPECT_EQ(JournalState(journal), "killed");
  }
  EXPECT_FALSE(ParseJournalText(kJournalHeader).lineless);
  // A whole head of an unknown version is refused, unlike a cut one: its records could mean
  // something else.
  EXPECT_EQ(JournalTextRefused("# lirenno-cli journal 9\n"), "not a lirenno-cli journal");
}

TEST(CliJournal, TheIndexGivesTheRunsNewestFirstByTheirUtcStart) {
  // Written in this order; the second run began earlier (a clock set back
  // does not reorder runs of one time zone, and local names play no part).
  const Text index = IndexRecord({"2026-12-24T10:00:00.000Z", "/s/a.journal"}) +
                     IndexRecord({"2026-12-24T09:00:00.000Z", "/s/b.journal"}) + "garbage\n" +
                     IndexRecord({"2026-12-24T11:00:00.000Z", "/s/c.journal"}) +
                     IndexRecord({"2026-12-24T11:00:00.000Z", "/s/d.journal"}) +
                     IndexRecord({"2026-12-24T12:00:00.000Z", "/s/e.journal"}).substr(0, 20);
  std::vector<Text> order;
  // The added "\n" ends the cut record of e, so that the unfinished record stands on a line of its
  // own and checks. It names its run by the journal's path and marks that run alone.
  for (const IndexedRun& run : ParseIndex(index + "\n" + UnfinishedRecord("/s/c.journal"))) {
    order.push_back(run.journal);
    EXPECT_EQ(run.unfinished, run.journal == "/s/c.journal") << run.journal;
  }
  // c and d began at the same time, and the one written later comes first. The garbage line and
  // the cut record of e give no run and do not stop the reading.
  EXPECT_EQ(order, (std::vector<Text>{"/s/d.journal", "/s/c.journal", "/s/a.journal", "/s/b.journal"}));
}

TEST(CliJournal, JournalNamesAfterTheirTime) {
  // The first run of a second has no number in its name; later ones have theirs appended.
  EXPECT_EQ(JournalName(2025, 3, 1, 14, 5, 9, 1), "2025-03-01_14-05-09.journal");
  EXPECT_EQ(JournalName(2025, 3, 1, 14, 5, 9, 12), "2025-03-01_14-05-09_12.journal");
}

TEST(CliRunJournal, AnyNumberOfRunsOfOneSecondGetNamesOfTheirOwn) {
  MemorySystem system;
  // The system's clock stands at one second for all the runs, so only the number can part their
  // names. Each journal object is gone before the next is made, and its name must still count as
  // taken.
  for (int run = 1; run <= 150; ++run) {
    RunJournal journal(system, "/state", true, {"/m"}, Text());
    ASSERT_TRUE(journal.Announce(RenameRecord("/m/a.mp3", "/m/b.mp3", std::nullopt))) << run << journal.failure();
    EXPECT_EQ(journal.path(), "/state/" + JournalName(2026, 12, 24, 10, 0, 0, run));
  }
}

}  // namespace
