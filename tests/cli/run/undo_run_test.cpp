// Undo over a system in memory: each rename decided by the file's identity,
// what is settled marked once, and a tree given back whole after a run or
// an undo killed anywhere.
#include "cli/run/undo_run.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <tuple>

#include <gtest/gtest.h>

#include "cli/run/apply_run.h"
#include "cli/command/commands.h"
#include "tests/rename/engine_fixtures.h"
#include "tests/support/journal_text.h"
#include "tests/support/memory_system.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes B(const Text& text) { return Bytes(text.begin(), text.end()); }

std::optional<FileStamp> StampOf(MemorySystem& system, const Text& path) { return system.Files().Stamp(path); }

struct Undone {
  UndoOutcome outcome;
  std::vector<UndoReport> shown;
};

// lanes: the renames looked at at once; the seam is then asked from as many
// threads.
Undone RunUndo(MemorySystem& system, const Text& path, const UndoSeam& seam, std::size_t lanes = 1) {
  TextPieces file(system.journals()[path]);
  const Result<ParsedJournal> parsed = ParseJournal(file);
  EXPECT_TRUE(parsed) << parsed.reason();
  const ParsedJournal journal = parsed ? *parsed : ParsedJournal{};
  LinesAgain lines(file);
  Result<std::unique_ptr<JournalFile>> marks = system.AppendTo(path, false);
  Undone undone;
  const ListFolder list = [&system](const Text& folder) { return system.ReadFolder(folder); };
  undone.outcome = UndoRun(journal, lines, system.Files(), list, marks ? marks->get() : nullptr, "t", '/',
                           [&](const UndoReport& report) { undone.shown.push_back(report); }, seam, lanes);
  return undone;
}

AtStep Go(UndoStep, std::size_t) { return AtStep::go; }

