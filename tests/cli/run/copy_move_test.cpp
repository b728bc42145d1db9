// Moves onto another file system by a copy: what plan and apply say of
// them, a disk that is full or gives back other bytes, and a run killed at
// any step, which leaves every file whole with its journal line and is
// taken back.
#include "cli/run/copy_move.h"

#include <map>

#include <gtest/gtest.h>

#include "cli/command/commands.h"
#include "cli/journal/journal.h"
#include "cli/run/apply_run.h"
#include "rename/named_format.h"
#include "tests/rename/engine_fixtures.h"
#include "tests/support/journal_text.h"
#include "tests/support/memory_system.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Three songs and a lyrics file below /m; /other on a file system of its own.
void MakeTree(MemorySystem& system) {
  // FilesOf and the plan see one tree; only this number sets /other apart as a file system. The
  // free-space case below keys its limit by the same 2, so the two must change together.
  system.devices["/other"] = 2;
  system.tree().AddFolder("/m");
  system.tree().AddFolder("/other");
  const char* fixtures[] = {"song.mp3", "other.mp3", "kino.mp3"};
  for (int i = 0; i < 3; ++i) {
    // The digit added at the end gives each song a last byte of its own, '0', '1' or '2', so no
    // two songs can hold equal bytes. The kill test relies on this when it looks a song up by its
    // contents.
    Bytes bytes = EngineFixture(fixtures[i]);
    bytes.push_back(static_cast<std::uint8_t>('0' + i));
    system.tree().AddFile("/m/" + std::to_string(i) + ".mp3", bytes);
  }
  // Shares the stem of 0.mp3 and travels with it, which is why the plan counts 3 files to rename
  // but 4 to copy.
  system.tree().AddFile("/m/0.lrc", B("lyrics"));
}

// Every file by its path.
std::map<Text, Text> FilesOf(MemorySystem& system) {
  // Folders are left out, so two equal maps say nothing of an empty folder left behind.
  std::map<Text, Text> files;
  for (const MemoryFileSystem::Entry& entry : system.tree().Entries())
    if (!entry.folder) files[entry.name] = Text(entry.bytes.begin(), entry.bytes.end());
  return files;
}

const std::vector<Text> kInto = {"--into", "/other", "-f", "{artist}/{title}", "/m"};

// Puts the command and its own options before the shared ones: {"plan", "-q"} becomes plan -q
// --into /other -f {artist}/{title} /m.
std::vector<Text> Words(std::vector<Text> words) {
  words.insert(words.end(), kInto.begin(), kInto.end());
  return words;
}

TEST(CliCopy, PlanSaysCopyAndApplyMovesAsMvDoes) {
  MemorySystem system;
  MakeTree(system);
  const std::map<Text, Text> before = FilesOf(system);
  ASSERT_EQ(RunCli(Words({"plan"}), system), ExitCode::ok) << system.err();
  std::size_t bytes = 0;
  // Sums the whole tree, lyrics included, since all four files cross to the other file system.
  for (const auto& [path, held] : before) bytes += held.size();
  EXPECT_NE(system.out().find("copy /m/0.mp3 -> /other/Band/Song.mp3\n  with /m/0.lrc -> /other/Band/Song.lrc\n"),
            Text::npos)
      << system.out();
  EXPECT_NE(system.out().find("3 files: 3 to rename, 0 kept, 0 skipped\n"), Text::npos) << system.out();
  EXPECT_NE(system.out().find("4 files to copy onto another file system: " + std::to_string(bytes) + " bytes\n"),
            Text::npos)
      << system.out();
  EXPECT_EQ(system.out().find("refused"), Text::npos);

  // Output of both runs gathers in one text, so the search after apply starts where the plan's
  // output ended.
  const std::size_t printed = system.out().size();
  ASSERT_EQ(RunCli(Words({"apply"}), system), ExitCode::ok) << system.err();
  EXPECT_NE(system.out().find("copy /m/0.mp3 -> /other/Band/Song.mp3: copied\n", printed), Text::npos)
      << system.out();
  const std::map<Text, Text> after = FilesOf(system);
  EXPECT_EQ(after.size(), before.size());  // no copy left behind, no file twice
  EXPECT_EQ(after.at("/other/Band/Song.mp3"), before.at("/m/0.mp3"));
  EXPECT_EQ(after.at("/other/Band/Song.lrc"), before.at("/m/0.lrc"));
  EXPECT_EQ(RunCli({"undo", "--last"}, system), ExitCode::ok) << system.out();
  EXPECT_EQ(FilesOf(system), before);
  // Needs its own check, as FilesOf does not show folders.
  EXPECT_FALSE(system.tree().Exists("/other/Band"));
}

