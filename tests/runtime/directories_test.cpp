/*
 * Checks file sizes, the current directory, the name check and the folder scan against real files
 * in a temporary tree. The fixture makes that tree the current directory and empties the pending
 * list, which ScanFiles appends to and the tests read back. Failures show in return values, in
 * LastIoResult() and, for a missing file in error mode 1, in a fake message box. Some tests shape
 * the tree with Unix commands and so depend on running under Wine.
 */
#include "runtime/directories.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/core/pending_list.h"
#include "runtime/io_result.h"
#include "runtime/listed_names.h"
#include "tests/support/fake_error_boxes.h"
#include "tests/support/temp_tree.h"
#include "tests/support/wine_unix.h"

namespace {

// Starts in the test folder and goes back where it was.
class Directories : public FakeErrorBoxes {
 protected:
  // The old directory is read before the change, as TearDown has to go back to it. The list is
  // cleared because it outlives a test: paths left by one would turn up in the next.
  void SetUp() override {
    FakeErrorBoxes::SetUp();
    before_ = CurrentDirectory();
    ChangeDirectory(tree.root());
    ASSERT_EQ(LastIoResult(), 0);
    ClearPendingList();
  }
  // Leaves the tree before the member that owns it is destroyed, since Windows does not remove a
  // folder that is the current directory. The base class comes last, the reverse of SetUp.
  void TearDown() override {
    ClearPendingList();
    SetCurrentDirectoryA(before_.c_str());
    FakeErrorBoxes::TearDown();
  }

  TempTree tree;

 private:
  Text before_;
};

// An empty file and a folder both give 0, so only -1 can tell that nothing was found. Wildcards
// are allowed: fi?e.* finds five.mp3 and yields 5.
TEST_F(Directories, FileSizeOfTheFirstMatchingEntry) {
  tree.AddFile("five.mp3", "12345");
  tree.AddFile("empty.mp3", "");
  tree.AddFile("big.ogg", Text(70000, 'x'));
  tree.AddFolder("folder");
  tree.AddFile("folder\\inside.mp3", "123");
  const struct {
    Text name;
    std::int64_t size;
  } cases[] = {
      {tree.Path("five.mp3"), 5},
      {"five.mp3", 5},
      {"FIVE.MP3", 5},
      {tree.Path("empty.mp3"), 0},
      {tree.Path("big.ogg"), 70000},
      {tree.Path("folder"), 0},
      {"fi?e.*", 5},
      {"*.ogg", 70000},
      {"folder\\*.mp3", 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileSize(c.name), c.size) << c.name;
    EXPECT_EQ(LastIoResult(), 0) << c.name;
  }
  EXPECT_TRUE(shown().empty());
}

TEST_F(Directories, FileSizeOfAFileOf4GiBAndMore) {
  const Text big = tree.AddFile("big.mp3", "head");
  // 4294968296 bytes. The low 32 bits alone would read as 1000, so both halves of the size must
  // come through.
  const std::int64_t size = (std::int64_t{4} << 30) + 1000;
  ASSERT_TRUE(MakeSparse(big, size, "tail"));
  EXPECT_EQ(FileSize(big), size);
  EXPECT_EQ(LastIoResult(), 0);
}

// In modes -1 and 0 the caller learns of it only from the -1 and the I/O result 103. Mode 1 adds
// one box, and the call still returns -1 when that box is not cancelled.
TEST_F(Directories, FileSizeOfNothingIsMinusOneWithWarning209) {
  const Text missing = tree.Path("gone.mp3");
  for (int mode : {-1, 0}) {
    SetRuntimeErrorMode(mode);
    EXPECT_EQ(FileSize(missing), -1) << mode;
    EXPECT_EQ(LastIoResult(), 103);
  }
  EXPECT_EQ(FileSize("*.wav"), -1);
  EXPECT_EQ(LastIoResult(), 103);
  EXPECT_TRUE(shown().empty());

  SetRuntimeErrorMode(1);
  EXPECT_EQ(FileSize(missing), -1);  // after OK
  EXPECT_EQ(LastIoResult(), 103);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].caption, "Datei nicht gefunden: " + missing);
  EXPECT_EQ(shown()[0].flags, kBoxOkCancel | kBoxIconWarning);
}

