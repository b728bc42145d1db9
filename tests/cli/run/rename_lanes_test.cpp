// The order of a batch's renames on many lanes: every order that keeps the
// dependencies found gives the tree of the batch's own order, and the lanes
// make each rename once, after those it waits for, showing all in order.
#include "cli/run/rename_lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <random>

#include "tests/support/memory_file_system.h"

namespace {

// One rename of a batch as the run makes it: its folders first, then the
// file to its target, through its name between where it has one.
struct Move {
  Text from, to;
  Text via;                  // the name between of a case-only rename
  std::vector<Text> folders; // made first, the outer one first
};

Text FolderOf(const Text& path) { return path.substr(0, path.rfind('/')); }

// The memory system renames into any folder: a rename into a folder not
// made yet, or a folder made in one not made yet, is a fault here.
bool Make(MemoryFileSystem& tree, const Move& move) {
  for (const Text& folder : move.folders) {
    if (tree.Exists(folder)) continue;
    if (!tree.Exists(FolderOf(folder))) return false;
    tree.AddFolder(folder);
  }
  if (!tree.Exists(FolderOf(move.to))) return false;
  if (move.via.empty()) return bool(tree.Rename(move.from, move.to));
  return tree.Rename(move.from, move.via) && tree.Rename(move.via, move.to);
}

std::map<Text, Text> Names(const MemoryFileSystem& tree) {
  std::map<Text, Text> names;  // by the file's first name
  for (const MemoryFileSystem::Entry& entry : tree.Entries())
    names[entry.folder ? entry.name : Text(entry.bytes.begin(), entry.bytes.end())] = entry.name;
  return names;
}

struct Batch {
  const char* what;
  bool ignoresCase;
  std::vector<Text> files;
  std::vector<Move> moves;
};

MemoryFileSystem TreeOf(const Batch& batch) {
  MemoryFileSystem tree(batch.ignoresCase, TextEncoding::utf8);
  for (const Text& path : batch.files) {
    for (Text folder = FolderOf(path); !folder.empty() && !tree.Exists(folder); folder = FolderOf(folder))
      tree.AddFolder(folder);
    tree.AddFile(path, std::vector<std::uint8_t>(path.begin(), path.end()));
  }
  return tree;
}

std::vector<std::vector<std::size_t>> OrderOf(const Batch& batch, MemoryFileSystem& tree) {
  std::vector<std::vector<Text>> touched;
  for (const Move& move : batch.moves)
    touched.push_back(TouchedFolders({move.from, move.to}, move.folders, '/',
                                     [&](const Text& path) { return tree.IgnoresCase(path); }));
  return RenameOrder(touched);
}

// Each batch as a run decides it, in list order; files of other folders
// between, so that the orders to choose from are many.
const std::vector<Batch> kBatches{
    {"a chain: each name freed by the rename after it",
     false,
     {"/m/a/1.mp3", "/m/a/2.mp3", "/m/a/3.mp3", "/m/b/x.mp3", "/m/c/y.mp3"},
     {{"/m/a/3.mp3", "/m/a/4.mp3", "", {}},
      {"/m/b/x.mp3", "/m/b/X1.mp3", "", {}},
      {"/m/a/2.mp3", "/m/a/3.mp3", "", {}},
      {"/m/c/y.mp3", "/m/c/Y1.mp3", "", {}},
      {"/m/a/1.mp3", "/m/a/2.mp3", "", {}}}},
    {"a cycle through a free name",
     false,
     {"/m/a/x.mp3", "/m/a/y.mp3", "/m/a/z.mp3", "/m/b/w.mp3"},
     {{"/m/a/x.mp3", "/m/a/t.mp3", "", {}},
      {"/m/b/w.mp3", "/m/b/W.mp3", "", {}},
      {"/m/a/y.mp3", "/m/a/x.mp3", "", {}},
      {"/m/a/z.mp3", "/m/a/y.mp3", "", {}},
      {"/m/a/t.mp3", "/m/a/z.mp3", "", {}}}},
    {"a swap",
     false,
     {"/m/a/x.mp3", "/m/a/y.mp3", "/m/b/x.mp3", "/m/b/y.mp3"},
     {{"/m/a/x.mp3", "/m/a/t.mp3", "", {}},
      {"/m/b/x.mp3", "/m/b/t.mp3", "", {}},
      {"/m/a/y.mp3", "/m/a/x.mp3", "", {}},
      {"/m/b/y.mp3", "/m/b/x.mp3", "", {}},
      {"/m/a/t.mp3", "/m/a/y.mp3", "", {}},
      {"/m/b/t.mp3", "/m/b/y.mp3", "", {}}}},
    {"case-only renames, and a folder named in two cases where case is ignored",
     true,
     {"/m/a/song.mp3", "/m/a/other.mp3", "/m/b/x.mp3", "/m/b/y.mp3"},
     {{"/m/a/song.mp3", "/m/a/Song.mp3", "/m/a/song~lirenno1.mp3", {}},
      {"/m/B/x.mp3", "/m/B/z.mp3", "", {}},
      {"/m/a/other.mp3", "/m/a/song~lirenno1.mp3", "", {}},
      {"/m/b/y.mp3", "/m/b/X.mp3", "", {}}}},
    {"folders made below --into, one inside another",
     false,
     {"/m/a/1.mp3", "/m/b/2.mp3", "/m/c/3.mp3", "/m/d/4.mp3", "/o/cover.jpg"},
     {{"/m/a/1.mp3", "/o/Artist/Album/1.mp3", "", {"/o/Artist", "/o/Artist/Album"}},
      {"/m/b/2.mp3", "/o/Artist/Other/2.mp3", "", {"/o/Artist/Other"}},
      {"/m/c/3.mp3", "/o/Artist/Album/3.mp3", "", {}},
      {"/m/d/4.mp3", "/o/Artist/Album/CD 2/4.mp3", "", {"/o/Artist/Album/CD 2"}}}},
};

TEST(RenameOrder, AnyOrderThatKeepsItGivesTheTreeOfTheBatchsOwnOrder) {
  std::mt19937 random(20270104);
  for (const Batch& batch : kBatches) {
    SCOPED_TRACE(batch.what);
    MemoryFileSystem inOrder = TreeOf(batch);
    for (const Move& move : batch.moves) ASSERT_TRUE(Make(inOrder, move)) << move.from;
    MemoryFileSystem asked = TreeOf(batch);
    const std::vector<std::vector<std::size_t>> after = OrderOf(batch, asked);
    std::size_t orders = 0;
    std::set<std::vector<std::size_t>> seen;
    for (int round = 0; round < 200; ++round) {
      MemoryFileSystem tree = TreeOf(batch);
      std::vector<bool> made(batch.moves.size(), false);
      std::vector<std::size_t> order;
      while (order.size() < batch.moves.size()) {
        std::vector<std::size_t> ready;
        for (std::size_t i = 0; i < batch.moves.size(); ++i)
          if (!made[i] && std::ranges::all_of(after[i], [&](std::size_t j) { return made[j]; })) ready.push_back(i);
        const std::size_t next = ready[random() % ready.size()];
        ASSERT_TRUE(Make(tree, batch.moves[next])) << batch.moves[next].from;
        made[next] = true;
        order.push_back(next);
      }
      EXPECT_EQ(Names(tree), Names(inOrder));
      if (seen.insert(order).second) ++orders;
    }
    // The folders apart are free of each other.
    EXPECT_GT(orders, 1u);
  }
}

TEST(RenameLanes, EachRenameIsMadeOnceAfterThoseItWaitsForAndShownInOrder) {
  // 8 folders of 32 renames, each waiting for the one before in its folder.
  std::vector<std::vector<Text>> touched;
  for (int i = 0; i < 256; ++i) touched.push_back({"/m/" + std::to_string(i % 8)});
  const std::vector<std::vector<std::size_t>> after = RenameOrder(touched);
  for (const std::size_t lanes : {std::size_t(1), std::size_t(8)}) {
    SCOPED_TRACE(std::to_string(lanes) + " lanes");
    RenameLanes pool(lanes);
    for (int round = 0; round < 20; ++round) {
      std::vector<std::atomic<int>> made(256);
      std::vector<std::size_t> shown;
      std::atomic<bool> early = false;
      pool.Make(
          after,
          [&](std::size_t i) {
            for (const std::size_t j : after[i]) early = early || made[j] == 0;
            ++made[i];
            return true;
          },
          [&](std::size_t i, bool wasMade) {
            EXPECT_TRUE(wasMade);
            shown.push_back(i);
          });
      EXPECT_FALSE(early);
      for (const std::atomic<int>& count : made) EXPECT_EQ(count, 1);
      ASSERT_EQ(shown.size(), 256u);
      EXPECT_TRUE(std::ranges::is_sorted(shown));
    }
  }
}

TEST(RenameLanes, AfterARenameThatIsNotMadeNoneIsStarted) {
  std::vector<std::vector<Text>> touched;
  for (int i = 0; i < 64; ++i) touched.push_back({"/m/" + std::to_string(i % 4)});
  const std::vector<std::vector<std::size_t>> after = RenameOrder(touched);
  for (const std::size_t lanes : {std::size_t(1), std::size_t(4)}) {
    SCOPED_TRACE(std::to_string(lanes) + " lanes");
    RenameLanes pool(lanes);
    std::atomic<int> asked = 0;
    std::atomic<bool> stopped = false;
    std::vector<bool> shownMade;
    pool.Make(
        after,
        [&](std::size_t i) {
          ++asked;
          if (stopped || i == 20) {
            stopped = true;
            return false;
          }
          return true;
        },
        [&](std::size_t, bool wasMade) { shownMade.push_back(wasMade); });
    ASSERT_EQ(shownMade.size(), 64u);
    EXPECT_FALSE(shownMade[20]);
    // Those started before the stop was seen are made; none is asked twice
    // and, of the rest, none is made.
    const auto made = std::ranges::count(shownMade, true);
    EXPECT_LE(made + 1, asked.load());
    EXPECT_LT(made, 64);
    if (lanes == 1) {
      EXPECT_EQ(made, 20);
    }
  }
}

}  // namespace
