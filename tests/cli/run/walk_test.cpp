/*
 * Runs the folder walk, its glob rules and the order of the file list on listings held in maps, so
 * no disk is touched. CollectFolder asks a callback for each folder's listing and gathers files,
 * problems and counts of other files into one Collected, while a set of visited folders is carried
 * from call to call. The walk tests turn the gathered FileList into plain paths to compare; the
 * order test fills a list by hand and passes it through ListOrder. Globs are also matched
 * directly, apart from the walk.
 */
#include "cli/run/walk.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// UTF-8 text from a u8 literal, whatever the execution character set.
Text U8(std::u8string_view s) { return Text(s.begin(), s.end()); }

// Keeps the order the list has, so a test of order can compare the result as it is.
std::vector<Text> Paths(const FileList& list) {
  std::vector<Text> paths;
  for (std::size_t i = 0; i < list.size(); ++i) paths.push_back(list.Path(i));
  return paths;
}

// The result can be shorter than the input, since a path given twice comes back once.
std::vector<Text> SortedPaths(const std::vector<Text>& paths) {
  FileList list;
  for (const Text& path : paths) AddFile(list, path, '/', EntryKind::regular);
  return Paths(ListOrder(list));
}

// The first text of a listing tells folders apart whatever their path: /m and /m/Sub/Up both have
// "1", /m/Sub and /m/Link both have "2". So the a.mp3 below Up is not collected again, and the
// files of "2" appear under Sub, which /m lists before Link.
TEST(CliWalk, EachFolderOnceWhateverLeadsToIt) {
  // /m holds a.mp3, cover.jpg, Sub (b.OGG, c.flac) and a link back to /m;
  // /m/Link leads to Sub as well; /m/Locked cannot be read.
  const std::map<Text, Result<FolderListing>> folders = {
      {"/m", FolderListing{"1", "d", {"a.mp3", "cover.jpg", "d.opus"}, {"Sub", "Link", "Locked"}, {}, {}}},
      {"/m/Sub", FolderListing{"2", "d", {"b.OGG", "c.flac", "e.mp3x"}, {"Up"}, {}, {}}},
      {"/m/Sub/Up", FolderListing{"1", "d", {"a.mp3"}, {}, {}, {}}},
      {"/m/Link", FolderListing{"2", "d", {"b.OGG", "c.flac"}, {}, {}, {}}},
      {"/m/Locked", Failure{"Permission denied"}},
  };
  // A path missing from the map makes at() throw, so a walk that asks for a folder nobody listed
  // fails the test.
  const ListFolder list = [&](const Text& folder) { return folders.at(folder); };
  std::set<Text> visited;
  Collected collected;
  // Both calls must share visited and collected: the second finds the folder "2" already visited
  // and adds nothing.
  CollectFolder("/m", '/', list, {}, visited, collected);
  // Given once more, and a folder within it: nothing new.
  CollectFolder("/m/Sub", '/', list, {}, visited, collected);
  EXPECT_EQ(Paths(ListOrder(collected.files)),
            (std::vector<Text>{"/m/a.mp3", "/m/d.opus", "/m/Sub/b.OGG", "/m/Sub/c.flac"}));
  // A folder that cannot be read costs one line of path and reason, and the walk still returns the
  // files of the others.
  EXPECT_EQ(collected.problems, (std::vector<Text>{"/m/Locked: Permission denied"}));
  // ListOrder drops exact copies, but these counts do not: .mp3x would be 2 if /m/Sub were walked
  // twice.
  EXPECT_EQ(collected.otherFiles, (std::map<Text, int>{{".jpg", 1}, {".mp3x", 1}}));
}