TEST(UndoRun, EachRenameIsDecidedByTheFilesIdentity) {
  const struct {
    const char* what;
    // Sets the tree up after a rename /m/old.mp3 -> /m/new.mp3 of one file.
    std::function<void(MemorySystem&)> after;
    bool done;
    const char* reason;
    bool settled;
    const char* atOld;  // what /m/old.mp3 holds afterwards, "" for nothing
    const char* atNew;
  } cases[] = {
      {"made", [](MemorySystem&) {}, true, "", true, "song", ""},
      {"never made",
       [](MemorySystem& s) { (void)s.tree().Rename("/m/new.mp3", "/m/old.mp3"); }, true, "already at the old name",
       true, "song", ""},
      {"made halfway: a link, the old name not yet removed",
       [](MemorySystem& s) { s.tree().AddName("/m/new.mp3", "/m/old.mp3"); }, true,
       "made halfway: the new name removed", true, "song", ""},
      // Open: taken back once it is at its new name again.
      {"moved since", [](MemorySystem& s) { (void)s.tree().Rename("/m/new.mp3", "/m/elsewhere.mp3"); }, false,
       "moved since", false, "", ""},
      {"gone", [](MemorySystem& s) { s.tree().Remove("/m/new.mp3"); }, false, "gone", true, "", ""},
      {"retagged in place", [](MemorySystem& s) { s.tree().Rewrite("/m/new.mp3", B("retagged")); }, true, "", true,
       "retagged", ""},
      {"the new name holds another file",
       [](MemorySystem& s) {
         s.tree().Remove("/m/new.mp3");
         s.tree().AddFile("/m/new.mp3", B("another"));
       },
       false, "another file has that name now", true, "", "another"},
      {"a new file given the freed inode",
       [](MemorySystem& s) {
         const std::uint64_t inode = s.tree().Find("/m/new.mp3")->id;
         s.tree().Remove("/m/new.mp3");
         s.tree().AddFileWithId("/m/new.mp3", B("another"), inode);
       },
       false, "another file has that name now", true, "", "another"},
      {"a new file given the freed inode, where no birth time is kept",
       [](MemorySystem& s) {
         s.noBirthTimes = true;
         const std::uint64_t inode = s.tree().Find("/m/new.mp3")->id;
         s.tree().Remove("/m/new.mp3");
         s.tree().AddFileWithId("/m/new.mp3", B("another"), inode);
       },
       false, "another file has that name now", true, "", "another"},
      {"the old name taken again",
       [](MemorySystem& s) { s.tree().AddFile("/m/old.mp3", B("another")); }, false,
       "the old name is taken again", false, "another", "song"},
      {"refused by the system", [](MemorySystem& s) { s.tree().Refuse("/m/new.mp3"); }, false, "access denied",
       false, "", "song"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySystem system;
    system.tree().AddFolder("/m");
    system.tree().AddFile("/m/new.mp3", B("song"));
    system.journals()["/j"] = Text(kJournalHeader) + RenameRecord("/m/old.mp3", "/m/new.mp3", StampOf(system, "/m/new.mp3")) + EndRecord(false);
    c.after(system);
    const Undone undone = RunUndo(system, "/j", Go);
    ASSERT_EQ(undone.shown.size(), 1u);
    EXPECT_EQ(undone.shown[0].done, c.done);
    EXPECT_EQ(undone.shown[0].reason, c.reason);
    auto holds = [&](const Text& path) {
      const MemoryFileSystem::Entry* entry = system.tree().Find(path);
      return entry ? Text(entry->bytes.begin(), entry->bytes.end()) : Text();
    };
    EXPECT_EQ(holds("/m/old.mp3"), c.atOld);
    EXPECT_EQ(holds("/m/new.mp3"), c.atNew);
    // What is settled is not spoken of again; what stays open is tried again.
    const ParsedJournal marked = ParseJournalText(system.journals()["/j"]);
    EXPECT_EQ(JournalState(marked), c.settled ? "undone" : "partly-undone");
    const Undone again = RunUndo(system, "/j", Go);
    EXPECT_EQ(again.shown.size(), c.settled ? 0u : 1u);
  }
}

TEST(UndoRun, WithoutInodesARetaggedFileIsStillTakenBack) {
  // Size and time are all that a FAT drive keeps; a retag changes both.
  MemorySystem system;
  system.sizeAndTime = true;
  system.tree().AddFolder("/m");
  system.tree().AddFile("/m/new.mp3", B("song"));
  system.journals()["/j"] = Text(kJournalHeader) + RenameRecord("/m/old.mp3", "/m/new.mp3", StampOf(system, "/m/new.mp3"));
  system.tree().Rewrite("/m/new.mp3", B("song with a longer tag"));
  const Undone undone = RunUndo(system, "/j", Go);
  EXPECT_EQ(undone.outcome.summary.undone, 1);
  EXPECT_TRUE(system.tree().Exists("/m/old.mp3"));
}

TEST(UndoRun, OnlyRenamesARunCouldMakeAreTakenBack) {
  // Written by hand: a journal that would move a key into the music.
  MemorySystem system;
  system.tree().AddFolder("/m");
  system.tree().AddFolder("/home/u/.ssh");
  system.tree().AddFile("/home/u/.ssh/id_ed25519", B("key"));
  system.tree().AddFile("/m/notes.txt", B("notes"));
  const std::optional<FileStamp> key = StampOf(system, "/home/u/.ssh/id_ed25519");
  system.journals()["/j"] = Text(kJournalHeader) + RenameRecord("/m/x.mp3", "/home/u/.ssh/id_ed25519", key) +
                            RenameRecord("/m/y.mp3", "/m/notes.txt", StampOf(system, "/m/notes.txt")) +
                            RenameRecord("/m/z.mp3", "/home/u/.ssh/z.mp3", key);
  const Undone undone = RunUndo(system, "/j", Go);
  ASSERT_EQ(undone.shown.size(), 3u);
  EXPECT_EQ(undone.shown[0].reason, "not a rename a run could make: the names lie in different folders");
  EXPECT_EQ(undone.shown[1].reason, "not a rename a run could make: not the name of an audio file");
  EXPECT_EQ(undone.shown[2].reason, "not a rename a run could make: not the name of an audio file");
  EXPECT_EQ(undone.outcome.summary.notUndone, 3);
  EXPECT_TRUE(system.tree().Exists("/home/u/.ssh/id_ed25519"));
  EXPECT_TRUE(system.tree().Exists("/m/notes.txt"));
  EXPECT_EQ(system.tree().renames, 0);
  // A run that moves files below a folder of its own: no farther.
  system.journals()["/k"] = Text(kJournalHeader) + RunRecord("t", {"/m"}) + IntoRecord("/music") +
                            RenameRecord("/m/x.mp3", "/home/u/.ssh/id.mp3", key) +
                            RenameRecord("/home/u/y.mp3", "/music/y.mp3", key);
  const Undone into = RunUndo(system, "/k", Go);
  ASSERT_EQ(into.shown.size(), 2u);
  for (const UndoReport& report : into.shown)
    EXPECT_EQ(report.reason, "not a rename a run could make: the names lie outside the run's folders");
  EXPECT_EQ(system.tree().renames, 0);
}

// count files in folders of 100, a quarter of them untagged, and names that
// chain: a file takes the name that the file before it gives up.
struct Tree {
  MemorySystem system;
  std::map<Text, Text> original;  // each file's bytes: its path
};

std::unique_ptr<Tree> MakeTree(int count) {
  auto tree = std::make_unique<Tree>();
  const char* fixtures[] = {"song.mp3", "other.mp3", "kino.ogg", "untagged.mp3"};
  static const std::map<Text, Bytes> kBytes = [&] {
    std::map<Text, Bytes> bytes;
    for (const char* name : fixtures) bytes[name] = EngineFixture(name);
    return bytes;
  }();
  MemoryFileSystem& files = tree->system.tree();
  files.AddFolder("/m");
  for (int i = 0; i < count; ++i) {
    const Text folder = "/m/" + std::to_string(i / 100);
    if (!files.Exists(folder)) files.AddFolder(folder);
    const Text fixture = fixtures[i % 4];
    // The song of /m/x/Band - Song.mp3 is another one.
    const Text name = i % 100 == 0 ? Text("Band - Song.mp3") : std::to_string(i) + fixture.substr(fixture.find('.'));
    Bytes bytes = kBytes.at(i % 100 == 0 ? "other.mp3" : fixture);
    const Text payload = "file " + std::to_string(i);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    files.AddFile(folder + "/" + name, bytes);
    tree->original[Text(bytes.begin(), bytes.end())] = folder + "/" + name;
  }
  return tree;
}

std::map<Text, Text> Where(MemorySystem& system) {
  std::map<Text, Text> where;
  system.tree().ForEachEntry([&](const MemoryFileSystem::Entry& entry) {
    if (!entry.folder) where[Text(entry.bytes.begin(), entry.bytes.end())] = entry.name;
  });
  return where;
}

std::size_t ApplySteps(int files) {
  std::unique_ptr<Tree> tree = MakeTree(files);
  (void)RunCli({"apply", "--quiet", "--journal", "/j", "/m"}, tree->system);
  return ParseJournalText(tree->system.journals()["/j"]).renames.size();
}

// The property the journal exists for: a run killed at any step, and an
// undo killed at any step after it, leave a tree that a last undo gives
// back path for path and byte for byte, with no false failure.
TEST(UndoRun, AKilledRunAndAKilledUndoAreTakenBackWhole) {
  // LIRENNO_SEED=N runs the points of a seed printed before.
  const char* given = std::getenv("LIRENNO_SEED");
  const unsigned seed = given ? static_cast<unsigned>(std::stoul(given)) : std::random_device()();
  std::printf("crash-consistency seed %u\n", seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const int files = 2000;
  const std::size_t renames = ApplySteps(files);
  ASSERT_GT(renames, 1000u);
  for (int round = 0; round < 30; ++round) {
    std::unique_ptr<Tree> tree = MakeTree(files);
    MemorySystem& system = tree->system;
    // Killed at a step of the run: the steps are about twice the renames.
    // Every other round on lanes, the run's and the undos'.
    const std::size_t lanes = round % 2 == 0 ? 1 : 8;
    const std::size_t killAt = random() % (2 * renames + 16);
    std::atomic<std::size_t> steps = 0;
    const RenameSettings settings = SystemRenameSettings(system, "%2 - %1");
    Collected collected;
    std::set<Text> visited;
    CollectFolder("/m", '/', [&](const Text& f) { return system.ReadFolder(f); }, {}, visited, collected);
    const FileList list = ListOrder(std::move(collected.files));
    RunJournal journal(system, "/j", false, {"/m"}, Text());
    const ApplyOutcome applied = ApplyRun(
        list.size(),
        [&](FileSystem& planned, std::size_t i) {
          return Decide(planned, system.Files(), list.Path(i), list.files[i].kind, settings, std::nullopt);
        },
        system.Files(), journal, [](const FileReport&) {},
        [&](ApplyStep, std::size_t) { return steps++ == killAt ? AtStep::kill : AtStep::go; }, lanes);
    if (!system.journals().contains("/j")) continue;  // killed before its first rename
    SCOPED_TRACE("run killed at step " + std::to_string(killAt) + (applied.killed ? "" : " (ended first)") + " on " +
                 std::to_string(lanes) + " lanes");
    // A third of the rounds kill the first undo too.
    if (round % 3 == 0) {
      const std::size_t undoKillAt = random() % (renames + 8);
      std::atomic<std::size_t> undoSteps = 0;
      (void)RunUndo(
          system, "/j", [&](UndoStep, std::size_t) { return undoSteps++ == undoKillAt ? AtStep::kill : AtStep::go; },
          lanes);
    }
    const Undone last = RunUndo(system, "/j", Go, lanes);
    EXPECT_EQ(last.outcome.summary.notUndone, 0);
    for (const UndoReport& report : last.shown)
      if (!report.done) ADD_FAILURE() << report.from << ": " << report.reason;
    EXPECT_EQ(Where(system), tree->original);
  }
}

// Taking back on lanes changes nothing but the speed: the same lines in the
// same order, the same marks and the same tree as one rename at a time, also
// where files were moved, retagged or their old names taken since.
TEST(UndoRun, OneLaneAndEightTakeARunBackAlike) {
  std::vector<UndoReport> shown[2];
  Text journals[2];
  std::map<Text, Text> after[2];
  for (int run = 0; run < 2; ++run) {
    std::unique_ptr<Tree> tree = MakeTree(1000);
    MemorySystem& system = tree->system;
    ASSERT_EQ(RunCli({"apply", "--quiet", "--journal", "/j", "/m"}, system), ExitCode::ok) << system.err();
    std::mt19937 random(20270104);
    const std::vector<JournalRename> renames = RenamesIn(system.journals()["/j"]);
    for (int change = 0; change < 40; ++change) {
      const JournalRename& rename = renames[random() % renames.size()];
      if (!system.tree().Exists(rename.to)) continue;
      if (change % 2 == 0)
        (void)system.tree().Rename(rename.to, rename.to + ".moved.mp3");
      else
        system.tree().AddFile(rename.from, B("a newcomer at the old name"));
    }
    const Undone undone = RunUndo(system, "/j", Go, run == 0 ? 1 : 8);
    EXPECT_FALSE(undone.outcome.killed);
    shown[run] = undone.shown;
    journals[run] = system.journals()["/j"];
    after[run] = Where(system);
  }
  ASSERT_EQ(shown[0].size(), shown[1].size());
  for (std::size_t i = 0; i < shown[0].size(); ++i) {
    const UndoReport& one = shown[0][i];
    const UndoReport& eight = shown[1][i];
    EXPECT_EQ(std::tie(one.from, one.to, one.done, one.reason), std::tie(eight.from, eight.to, eight.done, eight.reason))
        << i;
  }
  EXPECT_EQ(journals[0], journals[1]);
  EXPECT_EQ(after[0], after[1]);
}

// A journal that fails every read below an offset, as a failing disk does.
class FailingBelow : public PieceReader {
 public:
  FailingBelow(const Text& text, std::uint64_t below) : text_(text), below_(below) {}
  Result<std::size_t> ReadAt(std::uint64_t offset, std::span<char> piece) override {
    if (offset < below_) return Failure{"Input/output error"};
    return text_.ReadAt(offset, piece);
  }

 private:
  TextPieces text_;
  std::uint64_t below_;
};

TEST(UndoRun, AJournalThatCannotBeReadAgainEndsTheUndoWhereALaterOneGoesOn) {
  std::unique_ptr<Tree> tree = MakeTree(300);
  MemorySystem& system = tree->system;
  (void)RunCli({"apply", "--quiet", "--journal", "/j", "/m"}, system);
  const Text& text = system.journals()["/j"];
  TextPieces whole(text);
  const ParsedJournal journal = *ParseJournal(whole);
  // Read well at first, in small blocks: the renames of the journal's
  // second half are taken back before the failure.
  FailingBelow failing(text, text.size() / 2);
  LinesAgain lines(failing, 512);
  Result<std::unique_ptr<JournalFile>> marks = system.AppendTo("/j", false);
  std::size_t shown = 0;
  const ListFolder list = [&system](const Text& folder) { return system.ReadFolder(folder); };
  const UndoOutcome cut = UndoRun(journal, lines, system.Files(), list, marks->get(), "t", '/',
                                  [&](const UndoReport&) { ++shown; }, Go);
  EXPECT_EQ(cut.readFailure, "Input/output error");
  EXPECT_GT(shown, 0u);
  EXPECT_LT(shown, journal.renames.size());
  EXPECT_EQ(cut.summary.notUndone, 0);
  EXPECT_EQ(JournalState(ParseJournalText(text)), "ended");  // no undo ran to its end
  // What it took back is marked: a later undo speaks of the rest alone.
  const Undone rest = RunUndo(system, "/j", Go);
  EXPECT_EQ(shown + rest.shown.size(), journal.renames.size());
  EXPECT_EQ(rest.outcome.summary.notUndone, 0);
  EXPECT_EQ(Where(system), tree->original);
}

TEST(UndoRun, AJournalCutByAFullDiskStaysUndoableAfterAStoppedUndo) {
  std::size_t wholeJournal = 0;
  {
    std::unique_ptr<Tree> whole = MakeTree(300);
    (void)RunCli({"apply", "--quiet", "--journal", "/j", "/m"}, whole->system);
    wholeJournal = whole->system.journals()["/j"].size();
  }
  std::unique_ptr<Tree> tree = MakeTree(300);
  MemorySystem& system = tree->system;
  // The disk fills up within the second batch's records, the first batch made.
  system.journalRoom = wholeJournal - 100;
  EXPECT_EQ(RunCli({"apply", "--quiet", "--journal", "/j", "/m"}, system), ExitCode::filesLeft);
  ASSERT_NE(system.journals()["/j"].back(), '\n');
  system.journalRoom = static_cast<std::size_t>(-1);
  // Stopped after its first rename: its marks follow the cut line.
  std::size_t decided = 0;
  (void)RunUndo(system, "/j", [&](UndoStep step, std::size_t) {
    return step == UndoStep::decide && decided++ == 1 ? AtStep::stop : AtStep::go;
  });
  EXPECT_EQ(RunCli({"undo", "/j"}, system), ExitCode::ok) << system.err() << system.out();
  EXPECT_EQ(ParseJournalText(system.journals()["/j"]).damaged, 1);
  EXPECT_EQ(Where(system), tree->original);
}

}  // namespace

namespace {

// Undo's marks reach the disk only after its renames back: at every write
// of marks, the folders of every rename made so far were flushed. Where the
// disk loses those renames all the same (its flushes did not hold), the
// marks only record what was done: a later undo, and undo --last, find the
// files at their new names and finish the run.
TEST(UndoRun, MarksNeverRunAheadOfTheRenamesAndALaterUndoFinishesWhatTheDiskLost) {
  for (const bool flushesHold : {true, false}) {
    SCOPED_TRACE(flushesHold ? "flushes hold" : "the disk drops the folders' changes");
    std::unique_ptr<Tree> tree = MakeTree(700);
    MemorySystem& system = tree->system;
    ASSERT_EQ(RunCli({"apply", "--quiet", "--journal", "/j", "/m"}, system), ExitCode::ok) << system.err();
    const std::map<Text, Text> applied = Where(system);
    system.unflushed.clear();  // the run's renames reached the disk
    system.flushesHold = flushesHold;
    int markWrites = 0;
    system.writeFault = [&](const Text& path, const Text& lines) {
      if (path == "/j" && lines.find(":settled\t") != Text::npos) {
        ++markWrites;
        EXPECT_TRUE(!flushesHold || system.unflushed.empty()) << "marks ahead of their renames";
      }
      return Text();
    };
    // One job: batches of 256, the marks of each after its renames.
    EXPECT_EQ(RunCli({"undo", "--quiet", "--jobs", "1", "/j"}, system), ExitCode::ok) << system.err();
    EXPECT_GT(markWrites, 1);
    system.DropUnflushed();
    EXPECT_EQ(Where(system), flushesHold ? tree->original : applied);
    EXPECT_EQ(JournalState(ParseJournalText(system.journals()["/j"])), "undone");

    const ExitCode again = RunCli({"undo", "--last"}, system);
    if (flushesHold) {
      EXPECT_EQ(again, ExitCode::usage);
      EXPECT_NE(system.err().find("no run left to take back"), Text::npos) << system.err();
      continue;
    }
    EXPECT_EQ(again, ExitCode::ok) << system.err();
    EXPECT_NE(system.out().find("taking back the run of /j\n"), Text::npos);
    EXPECT_NE(system.out().find(" renamed back, 0 not taken back\n"), Text::npos) << system.out();
    EXPECT_EQ(Where(system), tree->original);
    EXPECT_EQ(RunCli({"undo", "--last"}, system), ExitCode::usage);
  }
}

}  // namespace
