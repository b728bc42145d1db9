// The apply run over a system in memory, driven step by step: what each
// outcome leaves in the journal and in the tree, and that a run killed
// between any two steps loses no file and can be taken back.
#include "cli/run/apply_run.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "cli/command/commands.h"
#include "cli/journal/journal.h"
#include "cli/journal/record_lines.h"
#include "tests/rename/engine_fixtures.h"
#include "tests/support/journal_text.h"
#include "tests/support/memory_system.h"

namespace {

const Text kJournal = "/j";

struct Tree {
  MemorySystem system;
  FileList list;
  std::map<Text, Text> original;  // each file's bytes: its path
};

using Bytes = std::vector<std::uint8_t>;

// count files in folders of perFolder, each with bytes of its own, and a
// chain in /m: "Band - Song.mp3" holds another song and gives its name up to
// the file after it.
std::unique_ptr<Tree> MakeTree(int count, int perFolder = 50) {
  auto tree = std::make_unique<Tree>();
  const char* fixtures[] = {"song.mp3", "other.mp3", "kino.mp3", "kino.ogg", "untagged.mp3"};
  MemoryFileSystem& files = tree->system.tree();
  files.AddFolder("/m");
  auto add = [&](const Text& path, const char* fixture, int number) {
    Bytes bytes = EngineFixture(fixture);
    const Text payload = "file " + std::to_string(number);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    files.AddFile(path, bytes);
    tree->original[Text(bytes.begin(), bytes.end())] = path;
  };
  add("/m/Band - Song.mp3", "other.mp3", -1);
  add("/m/x.mp3", "song.mp3", -2);
  for (int i = 0; i < count; ++i) {
    const Text folder = "/m/" + std::to_string(i / perFolder);
    if (!files.Exists(folder)) files.AddFolder(folder);
    const char* fixture = fixtures[i % std::size(fixtures)];
    add(folder + "/" + std::to_string(i) + Text(fixture).substr(Text(fixture).find('.')), fixture, i);
  }
  for (const MemoryFileSystem::Entry& entry : files.Entries())
    if (!entry.folder) AddFile(tree->list, entry.name, '/', EntryKind::regular);
  tree->list = ListOrder(std::move(tree->list));
  return tree;
}

// Every file of the tree by its bytes: where it is now.
std::map<Text, Text> Where(MemorySystem& system) {
  std::map<Text, Text> where;
  for (const MemoryFileSystem::Entry& entry : system.tree().Entries()) {
    if (entry.folder) continue;
    const Text bytes(entry.bytes.begin(), entry.bytes.end());
    EXPECT_FALSE(where.contains(bytes)) << "twice: " << entry.name;
    where[bytes] = entry.name;
  }
  return where;
}

struct Ran {
  ApplyOutcome outcome;
  std::vector<FileReport> shown;
};

// lanes: the renames of a batch made at once; the seam is then asked from
// as many threads.
Ran Apply(Tree& tree, const StepSeam& seam, std::size_t lanes = 1) {
  RunJournal journal(tree.system, kJournal, false, {"/m"}, Text());
  const RenameSettings settings = SystemRenameSettings(tree.system, "%2 - %1");
  const DecideFile decide = [&](FileSystem& planned, std::size_t i) {
    return Decide(planned, tree.system.Files(), tree.list.Path(i), tree.list.files[i].kind, settings, std::nullopt);
  };
  Ran ran;
  ran.outcome = ApplyRun(tree.list.size(), decide, tree.system.Files(), journal,
                         [&](const FileReport& report) { ran.shown.push_back(report); }, seam, lanes);
  return ran;
}

AtStep Go(ApplyStep, std::size_t) { return AtStep::go; }

using Records = std::vector<std::vector<Text>>;

Records JournalRecords(MemorySystem& system) {
  Records records;
  ForEachLine(system.journals()[kJournal], 0, [&](const Text& line) {
    if (std::optional<std::vector<Text>> fields = RecordFields(line)) records.push_back(std::move(*fields));
  });
  return records;
}

std::size_t CountOf(const Records& records, const Text& type) {
  return static_cast<std::size_t>(
      std::ranges::count_if(records, [&](const std::vector<Text>& record) { return record[0] == type; }));
}

bool Announced(MemorySystem& system, const Text& from) {
  return std::ranges::any_of(JournalRecords(system), [&](const std::vector<Text>& record) {
    return record[0] == "rename" && UnescapedName(record[1]) == from;
  });
}

const std::vector<Text> kEnd{"end", "done"};
const std::vector<Text> kStopped{"end", "stopped"};

TEST(ApplyRun, EachRenameIsInTheJournalBeforeItIsMade) {
  std::unique_ptr<Tree> tree = MakeTree(300);
  std::map<std::size_t, bool> announcedBefore;
  const Ran ran = Apply(*tree, [&](ApplyStep step, std::size_t file) {
    if (step == ApplyStep::rename) announcedBefore[file] = Announced(tree->system, tree->list.Path(file));
    return AtStep::go;
  });
  EXPECT_FALSE(ran.outcome.killed);
  EXPECT_EQ(ran.outcome.summary.files, 302);
  EXPECT_EQ(ran.outcome.summary.skipped, 60);  // the untagged ones
  EXPECT_EQ(ran.outcome.summary.done, 242);
  // A file renamed was announced before; one that was not has no line.
  ASSERT_EQ(ran.shown.size(), 302u);
  for (std::size_t i = 0; i < ran.shown.size(); ++i)
    EXPECT_EQ(announcedBefore[i], ran.shown[i].result.outcome == EntryOutcome::renamed) << ran.shown[i].path;
  const Records records = JournalRecords(tree->system);
  EXPECT_EQ(records.front()[0], "run");
  EXPECT_EQ(CountOf(records, "rename"), 242u);
  EXPECT_EQ(records.back(), kEnd);
  EXPECT_EQ(Where(tree->system).size(), 302u);
  // Each rename with the file's identity, as the file system gave it.
  for (const std::vector<Text>& record : records)
    if (record[0] == "rename") {
      EXPECT_EQ(IdentityFromText(record[3]), tree->system.Files().Stamp(*UnescapedName(record[2]))->identity);
    }
}

TEST(ApplyRun, ARefusedRenameIsMarkedAndTheNextBatchDecidedAgain) {
  // One folder of 300, 60 of them the same song. The first of the list
  // cannot move: its target stays free for the first of that song in the
  // second batch, and the numbers have no gap.
  std::unique_ptr<Tree> tree = MakeTree(300, 300);
  tree->system.tree().Refuse("/m/0/0.mp3");
  const Ran ran = Apply(*tree, Go);
  EXPECT_EQ(ran.outcome.summary.refused, 1);
  const Records records = JournalRecords(tree->system);
  EXPECT_EQ(std::ranges::count(records, std::vector<Text>{"refused", "/m/0/0.mp3", "/m/0/Band - Song.mp3"}), 1);
  MemoryFileSystem& files = tree->system.tree();
  EXPECT_EQ(files.Find("/m/0/0.mp3")->name, "/m/0/0.mp3");
  EXPECT_TRUE(files.Exists("/m/0/Band - Song.mp3"));
  EXPECT_TRUE(files.Exists("/m/0/Band - Song59.mp3"));
  EXPECT_FALSE(files.Exists("/m/0/Band - Song60.mp3"));
  EXPECT_EQ(records.back(), kEnd);
}

// The files renamed by a whole run among the first count of the list.
std::size_t RenamesAmongFirst(std::size_t count) {
  std::unique_ptr<Tree> tree = MakeTree(300);
  const Ran ran = Apply(*tree, Go);
  return static_cast<std::size_t>(std::count_if(ran.shown.begin(), ran.shown.begin() + static_cast<long>(count),
                                                [](const FileReport& r) {
                                                  return r.result.outcome == EntryOutcome::renamed;
                                                }));
}

TEST(ApplyRun, AStopEndsTheRunCleanly) {
  // A stop while the next batch is decided ends the batch being made too:
  // its renames are announced, none made.
  const struct {
    const char* what;
    ApplyStep step;
    std::size_t file;
    std::size_t renamedBefore;
  } cases[] = {
      {"before deciding the first file", ApplyStep::decide, 0, 0},
      // The stop came while the sixth file was read: its decision is dropped.
      {"after reading the sixth file", ApplyStep::read, 5, 0},
      {"before deciding a file of the second batch", ApplyStep::decide, 260, 0},
      {"before renaming the tenth file", ApplyStep::rename, 9, RenamesAmongFirst(9)},
      {"before renaming in the second batch", ApplyStep::rename, 280, RenamesAmongFirst(280)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Tree> tree = MakeTree(300);
    const Ran ran = Apply(*tree, [&](ApplyStep step, std::size_t file) {
      return step == c.step && file >= c.file ? AtStep::stop : AtStep::go;
    });
    EXPECT_TRUE(ran.outcome.summary.stopped);
    EXPECT_EQ(static_cast<std::size_t>(ran.outcome.summary.done), c.renamedBefore);
    const Records records = JournalRecords(tree->system);
    // What was announced and not made is marked as not made; the run ends
    // its journal, as stopped, when it has one.
    EXPECT_EQ(CountOf(records, "rename") - CountOf(records, "refused"), c.renamedBefore);
    if (!records.empty()) {
      EXPECT_EQ(records.back(), kStopped);
    }
    std::size_t moved = 0;
    for (const auto& [bytes, path] : Where(tree->system)) moved += tree->original[bytes] != path;
    EXPECT_EQ(moved, c.renamedBefore);
  }
}

TEST(ApplyRun, AJournalThatCannotBeWrittenStopsBeforeItsRenames) {
  std::unique_ptr<Tree> tree = MakeTree(20);
  tree->system.journalRoom = Text(kJournalHeader).size() + 30;  // the header and part of a line
  const Ran ran = Apply(*tree, Go);
  EXPECT_EQ(ran.outcome.summary.done, 0);
  EXPECT_GT(ran.outcome.summary.refused, 0);
  for (const FileReport& report : ran.shown) {
    if (report.result.outcome == EntryOutcome::refused) {
      EXPECT_EQ(report.result.reason, "cannot write the journal /j: No space left on device");
    }
  }
  for (const auto& [bytes, path] : Where(tree->system)) EXPECT_EQ(tree->original[bytes], path);
}

// Killed before the n-th step: every file is there once, under its old
// name or under a new one that the journal announced; undo gives the tree
// back. On lanes, the n-th step asked of any of them.
void KillAndUndo(int files, std::size_t killAt, std::size_t lanes) {
  SCOPED_TRACE("killed before step " + std::to_string(killAt) + " on " + std::to_string(lanes) + " lanes");
  std::unique_ptr<Tree> tree = MakeTree(files);
  std::atomic<std::size_t> steps = 0;
  const Ran ran = Apply(
      *tree, [&](ApplyStep, std::size_t) { return steps++ == killAt ? AtStep::kill : AtStep::go; }, lanes);
  ASSERT_TRUE(ran.outcome.killed);
  const bool written = tree->system.journals().contains(kJournal);
  const Text text = written ? tree->system.journals()[kJournal] : Text(kJournalHeader);
  ASSERT_EQ(JournalTextRefused(text), "");
  const ParsedJournal journal = ParseJournalText(text);
  std::map<Text, Text> announced;
  for (const JournalRename& rename : RenamesIn(text)) announced[rename.from] = rename.to;
  for (const auto& [bytes, path] : Where(tree->system)) {
    const Text& from = tree->original[bytes];
    if (path != from) {
      EXPECT_EQ(announced[from], path);
    }
  }
  if (!written) return;
  (void)RunCli({"undo", kJournal}, tree->system);
  for (const auto& [bytes, path] : Where(tree->system)) EXPECT_EQ(tree->original[bytes], path);
}

TEST(ApplyRun, AKillBetweenAnyTwoStepsLosesNoFileAndIsUndone) {
  std::size_t steps = 0;
  {
    std::unique_ptr<Tree> tree = MakeTree(8);
    Apply(*tree, [&](ApplyStep, std::size_t) {
      ++steps;
      return AtStep::go;
    });
  }
  for (std::size_t at = 0; at < steps; ++at)
    for (const std::size_t lanes : {1, 8}) KillAndUndo(8, at, lanes);

  // Two batches and a refusal, at points chosen by a seed.
  std::mt19937 random(20261224);
  std::size_t bigSteps = 0;
  {
    std::unique_ptr<Tree> tree = MakeTree(300);
    Apply(*tree, [&](ApplyStep, std::size_t) {
      ++bigSteps;
      return AtStep::go;
    });
  }
  for (int round = 0; round < 12; ++round) KillAndUndo(300, random() % bigSteps, round % 2 == 0 ? 1 : 8);
}

}  // namespace