// A tree with a folder of each kind that is never music, a mounted disk and
// files of other kinds.
const std::map<Text, Result<FolderListing>> kTree = {
    {"/m", FolderListing{"1",
                         "d",
                         {"a.mp3", "._a.mp3", "notes.txt", "README"},
                         {"@eaDir", ".Trash-1000", "$RECYCLE.BIN", "System Volume Information", ".AppleDouble",
                          "Demos", "Usb", "Live"},
                         {},
                         {}}},
    {"/m/@eaDir", FolderListing{"2", "d", {"x.mp3"}, {}, {}, {}}},
    {"/m/.Trash-1000", FolderListing{"3", "d", {"x.mp3"}, {}, {}, {}}},
    {"/m/$RECYCLE.BIN", FolderListing{"4", "d", {"x.mp3"}, {}, {}, {}}},
    {"/m/System Volume Information", FolderListing{"5", "d", {"x.mp3"}, {}, {}, {}}},
    {"/m/.AppleDouble", FolderListing{"6", "d", {"x.mp3"}, {}, {}, {}}},
    {"/m/Demos", FolderListing{"7", "d", {"d.mp3", "d.tmp.mp3"}, {}, {}, {}}},
    {"/m/Usb", FolderListing{"8", "usb", {"u.mp3"}, {}, {}, {}}},
    {"/m/Live", FolderListing{"9", "d", {"l.ogg", "cover.JPG"}, {"Demos"}, {}, {}}},
    {"/m/Live/Demos", FolderListing{"10", "d", {"ld.mp3"}, {}, {}, {}}},
};