TEST_F(Directories, ChangeDirectoryAndCurrentDirectory) {
  const Text sub = tree.AddFolder("Sub");
  ChangeDirectory(sub + "\\");
  EXPECT_EQ(LastIoResult(), 0);
  EXPECT_EQ(CurrentDirectory(), sub);  // no trailing backslash
  ChangeDirectory("..");
  EXPECT_EQ(CurrentDirectory(), tree.root());

  // A failed change leaves the directory where it was. A path that names a file fails with 2, just
  // as a missing one does.
  ChangeDirectory(tree.Path("missing"));  // shows nothing, also in error mode 1
  EXPECT_EQ(LastIoResult(), 2);
  EXPECT_EQ(CurrentDirectory(), tree.root());
  ChangeDirectory(tree.AddFile("file.mp3", "x"));
  EXPECT_EQ(LastIoResult(), 2);
  EXPECT_TRUE(shown().empty());
}

TEST_F(Directories, EveryOperationThatSetsAResultStartsAtZero) {
  tree.AddFile("five.mp3", "12345");
  SetRuntimeErrorMode(-1);
  // The unary plus turns each lambda into a plain function pointer; without it the two have
  // different types and the braced list has no common one to deduce.
  for (auto operation : {+[] { FileSize("five.mp3"); }, +[] { ChangeDirectory(CurrentDirectory()); }}) {
    FileSize("missing.mp3");  // 103, left for the operation to clear
    operation();
    EXPECT_EQ(LastIoResult(), 0);
  }
}