TEST(CliCopy, ASavedPlanCopiesAsThePlanSaid) {
  MemorySystem system;
  MakeTree(system);
  const std::map<Text, Text> before = FilesOf(system);
  ASSERT_EQ(RunCli(Words({"plan", "-q", "--save", "/p"}), system), ExitCode::ok) << system.err();
  // Neither the format nor --into is given again, so the targets have to come from the saved plan.
  ASSERT_EQ(RunCli({"apply", "--plan", "/p"}, system), ExitCode::ok) << system.out() << system.err();
  EXPECT_NE(system.out().find("copy /m/0.mp3 -> /other/Band/Song.mp3: copied\n"), Text::npos) << system.out();
  EXPECT_EQ(FilesOf(system).at("/other/Band/Song.lrc"), before.at("/m/0.lrc"));
  EXPECT_EQ(RunCli({"undo", "--last"}, system), ExitCode::ok) << system.out();
  EXPECT_EQ(FilesOf(system), before);
}

TEST(CliCopy, AFullDiskIsRefusedOrStopsTheRunWithoutItsCopy) {
  const struct {
    const char* what;
    // Sets up one fault on a tree already built; a plain function pointer is enough because the
    // lambdas capture nothing.
    void (*disk)(MemorySystem&);
    ExitCode exit;
    const char* said;
  } cases[] = {
      {"free space says so", [](MemorySystem& s) { s.freeSpace[2] = 10; }, ExitCode::filesLeft,
       "refused: no room for it on the file system of /other/Band (10 bytes free, "},
      {"the disk fills during the copy", [](MemorySystem& s) { s.copyRoom = 10; }, ExitCode::filesLeft,
       "lirenno-cli: stopped: cannot copy it to /other/Band/.lirenno-copy-"},
      {"the copy reads back other bytes", [](MemorySystem& s) { s.copiesGoBad = true; }, ExitCode::filesLeft,
       ": the copy does not hold the file's bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySystem system;
    MakeTree(system);
    const std::map<Text, Text> before = FilesOf(system);
    c.disk(system);
    EXPECT_EQ(RunCli(Words({"apply"}), system), c.exit);
    EXPECT_NE((system.out() + system.err()).find(c.said), Text::npos) << system.out() << system.err();
    // Nothing half done: every file where it was, no copy of it anywhere.
    EXPECT_EQ(FilesOf(system), before);
  }
}

// A kill before any step of the run leaves every file whole at its old name
// or at a name its journal gives it; undo brings the tree back.
TEST(CliCopy, AKillAtAnyStepLeavesOneWholeFileAndIsUndone) {
  // Calls ApplyRun directly to pass it the seam, which is asked at the steps and can end the run
  // there. The journal object is local, so it is gone before the caller reads /j.
  auto apply = [](MemorySystem& system, const StepSeam& seam) {
    RunJournal journal(system, "/j", false, {"/m"}, "/other");
    RenameSettings settings = SystemRenameSettings(system, "{artist}/{title}");
    settings.named = *ParseNamedFormat("{artist}/{title}", "/");
    settings.into = "/other";
    settings.needs = kAllFields;
    const std::vector<Text> paths = {"/m/0.mp3", "/m/1.mp3", "/m/2.mp3"};
    const DecideFile decide = [&](FileSystem& planned, std::size_t i) {
      return Decide(planned, system.Files(), paths[i], EntryKind::regular, settings, 2);
    };
    return ApplyRun(paths.size(), decide, system.Files(), journal, [](const FileReport&) {}, seam);
  };
  // A first run that is never stopped counts the steps; the loop then kills a fresh, equal tree
  // once at each of them.
  std::size_t steps = 0;
  {
    MemorySystem system;
    MakeTree(system);
    apply(system, [&](ApplyStep, std::size_t) {
      ++steps;
      return AtStep::go;
    });
  }
  for (std::size_t killAt = 0; killAt < steps; ++killAt) {
    SCOPED_TRACE("killed before step " + std::to_string(killAt));
    MemorySystem system;
    MakeTree(system);
    const std::map<Text, Text> before = FilesOf(system);
    std::size_t step = 0;
    ASSERT_TRUE(apply(system, [&](ApplyStep, std::size_t) {
                  // The step is compared before it is counted: with killAt 2, steps 0 and 1 go on
                  // and the third call kills.
                  return step++ == killAt ? AtStep::kill : AtStep::go;
                }).killed);
    // An early kill may come before there is a journal. The bare header then stands for one
    // without renames, so each song must still be at its old name.
    const Text text = system.journals().contains("/j") ? system.journals()["/j"] : Text(kJournalHeader);
    std::set<Text> journaled;
    for (const JournalRename& rename : RenamesIn(text)) journaled.insert(rename.to);
    const std::map<Text, Text> after = FilesOf(system);
    for (const auto& [path, bytes] : before) {
      if (!path.ends_with(".mp3")) continue;
      // Bytes and name must both fit: a full copy under a name the journal does not give is not
      // enough. The lyrics are compared only after the undo.
      const bool whole = std::ranges::any_of(after, [&](const auto& file) {
        return file.second == bytes && (file.first == path || journaled.contains(file.first));
      });
      EXPECT_TRUE(whole) << path;
    }
    if (!system.journals().contains("/j")) continue;
    EXPECT_EQ(RunCli({"undo", "/j"}, system), ExitCode::ok) << system.out();
    // Compares every file, so a partial copy left by the kill would show up as an extra entry.
    EXPECT_EQ(FilesOf(system), before) << system.out();
  }
}

}  // namespace