// Each call starts with an empty visited set, so the cases do not affect one another. The names
// are sorted by bytes and not by ListOrder, which would hide a file collected twice.
std::vector<Text> Walked(const WalkRules& rules, std::map<Text, int>* others = nullptr) {
  std::set<Text> visited;
  Collected collected;
  CollectFolder("/m", '/', [](const Text& folder) { return kTree.at(folder); }, rules, visited, collected);
  if (others) *others = collected.otherFiles;
  std::vector<Text> names = Paths(collected.files);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CliWalk, WhatTheRulesLeaveOut) {
  // In byte order, capitals before small letters, as Walked sorts: /m/Usb/u.mp3 comes before
  // /m/a.mp3.
  const std::vector<Text> always = {"/m/Demos/d.mp3", "/m/Demos/d.tmp.mp3", "/m/Live/Demos/ld.mp3",
                                    "/m/Live/l.ogg", "/m/Usb/u.mp3", "/m/a.mp3"};
  const struct {
    const char* what;
    // Filled by position: the globs to leave out, then whether to stay on one file system, then
    // whether to take what is otherwise never music. With the second set, Usb is left out because
    // its listing says "usb" where /m says "d".
    WalkRules rules;
    std::vector<Text> files;
  } cases[] = {
      {"the folders that are never music", {}, always},
      {"all of them", {{}, false, true},
       {"/m/$RECYCLE.BIN/x.mp3", "/m/.AppleDouble/x.mp3", "/m/.Trash-1000/x.mp3", "/m/._a.mp3",
        "/m/@eaDir/x.mp3", "/m/Demos/d.mp3", "/m/Demos/d.tmp.mp3", "/m/Live/Demos/ld.mp3", "/m/Live/l.ogg",
        "/m/System Volume Information/x.mp3", "/m/Usb/u.mp3", "/m/a.mp3"}},
      {"a name at any depth", {{"Demos"}}, {"/m/Live/l.ogg", "/m/Usb/u.mp3", "/m/a.mp3"}},
      {"a path below the PATH", {{"Live/Demos"}},
       {"/m/Demos/d.mp3", "/m/Demos/d.tmp.mp3", "/m/Live/l.ogg", "/m/Usb/u.mp3", "/m/a.mp3"}},
      {"** across folders", {{"**/ld.mp3"}},
       {"/m/Demos/d.mp3", "/m/Demos/d.tmp.mp3", "/m/Live/l.ogg", "/m/Usb/u.mp3", "/m/a.mp3"}},
      {"a glob of names", {{"*.tmp.*", "u?mp3"}},
       {"/m/Demos/d.mp3", "/m/Live/Demos/ld.mp3", "/m/Live/l.ogg", "/m/a.mp3"}},
      {"one file system", {{}, true}, {"/m/Demos/d.mp3", "/m/Demos/d.tmp.mp3", "/m/Live/Demos/ld.mp3",
                                       "/m/Live/l.ogg", "/m/a.mp3"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Walked(c.rules), c.files) << c.what;
  std::map<Text, int> others;
  // Extensions are counted in small letters, so cover.JPG is under .jpg, and README, having none,
  // is under the empty text. ._a.mp3 is left out without being counted.
  Walked({}, &others);
  EXPECT_EQ(others, (std::map<Text, int>{{"", 1}, {".jpg", 1}, {".txt", 1}}));
}

TEST(CliWalk, Globs) {
  const struct {
    const char* glob;
    const char* text;
    bool matches;
  } cases[] = {
      {"*.tmp", "a.tmp", true},        {"*.tmp", "a.tmp.mp3", false},   {"*", "", true},
      {"a?c", "abc", true},            {"a?c", "a/c", false},           {"*", "a/b", false},
      {"Live/*", "Live/x.mp3", true},  {"Live/*", "Live/a/x.mp3", false}, {"Live/**", "Live/a/x.mp3", true},
      {"**/x.mp3", "x.mp3", true},     {"**/x.mp3", "a/b/x.mp3", true}, {"**/x.mp3", "ax.mp3", false},
      {"a/**/b", "a/b", true},         {"a/**/b", "a/x/y/b", true},     {"**", "anything/at/all", true},
      {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const auto& c : cases) EXPECT_EQ(GlobMatches(c.glob, c.text, '/'), c.matches) << c.glob << " " << c.text;
  // The slash in a glob stands for whichever separator is passed in, here a backslash.
  EXPECT_TRUE(GlobMatches("Live/Demos", "Live\\Demos", '\\'));
}

TEST(CliWalk, ListOrderIsTheWindowProgramsAndDropsExactCopies) {
  // Case is ignored first, which puts Sub after b.mp3, and then decides between equals: B.mp3
  // precedes b.mp3 although it was given later. Only the exact copy of /m/b.mp3 goes.
  EXPECT_EQ(SortedPaths({"/m/b.mp3", "/m/Sub/c.MP3", "/m/A.ogg", "/m/b.mp3", "/m/B.mp3", "/m/a.ogg"}),
            (std::vector<Text>{"/m/A.ogg", "/m/a.ogg", "/m/B.mp3", "/m/b.mp3", "/m/Sub/c.MP3"}));
  const Text apple = U8(u8"/m/Яблоко.mp3"), beetle = U8(u8"/m/жук.mp3"), toad = U8(u8"/m/Жаба.mp3");
  // Case is ignored beyond ASCII too: by code points the capital Я would come before the small ж.
  EXPECT_EQ(SortedPaths({apple, beetle, toad}), (std::vector<Text>{toad, beetle, apple}));
  // By whole paths, not folder by folder: the files of a folder and of the
  // folders beside and below it interleave.
  EXPECT_EQ(SortedPaths({"/m/a/z.mp3", "/m/a b/x.mp3", "/m/a/sub/b.mp3", "/m/A/y.mp3", "/m/a/Y.mp3", "/m/a/z.mp3"}),
            (std::vector<Text>{"/m/a b/x.mp3", "/m/a/sub/b.mp3", "/m/A/y.mp3", "/m/a/Y.mp3", "/m/a/z.mp3"}));
  EXPECT_EQ(SortedPaths({"b.mp3", "/m/a.mp3", "A.mp3"}), (std::vector<Text>{"/m/a.mp3", "A.mp3", "b.mp3"}));
  // The window program's word sort: hyphens and apostrophes weigh little,
  // so files of the same tags are numbered alike in both programs.
  EXPECT_EQ(SortedPaths({"/m/silence-44-s-v1.mp3", "/m/silence-44-s.mp3", "/m/it's.mp3", "/m/its.mp3"}),
            (std::vector<Text>{"/m/its.mp3", "/m/it's.mp3", "/m/silence-44-s.mp3", "/m/silence-44-s-v1.mp3"}));
  // A decomposed name sorts as its composed one.
  EXPECT_EQ(SortedPaths({U8(u8"/m/Bjo\u0308rk.mp3"), "/m/Bjork.mp3", "/m/Bjz.mp3"}),
            (std::vector<Text>{"/m/Bjork.mp3", U8(u8"/m/Bjo\u0308rk.mp3"), "/m/Bjz.mp3"}));
}

}  // namespace