// Wine lists a folder sorted by name without regard to case, so the listing
// order below is a, Album.mp3, b.
class FolderScan : public Directories {
 protected:
  // The hidden and system attributes show that the scan skips neither files nor folders because of
  // them. Album.mp3 is a folder whose name fits the pattern *.mp3: it must be entered, not listed.
  void SetUp() override {
    Directories::SetUp();
    tree.AddFile("x.mp3", "");
    tree.AddFile("note.txt", "");
    tree.AddFile("hidden.mp3", "");
    SetFileAttributesA(tree.Path("hidden.mp3").c_str(), FILE_ATTRIBUTE_HIDDEN);
    tree.AddFolder("a");
    tree.AddFile("a\\y.mp3", "");
    tree.AddFolder("a\\c");
    tree.AddFile("a\\c\\z.MP3", "");
    SetFileAttributesA(tree.Path("a\\c\\z.MP3").c_str(), FILE_ATTRIBUTE_SYSTEM);
    tree.AddFile("a\\c\\deep.ogg", "");
    tree.AddFolder("Album.mp3");
    tree.AddFile("Album.mp3\\inner.mp3", "");
    tree.AddFolder("b");
    tree.AddFile("b\\w.mp3", "");
    tree.AddFile("b\\w.ogg", "");
    SetFileAttributesA(tree.Path("b").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  }

  std::vector<Text> Paths(std::initializer_list<const char*> relative) const {
    std::vector<Text> paths;
    for (const char* r : relative) paths.push_back(tree.Path(r));
    return paths;
  }
};

// Results are grouped by pattern in the order given, so both .ogg files come before the first
// .mp3. Within a pattern a folder's own files precede those of its subfolders: x.mp3, then
// a\y.mp3, then a\c\z.MP3, and only then Album.mp3 and b.
TEST_F(FolderScan, FoldersDepthFirstInPreOrderFilesInListingOrder) {
  EXPECT_EQ(ScanFiles({"*.ogg", "*.mp3"}, true), 0);
  EXPECT_EQ(PendingList(), Paths({"a\\c\\deep.ogg", "b\\w.ogg", "hidden.mp3", "x.mp3", "a\\y.mp3", "a\\c\\z.MP3",
                                  "Album.mp3\\inner.mp3", "b\\w.mp3"}));
  EXPECT_EQ(CurrentDirectory(), tree.root());
}

TEST_F(FolderScan, StartsAtTheCurrentDirectoryAndRestoresIt) {
  ChangeDirectory(tree.Path("a"));
  ScanFiles({"*.mp3"}, true);
  EXPECT_EQ(PendingList(), Paths({"a\\y.mp3", "a\\c\\z.MP3"}));
  EXPECT_EQ(CurrentDirectory(), tree.Path("a"));

  // ScanFiles adds to the list, so the paths found under a must go before the next comparison.
  ClearPendingList();
  ChangeDirectory(tree.root());
  ScanFiles({"*.mp3"}, false);
  EXPECT_EQ(PendingList(), Paths({"hidden.mp3", "x.mp3"}));
  ScanFiles({"*.flac"}, true);
  EXPECT_EQ(PendingList().size(), 2u);
  EXPECT_EQ(CurrentDirectory(), tree.root());
}

TEST_F(FolderScan, FolderThatCannotBeEnteredIsLeftOut) {
  // Beyond the length limit of ANSI paths the system cannot enter a folder.
  const Text longName(190, 'l');
  // Below the test folder, near.mp3 has a path of 201 characters, while the folder of f's takes 2
  // + 190 + 1 + 100 = 293, past the 260 of MAX_PATH. The scan drops that folder alone and goes on
  // to Album.mp3 and b.
  tree.AddFolder("a\\" + longName);
  tree.AddFile("a\\" + longName + "\\near.mp3", "");
  tree.AddFolder("a\\" + longName + "\\" + Text(100, 'f'));
  tree.AddFile("a\\" + longName + "\\" + Text(100, 'f') + "\\far.mp3", "");
  ScanFiles({"*.mp3"}, true);
  EXPECT_EQ(PendingList(), Paths({"hidden.mp3", "x.mp3", "a\\y.mp3", "a\\c\\z.MP3",
                                  ("a\\" + longName + "\\near.mp3").c_str(), "Album.mp3\\inner.mp3", "b\\w.mp3"}));
  EXPECT_EQ(CurrentDirectory(), tree.root());
}

// The euro sign, ö and ß each have a byte in code page 1252, so that name stays although a short
// one exists. The Cyrillic name falls back to the short one, or to no value when that is empty.
TEST(ListedName, TheOwnNameWhenCodePage1252HoldsItElseTheShortOne) {
  const struct {
    const wchar_t* name;
    const wchar_t* shortName;
    std::optional<Text> listed;
  } cases[] = {
      {L"song.mp3", L"", "song.mp3"},
      {L"Gr\u00f6\u00dfe \u20ac.mp3", L"GRE~1.MP3", "Größe €.mp3"},
      {L"\u041a\u0438\u043d\u043e.mp3", L"____~204.MP3", "____~204.MP3"},
      {L"\u041a\u0438\u043d\u043e.mp3", L"", std::nullopt},  // a volume without short names
      // Best fit would make "a" of the "a" with a macron: not the same name.
      {L"\u0101.mp3", L"", std::nullopt},
  };
  for (const auto& c : cases) {
    WIN32_FIND_DATAW entry{};
    wcscpy(entry.cFileName, c.name);
    wcscpy(entry.cAlternateFileName, c.shortName);
    EXPECT_EQ(ListedName(entry), c.listed) << c.listed.value_or("(none)");
  }
}

// Names that code page 1252 cannot hold, made from the Unix side (as a
// music folder copied in would have them) and with the wide calls.
TEST_F(Directories, EntriesWithNamesOutsideTheCodePageAreListedByTheirShortNames) {
  const Text root = UnixPath(tree.root());
  ASSERT_FALSE(root.empty());
  // "Кино.mp3" and the folder "Ордер" holding "lied.mp3", in UTF-8.
  const Text kino = R"($(printf '\320\232\320\270\320\275\320\276'))";
  // The octal escapes are UTF-8 bytes that the shell's printf turns into letters: \320\236 is D0
  // 9E, the Cyrillic capital O. The raw string keeps C++ from reading them first.
  const Text order = R"($(printf '\320\236\321\200\320\264\320\265\321\200'))";
  ASSERT_EQ(RunUnixCommand("cd '" + root + "' && printf kino > \"" + kino + ".mp3\" && touch \"" + kino +
                           ".txt\" && mkdir \"" + order + "\" && printf lied > \"" + order + "/lied.mp3\""),
            0);
  const std::wstring wideRoot = L"\\\\?\\" + std::wstring(tree.root().begin(), tree.root().end());
  HANDLE wide = CreateFileW((wideRoot + L"\\\u0416.ogg").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                            nullptr);  // "Ж.ogg"
  ASSERT_NE(wide, INVALID_HANDLE_VALUE);
  CloseHandle(wide);

  EXPECT_EQ(ScanFiles({"*.ogg", "*.mp3"}, true), 0);
  ASSERT_EQ(PendingList().size(), 3u);
  for (const Text& listed : PendingList()) {
    SCOPED_TRACE(listed);
    // A character lost on the way to the code page would have become a ?, and the path would no
    // longer name the file.
    EXPECT_EQ(listed.find('?'), Text::npos);
    EXPECT_NE(GetFileAttributesA(listed.c_str()), INVALID_FILE_ATTRIBUTES);  // opens with the ANSI calls
  }
  // The .ogg pattern came first, and its one match goes by a short name, which is in capitals.
  EXPECT_TRUE(PendingList()[0].ends_with(".OGG")) << PendingList()[0];
  EXPECT_EQ(tree.Bytes(PendingList()[1].substr(tree.root().size() + 1)), "kino");
  EXPECT_EQ(tree.Bytes(PendingList()[2].substr(tree.root().size() + 1)), "lied");
  EXPECT_TRUE(PendingList()[2].ends_with("\\lied.mp3")) << PendingList()[2];
}

// Links made from the Unix side: Wine shows them as folders.
TEST_F(Directories, EveryFolderIsScannedOnceWhateverLinksLeadToIt) {
  TempTree outside;
  outside.AddFile("o.mp3", "");
  tree.AddFile("x.mp3", "");
  tree.AddFolder("a");
  tree.AddFile("a\\y.mp3", "");
  tree.AddFolder("b");
  tree.AddFile("b\\w.mp3", "");
  const Text root = UnixPath(tree.root());
  ASSERT_FALSE(root.empty());
  // The links go before the trees are removed, which would follow them.
  struct Links {
    // A destructor also removes the links when an ASSERT leaves the test early. It runs before
    // outside is destroyed, as that was declared first.
    Text root;
    ~Links() { RunUnixCommand("cd '" + root + "' && rm -f a/up a/self a/tob zlink"); }
  } links{root};
  // Wine lists sorted by name: a, b, x.mp3, zlink; in a: self, tob, up, y.mp3.
  ASSERT_EQ(RunUnixCommand("cd '" + root + "' && ln -s .. a/up && ln -s . a/self && ln -s ../b a/tob && ln -s '" +
                           UnixPath(outside.root()) + "' zlink"),
            0);
  // In a, self leads back to a and up leads to the root, both already entered, so neither adds
  // anything. tob enters b, so w.mp3 is listed under a\tob and b itself is passed over when its
  // turn comes.
  EXPECT_EQ(ScanFiles({"*.mp3"}, true), 0);
  // b was reached through a\tob first; zlink only through itself.
  EXPECT_EQ(PendingList(),
            (std::vector<Text>{tree.Path("x.mp3"), tree.Path("a\\y.mp3"), tree.Path("a\\tob\\w.mp3"),
                               tree.Path("zlink\\o.mp3")}));
  EXPECT_EQ(CurrentDirectory(), tree.root());
}

TEST_F(Directories, DriveRootHasOneBackslashAtEveryJoint) {
  const Text folder = tree.AddFolder("drive");
  tree.AddFile("drive\\x.mp3", "123");
  tree.AddFolder("drive\\sub");
  tree.AddFile("drive\\sub\\y.mp3", "");
  MappedDrive drive(folder);
  if (drive.root().empty()) GTEST_SKIP() << "no drive letter could be mapped";
  // The root of a drive ends in a backslash while other directories come without one, so a join
  // has to add it in one case and leave it out in the other.
  const Text root = drive.root();

  ChangeDirectory(root);
  EXPECT_EQ(LastIoResult(), 0);
  EXPECT_EQ(CurrentDirectory(), root);
  ScanFiles({"*.mp3"}, true);
  EXPECT_EQ(PendingList(), (std::vector<Text>{root + "x.mp3", root + "sub\\y.mp3"}));
  EXPECT_EQ(CurrentDirectory(), root);
  EXPECT_EQ(FileSize(root + "x.mp3"), 3);
  ChangeDirectory(tree.root());  // off the drive before it goes
}

}  // namespace

