// Two runs on one tree, each on a thread of its own over one system in
// memory, as two processes share a machine: the first is held at one of its
// renames while the others start, and each that waits for the tree's lock
// lists, decides and takes back what the one before it left.
#include <future>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "cli/command/commands.h"
#include "cli/journal/record_lines.h"
#include "tests/rename/engine_fixtures.h"
#include "tests/support/memory_system.h"

namespace {

// Each file's bytes, which are its own, by its path.
using Files = std::map<Text, Text>;

Files FilesOf(MemorySystem& system) {
  Files files;
  for (const MemoryFileSystem::Entry& entry : system.tree().Entries())
    if (!entry.folder) files[entry.name] = Text(entry.bytes.begin(), entry.bytes.end());
  return files;
}

// count tagged files below /m, a few folders of them, some without a title.
void MakeTree(MemorySystem& system, int count, std::mt19937& random) {
  const char* fixtures[] = {"song.mp3", "other.mp3", "kino.mp3", "kino.ogg", "untagged.mp3"};
  system.tree().AddFolder("/m");
  for (int i = 0; i < count; ++i) {
    const Text folder = "/m/" + std::to_string(random() % 3);
    if (!system.tree().Exists(folder)) system.tree().AddFolder(folder);
    const Text fixture = fixtures[random() % std::size(fixtures)];
    std::vector<std::uint8_t> bytes = EngineFixture(fixture.c_str());
    const Text own = "file " + std::to_string(i);
    bytes.insert(bytes.end(), own.begin(), own.end());
    system.tree().AddFile(folder + "/" + std::to_string(i) + fixture.substr(fixture.find('.')), bytes);
  }
}

// A run on a thread of its own; the system hears when it ends.
std::future<ExitCode> Start(MemorySystem& system, std::vector<Text> words) {
  return std::async(std::launch::async, [&system, words = std::move(words)] {
    const ExitCode code = RunCli(words, system);
    system.RunEnded();
    return code;
  });
}

// The new names of every journal's renames.
std::set<Text> JournaledNames(MemorySystem& system) {
  std::set<Text> names;
  for (const auto& [path, text] : system.journals()) {
    if (!path.ends_with(".journal")) continue;
    ForEachLine(text, 0, [&](const Text& line) {
      const std::optional<std::vector<Text>> fields = RecordFields(line);
      if (fields && fields->size() >= 4 && (*fields)[0] == "rename")
        if (const std::optional<Text> to = UnescapedName((*fields)[2])) names.insert(*to);
    });
  }
  return names;
}

// A tree of count files, as before is told, and a first run on it, held
// before its rename number holdAt.
std::future<ExitCode> StartHeld(MemorySystem& system, int count, unsigned seed, int holdAt, Files& before,
                                std::vector<Text> words) {
  std::mt19937 random(seed);
  MakeTree(system, count, random);
  before = FilesOf(system);
  system.holdAtRename = holdAt;
  std::future<ExitCode> run = Start(system, std::move(words));
  EXPECT_TRUE(system.WaitUntilHeld());
  return run;
}

// undo --last until no run is left, so many times at most.
void UndoAll(MemorySystem& system, int most) {
  for (int i = 0; i <= most; ++i)
    if (RunCli({"undo", "-q", "--last"}, system) == ExitCode::usage) return;
  ADD_FAILURE() << "more runs left than were made";
}

TEST(CliTwoRuns, AnUndoOfARunStillGoingWaitsAndTakesBackAllOfIt) {
  MemorySystem system;
  // Held in its first batch: the renames of the later ones are not yet in
  // its journal.
  Files before;
  std::future<ExitCode> apply = StartHeld(system, 700, 1, 100, before, {"apply", "-q", "/m"});

  // Told from a killed run while it is held.
  EXPECT_EQ(RunCli({"journals"}, system), ExitCode::ok);
  EXPECT_NE(system.out().find("  running  "), Text::npos) << system.out();
  std::future<ExitCode> undo = Start(system, {"undo", "-q", "--last"});
  system.WaitForWaiters(1);
  // Without waiting, nothing is done.
  EXPECT_EQ(RunCli({"undo", "--no-wait", "--last"}, system), ExitCode::usage);
  system.Release();

  EXPECT_EQ(apply.get(), ExitCode::ok);
  EXPECT_EQ(undo.get(), ExitCode::ok) << system.out() << system.err();
  EXPECT_EQ(FilesOf(system), before);
  EXPECT_NE(system.err().find("waiting for it to end"), Text::npos);
  EXPECT_NE(system.out().find(" renamed back, 0 not taken back\n"), Text::npos) << system.out();
  EXPECT_EQ(RunCli({"undo", "--last"}, system), ExitCode::usage);  // nothing left
}

TEST(CliTwoRuns, ASecondApplyListsTheTreeOnceTheFirstHasEnded) {
  MemorySystem system;
  Files before;
  std::future<ExitCode> first = StartHeld(system, 40, 2, 3, before, {"apply", "-q", "/m"});
  std::future<ExitCode> second = Start(system, {"apply", "-q", "-f", "{title}", "/m"});
  system.WaitForWaiters(1);
  system.Release();

  EXPECT_EQ(first.get(), ExitCode::ok);
  EXPECT_EQ(second.get(), ExitCode::ok) << system.err();
  EXPECT_EQ(system.err().find("cannot be read"), Text::npos) << system.err();
  // The second decided on the names the first gave: every titled file
  // has its title alone, without the artist the first run put before it.
  for (const auto& [path, bytes] : FilesOf(system)) EXPECT_EQ(path.find(" - "), Text::npos) << path;
  UndoAll(system, 2);
  EXPECT_EQ(FilesOf(system), before);
}

TEST(CliTwoRuns, AnyInterleavingOfTwoAppliesAndAnUndoLosesNoFile) {
  const std::vector<std::vector<Text>> runs = {
      {"apply", "-q", "/m"}, {"apply", "-q", "-f", "{title}", "/m"}, {"undo", "-q", "--last"}};
  for (unsigned seed = 0; seed < 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));

