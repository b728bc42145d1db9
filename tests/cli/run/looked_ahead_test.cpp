// The look-ups made ahead by the readers: taken instead of the disk's
// answer, but never after the run itself changed such a name, in letter
// case too where the folder ignores it, however many others it changed.
// Each case makes the target taken behind the run's back after it was
// looked up: the answer tells whether the disk was asked again.
#include "cli/run/looked_ahead.h"

#include <functional>

#include <gtest/gtest.h>

#include "cli/run/apply_run.h"
#include "cli/run/listed_names.h"
#include "tests/rename/engine_fixtures.h"
#include "tests/support/memory_system.h"

namespace {

struct Case {
  const char* what;
  std::function<void(LookedAheadFiles& files, const Text& target)> between;
  bool given;  // the answers seen are given for the decision
  bool diskAsked;
  bool ignoresCase = false;  // the folder's names differ in letter case only
};

TEST(LookedAhead, AnswersSeenAheadStandUntilTheRunChangesTheName) {
  const Case cases[] = {
      {"nothing changed since", [](LookedAheadFiles&, const Text&) {}, true, false},
      {"other names changed",
       [](LookedAheadFiles& files, const Text&) { (void)files.Rename("/m/b.mp3", "/m/c.mp3"); }, true, false},
      {"the run renamed a file to it",
       [](LookedAheadFiles& files, const Text& target) { (void)files.Rename("/m/b.mp3", target); }, true, true},
      {"the run renamed a file to it in capitals where case counts",
       [](LookedAheadFiles& files, const Text&) { (void)files.Rename("/m/b.mp3", "/m/BAND - SONG.MP3"); }, true, false},
      {"the run renamed a file to it in capitals where case does not count",
       [](LookedAheadFiles& files, const Text&) { (void)files.Rename("/m/b.mp3", "/m/BAND - SONG.MP3"); }, true, true,
       true},
      {"the run made a folder of that name",
       [](LookedAheadFiles& files, const Text& target) { (void)files.MakeFolder(target); }, true, true},
      {"many other names changed since",
       [](LookedAheadFiles& files, const Text&) {
         for (int i = 0; i < 5000; ++i) {
           (void)files.Rename("/m/b.mp3", "/m/c.mp3");
           (void)files.Rename("/m/c.mp3", "/m/b.mp3");
         }
       },
       true, false},
      {"a file decided again", [](LookedAheadFiles&, const Text&) {}, false, true},
  };
  for (const Case& c : cases) {
    MemorySystem system(c.ignoresCase);
    system.tree().AddFile("/m/a.mp3", EngineFixture("song.mp3"));
    system.tree().AddFile("/m/b.mp3", EngineFixture("other.mp3"));
    LookedAheadFiles files(system.Files());
    const RenameSettings settings = SystemRenameSettings(system, "%2 - %1");
    const FileRead read = ReadFile(files, "/m/a.mp3", EntryKind::regular, settings);
    LookedAhead seen = files.LookAhead("/m/a.mp3", read.tags, settings);
    ASSERT_EQ(seen.names.size(), 1u) << c.what;
    const Text target = seen.names[0].path;
    ASSERT_EQ(target, "/m/Band - Song.mp3");
    ASSERT_FALSE(seen.names[0].taken);

    c.between(files, target);
    if (!system.tree().Exists(target)) system.tree().AddFile(target, {});
    files.Expect(c.given ? &seen : nullptr);
    EXPECT_EQ(files.Exists(target), c.diskAsked) << c.what;
    EXPECT_TRUE(files.Exists("/m/a.mp3")) << c.what << ": a name not looked up ahead";
  }
}

// The target decided by the reader stands where deciding now meets the same
// answers; where the plan has taken its name meanwhile the file is decided
// again, to what deciding without the reader gives.
TEST(LookedAhead, ATargetDecidedAheadIsWhatDecidingGivesNow) {
  for (const bool taken : {false, true}) {
    MemorySystem system;
    system.tree().AddFile("/m/a.mp3", EngineFixture("song.mp3"));
    system.tree().AddFile("/m/b.mp3", EngineFixture("other.mp3"));
    LookedAheadFiles files(system.Files());
    const RenameSettings settings = SystemRenameSettings(system, "%2 - %1");
    FileRead read = ReadFile(files, "/m/a.mp3", EntryKind::regular, settings);
    read.seen = files.LookAhead("/m/a.mp3", read.tags, settings);
    ASSERT_TRUE(read.seen.target);
    FileRead plain = read;
    plain.seen = {};
    PlannedFileSystem ahead(files, TextEncoding::utf8), again(files, TextEncoding::utf8);
    if (taken)
      for (PlannedFileSystem* plan : {&ahead, &again}) (void)plan->Rename("/m/b.mp3", "/m/Band - Song.mp3");
    EXPECT_EQ(StillDecided(ahead, read.seen).has_value(), !taken);
    files.Expect(&read.seen);
    const FileReport decided = DecideRead(ahead, "/m/a.mp3", EntryKind::regular, read, settings, std::nullopt);
    files.Expect(nullptr);
    const FileReport fresh = DecideRead(again, "/m/a.mp3", EntryKind::regular, plain, settings, std::nullopt);
    EXPECT_EQ(decided.result.outcome, fresh.result.outcome) << taken;
    EXPECT_EQ(decided.result.target, fresh.result.target) << taken;
    EXPECT_EQ(decided.result.target == "/m/Band - Song.mp3", !taken) << decided.result.target;
    EXPECT_EQ(decided.tags.values, fresh.tags.values);
  }
}

// A name in a folder the walk listed is known from the listing, by the
// readers and by the deciding thread alike, until the run changes something
// in that folder. Each case then gives the target a file behind the run's
// back and takes one away: the answers tell whether the disk was asked.
TEST(LookedAhead, ANameInAListedFolderIsKnownFromTheListing) {
  struct ListedCase {
    const char* what;
    const char* beside;  // another file of the folder
    bool listed;
    std::function<void(LookedAheadFiles& files)> between;
    bool diskAsked;
  };
  const ListedCase cases[] = {
      {"free in the listing", nullptr, true, [](LookedAheadFiles&) {}, false},
      {"a listed name differs from it in letter case only", "/m/band - song.mp3", true, [](LookedAheadFiles&) {},
       true},
      {"a folder the walk did not list", nullptr, false, [](LookedAheadFiles&) {}, true},
      {"the run renamed a file in the folder",
       nullptr, true, [](LookedAheadFiles& files) { (void)files.Rename("/m/c.mp3", "/m/d.mp3"); }, true},
      {"the run renamed a file in another folder",
       nullptr, true, [](LookedAheadFiles& files) { (void)files.Rename("/n/c.mp3", "/n/d.mp3"); }, false},
  };
  for (const ListedCase& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySystem system;
    system.tree().AddFolder("/m");
    system.tree().AddFolder("/n");
    for (const char* path : {"/m/c.mp3", "/n/c.mp3"}) system.tree().AddFile(path, {});
    system.tree().AddFile("/m/a.mp3", EngineFixture("song.mp3"));
    system.tree().AddFile("/m/b.mp3", EngineFixture("other.mp3"));
    if (c.beside) system.tree().AddFile(c.beside, {});
    ListedNames listed('/');
    if (c.listed)
      for (const char* folder : {"/m", "/n"}) listed.Add(folder, *system.ReadFolder(folder));
    listed.Seal();
    LookedAheadFiles files(system.Files(), &listed);
    const RenameSettings settings = SystemRenameSettings(system, "%2 - %1");
    const FileRead read = ReadFile(files, "/m/a.mp3", EntryKind::regular, settings);
    c.between(files);
    system.tree().AddFile("/m/Band - Song.mp3", {});
    system.tree().Remove("/m/b.mp3");
    const LookedAhead seen = files.LookAhead("/m/a.mp3", read.tags, settings);
    ASSERT_FALSE(seen.names.empty());
    EXPECT_EQ(seen.names[0].path, "/m/Band - Song.mp3");
    EXPECT_EQ(seen.names[0].taken, c.diskAsked) << "the reader";
    EXPECT_EQ(files.Exists("/m/Band - Song.mp3"), c.diskAsked) << "the deciding thread";
    if (!c.beside) {
      EXPECT_EQ(files.Exists("/m/b.mp3"), !c.diskAsked) << "a name the listing holds";
    }
  }
}

}  // namespace