namespace {

// Wildcards count as plain characters: as a pattern a?c.mp3 would match abc.mp3, but no entry has
// that name. Folders and empty files count as taken.
TEST_F(Directories, NameTakenByAnyEntryOfExactlyThatName) {
  tree.AddFile("abc.mp3", "123");
  tree.AddFile("empty.mp3", "");
  tree.AddFolder("folder.mp3");
  const Text big = tree.AddFile("big.mp3", "");
  // 2 GiB + 1 byte, sparse: its size does not fit the 32 bits of FileSize.
  ASSERT_EQ(RunUnixCommand("truncate -s 2147483649 '" + UnixPath(big) + "'"), 0);
  const struct {
    Text name;
    bool taken;
  } cases[] = {
      {"abc.mp3", true},     {"ABC.MP3", true},  {"empty.mp3", true}, {"folder.mp3", true},
      {"big.mp3", true},     {"gone.mp3", false}, {"a?c.mp3", false},  {"a*.mp3", false},
      {"*", false},          {"?bc.mp3", false},  {"no such folder\\abc.mp3", false},
  };
  for (const auto& c : cases) {
    // 77 stands for a result left by earlier work: the check must neither clear it nor put its own
    // there.
    SetIoResult(77);
    EXPECT_EQ(NameTaken(tree.Path(c.name)), c.taken) << c.name;
    EXPECT_EQ(LastIoResult(), 77) << c.name;
  }
  SetRuntimeErrorMode(1);  // a warning would ask
  EXPECT_FALSE(NameTaken(tree.Path("gone.mp3")));
  EXPECT_TRUE(shown().empty());
}

}  // namespace