    std::mt19937 random(seed);
    MemorySystem system;
    MakeTree(system, 8 + static_cast<int>(random() % 30), random);
    const Files before = FilesOf(system);
    std::vector<std::size_t> order = {0, 1, 2};
    std::shuffle(order.begin(), order.end(), random);
    system.holdAtRename = 1 + static_cast<int>(random() % 6);

    std::vector<std::future<ExitCode>> started;
    started.push_back(Start(system, runs[order[0]]));
    if (system.WaitUntilHeld()) {
      // The others queue up for the tree in this order, then the first goes on.
      for (std::size_t k = 1; k < order.size(); ++k) {
        started.push_back(Start(system, runs[order[k]]));
        system.WaitForWaiters(static_cast<int>(k));
      }
      system.Release();
    } else {
      // The first ran to its end before it came to that rename; the others
      // run in turn, none held.
      system.Release();
      for (std::size_t k = 1; k < order.size(); ++k) {
        started.front().wait();
        started.push_back(Start(system, runs[order[k]]));
        started.back().wait();
      }
    }
    for (std::future<ExitCode>& run : started) EXPECT_NE(run.get(), ExitCode::filesLeft) << system.err();

    // Every file is at its old name or at a journaled new one, each once.
    const Files after = FilesOf(system);
    const std::set<Text> journaled = JournaledNames(system);
    std::map<Text, Text> byBytes;
    for (const auto& [path, bytes] : before) byBytes[bytes] = path;
    std::set<Text> seen;
    for (const auto& [path, bytes] : after) {
      EXPECT_TRUE(byBytes.contains(bytes)) << path;
      EXPECT_TRUE(seen.insert(bytes).second) << path;
      EXPECT_TRUE(byBytes[bytes] == path || journaled.contains(path)) << path;
    }
    EXPECT_EQ(after.size(), before.size());
    UndoAll(system, 2);
    EXPECT_EQ(FilesOf(system), before) << system.out();
  }
}

}  // namespace
