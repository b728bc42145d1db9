// Random trees in memory, renamed by the engine: whatever collides, is
// read-only, vanished, listed twice in other letter case or refused, no
// file is lost or doubled, each ends under its target, a numbered variant or
// its old name, keeps its read-only mark, and a plan made first is what the
// run does as long as nothing is refused.
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "rename/engine.h"
#include "tests/rename/engine_fixtures.h"
#include "tests/support/memory_file_system.h"
#include "text/case_folding.h"
#include "text/path_parts.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Machine {
  TextEncoding encoding;
  NameRules rules;
  bool ignoresCase;
  Text root;
};

const Machine kMachines[] = {
    {TextEncoding::cp1252, kWindowProgramNameRules, true, "C:\\"},
    {TextEncoding::utf8, {'/', 0, 255, LengthUnit::bytes}, false, "/"},
    {TextEncoding::utf8, {'\\', 0, 255, LengthUnit::utf16Units}, true, "C:\\"},
};

// A file's bytes as a map key: a Text compares them without the spurious
// size warnings that MinGW's library gives for maps of vectors.
Text Key(const Bytes& bytes) { return Text(bytes.begin(), bytes.end()); }

struct Tree {
  MemoryFileSystem files;
  std::vector<Text> entries = {};
  std::map<Text, Text> original = {};  // each file's bytes: its name
  std::map<Text, bool> readOnly = {};
  bool refusals = false;
};

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // 0 to n - 1; the plain modulo keeps the sequence the same on every library.
  std::size_t Below(std::size_t n) { return engine_() % n; }
  bool Chance(int percent) { return Below(100) < static_cast<std::size_t>(percent); }

 private:
  std::mt19937 engine_;
};

Tree MakeTree(Random& random, const Machine& setup, const std::vector<Bytes>& fixtures) {
  Tree tree{MemoryFileSystem(setup.ignoresCase, setup.encoding)};
  const char sep = setup.rules.separator;
  const Text folders[] = {setup.root + "m" + sep, setup.root + "m" + sep + "Sub" + sep};
  const Text names[] = {"x", "y", "Band", "band", "Band2", "BAND3", "Band - Song", "band - song", "Other",
                        U8(u8"Кино2"), U8(u8"КИНО")};
  const char* extensions[] = {".mp3", ".MP3", ".ogg"};
  const std::size_t count = 1 + random.Below(12);
  for (std::size_t i = 0; i < count; ++i) {
    const Text folder = folders[random.Below(std::size(folders))];
    const Text path = folder + names[random.Below(std::size(names))] + extensions[random.Below(std::size(extensions))];
    if (tree.files.Exists(path)) continue;
    Bytes bytes = fixtures[random.Below(fixtures.size())];
    Text id = "#";
    id += std::to_string(i);
    bytes.insert(bytes.end(), id.begin(), id.end());  // no two files alike
    const bool readOnly = random.Chance(30);
    tree.files.AddFile(path, bytes, readOnly);
    tree.original[Key(bytes)] = path;
    tree.readOnly[Key(bytes)] = readOnly;
    tree.entries.push_back(path);
    if (random.Chance(15)) tree.entries.push_back(random.Chance(50) ? LowerText(path) : UpperText(path));
    if (random.Chance(10)) {
      tree.files.Refuse(path);
      tree.refusals = true;
    }
  }
  if (random.Chance(20)) tree.entries.push_back(folders[0] + "vanished.mp3");
  if (random.Chance(20) && !tree.files.Exists(folders[0] + "Band.mp3")) tree.files.AddFolder(folders[0] + "Band.mp3");
  for (std::size_t i = tree.entries.size(); i > 1; --i) std::swap(tree.entries[i - 1], tree.entries[random.Below(i)]);
  return tree;
}

bool SendsToNoTag(EntryOutcome outcome) { return outcome == EntryOutcome::noTitle || IsRefused(outcome); }

TEST(RenameEngineProperty, NothingIsLostAndAPlanIsWhatTheRunDoes) {
  std::vector<Bytes> fixtures;
  for (const char* name : {"song.mp3", "other.mp3", "kino.mp3", "kino.ogg", "untagged.mp3"})
    fixtures.push_back(EngineFixture(name));
  for (const Bytes& f : fixtures) ASSERT_FALSE(f.empty());
  const Text formats[] = {"%2 - %1", "%2", "%1", "x", ""};
  Random random(20240611);
  for (int round = 0; round < 3000; ++round) {
    const Machine& setup = kMachines[random.Below(std::size(kMachines))];
    Tree tree = MakeTree(random, setup, fixtures);
    RenameSettings settings{formats[random.Below(std::size(formats))], setup.encoding, setup.rules};
    settings.highestNumber = 1 + static_cast<int>(random.Below(4));  // small: the bound is met too
    SCOPED_TRACE("round " + std::to_string(round) + ", format '" + settings.format + "'");

    std::vector<EntryResult> planned;
    {
      PlannedFileSystem plan(tree.files, setup.encoding);
      for (const Text& entry : tree.entries) planned.push_back(RenameEntry(plan, entry, settings));
    }
    std::map<Text, Text> expectedName = tree.original;
    for (std::size_t i = 0; i < tree.entries.size(); ++i) {
      const Text& entry = tree.entries[i];
      const MemoryFileSystem::Entry* file = tree.files.Find(entry);
      const Bytes bytes = file && !file->folder ? file->bytes : Bytes();
      const EntryResult done = RenameEntry(tree.files, entry, settings);
      if (!tree.refusals) {
        EXPECT_EQ(planned[i].outcome, done.outcome) << entry;
        EXPECT_EQ(planned[i].target, done.target) << entry;
      }
      if (done.outcome == EntryOutcome::renamed) {
        ASSERT_FALSE(bytes.empty()) << entry;
        EXPECT_EQ(FolderPartOf(done.target, setup.rules.separator), FolderPartOf(entry, setup.rules.separator));
        EXPECT_EQ(done.target.substr(done.target.size() - 4), LowerText(entry.substr(entry.size() - 4)));
        expectedName[Key(bytes)] = done.target;
      } else if (!bytes.empty()) {
        EXPECT_TRUE(done.outcome == EntryOutcome::alreadyNamed || SendsToNoTag(done.outcome)) << entry;
      }
    }
    std::map<Text, int> seen;
    for (const MemoryFileSystem::Entry& entry : tree.files.Entries()) {
      if (entry.folder) continue;
      ++seen[Key(entry.bytes)];
      ASSERT_TRUE(tree.original.contains(Key(entry.bytes))) << entry.name;
      EXPECT_EQ(entry.name, expectedName[Key(entry.bytes)]);
      EXPECT_EQ(entry.readOnly, tree.readOnly[Key(entry.bytes)]) << entry.name;
    }
    EXPECT_EQ(seen.size(), tree.original.size());
    for (const auto& [bytes, times] : seen) EXPECT_EQ(times, 1) << tree.original[bytes];
    if (HasFailure()) break;
  }
}

}  // namespace
