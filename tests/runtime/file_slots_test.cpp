/*
 * Drives the numbered file slots with real files. A slot is first given a name, then opened, read
 * or written line by line, and closed; renaming and attributes need only the name. Ordinary
 * failures are left in the I/O result, which reading clears, while a bad slot number or unreadable
 * attributes raise a fatal error, seen as a recorded box and a ProgramEnded exception. Slots and
 * result are shared by all tests, so the fixture resets them, and several tables reset the slots
 * between cases.
 */
#include "runtime/file_slots.h"

#include <windows.h>

#include <functional>
#include <gtest/gtest.h>

#include "runtime/directories.h"
#include "runtime/io_result.h"
#include "tests/support/fake_error_boxes.h"
#include "tests/support/temp_tree.h"
#include "tests/support/wine_unix.h"

namespace {

class FileSlots : public FakeErrorBoxes {
 protected:
  void SetUp() override {
    FakeErrorBoxes::SetUp();
    ResetFileSlots();
    // Reading the result clears it, so nothing left by an earlier test is taken for one of this
    // test.
    LastIoResult();
  }
  void TearDown() override {
    ResetFileSlots();  // no stream may keep a file of the tree open
    FakeErrorBoxes::TearDown();
  }

  TempTree tree;
};

struct SlotOperation {
  const char* name;
  std::function<void(int)> call;
};

// Each entry needs only a slot number, as the lambdas fix the other arguments. The fatal and the
// silenced test both run this list, so an operation added here is checked in both.
const SlotOperation kSlotOperations[] = {
    {"AssignFile", [](int slot) { AssignFile(slot, "x"); }},
    {"OpenRead", OpenRead},
    {"OpenWrite", OpenWrite},
    {"WriteLine", [](int slot) { WriteLine(slot, "x"); }},
    {"ReadLine", [](int slot) { ReadLine(slot); }},
    {"CloseFile", CloseFile},
    {"RenameFile", [](int slot) { RenameFile(slot, "y"); }},
    {"ReadAttributes", [](int slot) { ReadAttributes(slot); }},
    {"WriteAttributes", [](int slot) { WriteAttributes(slot, 0x20); }},
};

TEST_F(FileSlots, SlotOutsideOneToFifteenIsFatal210) {
  // 0 and 16 are the nearest numbers on either side of the range.
  for (int slot : {0, 16, -1}) {
    for (const SlotOperation& operation : kSlotOperations) {
      // Cleared for each call, so that the one box counted below belongs to this operation.
      shown().clear();
      EXPECT_THROW(operation.call(slot), ProgramEnded) << operation.name << " " << slot;
      ASSERT_EQ(shown().size(), 1u) << operation.name;
      EXPECT_EQ(shown()[0].caption, "Dateinummer nicht im erlaubten Bereich!");
      EXPECT_EQ(shown()[0].flags, kBoxOk | kBoxIconError);
    }
  }
}

TEST_F(FileSlots, SilencedSlotErrorDoesNothing) {
  SetRuntimeErrorMode(-1);
  // Slot 1 has no name after the reset, which gives 102. Since a read would clear it, finding 102
  // at the end shows that no operation set, cleared or read the result.
  OpenRead(1);  // 102, left unread: no operation below may touch it
  for (const SlotOperation& operation : kSlotOperations) operation.call(16);
  // In mode -1 the error returns to the caller, so functions with a value need a fallback: 9 for
  // attributes, an empty text for a line.
  EXPECT_EQ(ReadAttributes(0), 9);
  EXPECT_EQ(ReadLine(16), "");
  EXPECT_EQ(LastIoResult(), 102);
  EXPECT_TRUE(shown().empty());
  // The error is still recorded when its box is silenced.
  EXPECT_EQ(LastError().code, 210);
}

TEST_F(FileSlots, FirstAndLastSlotHoldFiles) {
  // Both rounds write the same file; the second OpenWrite empties it, so a single line is expected
  // each time.
  for (int slot : {1, 15}) {
    AssignFile(slot, tree.Path("slot.txt"));
    OpenWrite(slot);
    WriteLine(slot, "x");
    CloseFile(slot);
    EXPECT_EQ(LastIoResult(), 0) << slot;
    EXPECT_EQ(tree.Bytes("slot.txt"), "x\r\n") << slot;
  }
}

TEST_F(FileSlots, OpeningNeedsANameAndAFileThatOpens) {
  tree.AddFile("there.txt", "a\r\n");
  tree.AddFolder("folder");
  // A name ends at its first zero byte, so "\0x" counts as no name and gives 102 like the empty
  // one. A missing file, a folder and a missing parent folder all give 2.
  const struct {
    Text name;
    void (*open)(int);
    int result;
  } cases[] = {
      {"", OpenRead, 102},
      {"", OpenWrite, 102},
      {Text("\0x", 2), OpenRead, 102},
      {tree.Path("missing.txt"), OpenRead, 2},
      {tree.Path("folder"), OpenRead, 2},
      {tree.Path("nowhere\\new.txt"), OpenWrite, 2},
      {tree.Path("there.txt"), OpenRead, 0},
      {tree.Path("new.txt"), OpenWrite, 0},
  };
  for (const auto& c : cases) {
    AssignFile(7, c.name);
    c.open(7);
    EXPECT_EQ(LastIoResult(), c.result) << c.name;
    EXPECT_EQ(LastIoResult(), 0) << "reading resets it";
    // Closes the stream a successful case left open before slot 7 is used again.
    ResetFileSlots();
  }
  EXPECT_EQ(tree.Bytes("new.txt"), "");
}

TEST_F(FileSlots, StreamsThatAreNotOpenForTheOperation) {
  const Text file = tree.AddFile("a.txt", "line\r\n");
  // Writing and closing without a fitting stream give 103, reading gives 104. The case that opens
  // for writing moves the slot to b.txt first, because OpenWrite would empty a.txt, whose content
  // is checked at the end.
  const struct {
    const char* what;
    std::function<void()> open;
    std::function<void()> operation;
    int result;
  } cases[] = {
      {"write, never opened", [] {}, [] { WriteLine(2, "x"); }, 103},
      {"write, open to read", [] { OpenRead(2); }, [] { WriteLine(2, "x"); }, 103},
      {"read, never opened", [] {}, [] { EXPECT_EQ(ReadLine(2), ""); }, 104},
      {"read, open to write", [&] { AssignFile(2, tree.Path("b.txt")); OpenWrite(2); },
       [] { EXPECT_EQ(ReadLine(2), ""); }, 104},
      {"close, never opened", [] {}, [] { CloseFile(2); }, 103},
      {"close, closed already", [] { OpenRead(2); CloseFile(2); }, [] { CloseFile(2); }, 103},
      {"read after a failed open", [] { AssignFile(2, "Z:\\missing\\x.txt"); OpenRead(2); },
       [] { EXPECT_EQ(ReadLine(2), ""); }, 104},
  };
  for (const auto& c : cases) {
    AssignFile(2, file);
    c.open();
    // Drops what the preparation left, such as the 2 of the failed open, so that the result
    // checked next comes from the operation.
    LastIoResult();
    c.operation();
    EXPECT_EQ(LastIoResult(), c.result) << c.what;
    ResetFileSlots();
  }
  EXPECT_EQ(tree.Bytes("a.txt"), "line\r\n");
}

TEST_F(FileSlots, EveryOperationThatSetsAResultStartsAtZero) {
  const Text file = tree.AddFile("a.txt", "line\r\n");
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::function<void()> operation;
  } cases[] = {
      {"OpenRead", [&] { AssignFile(3, file); }, [] { OpenRead(3); }},
      {"OpenWrite", [&] { AssignFile(3, tree.Path("b.txt")); }, [] { OpenWrite(3); }},
      {"WriteLine", [&] { AssignFile(3, tree.Path("b.txt")); OpenWrite(3); }, [] { WriteLine(3, "x"); }},
      {"ReadLine", [&] { AssignFile(3, file); OpenRead(3); }, [] { ReadLine(3); }},
      {"ReadLine at the end", [&] { AssignFile(3, file); OpenRead(3); ReadLine(3); }, [] { ReadLine(3); }},
      {"CloseFile", [&] { AssignFile(3, file); OpenRead(3); }, [] { CloseFile(3); }},
      {"RenameFile", [&] { AssignFile(3, tree.AddFile("r.txt", "")); }, [&] { RenameFile(3, tree.Path("s.txt")); }},
      {"FileSize", [] {}, [&] { FileSize(file); }},
      {"ChangeDirectory", [] {}, [&] { ChangeDirectory(CurrentDirectory()); }},
  };
  for (const auto& c : cases) {
    c.prepare();
    // Slot 9 was never opened, so this sets 103 without disturbing slot 3. It has to follow
    // prepare, whose own calls would clear the 103 again.
    CloseFile(9);  // 103, left for the operation to clear
    c.operation();
    EXPECT_EQ(LastIoResult(), 0) << c.what;
    ResetFileSlots();
  }
}

TEST_F(FileSlots, WriteLineWritesBytesUpToAZeroThenCrLf) {
  tree.AddFile("config.dat", "an older and much longer content\r\n");
  AssignFile(2, tree.Path("config.dat"));
  OpenWrite(2);  // empties it
  WriteLine(2, "%2 - %1");
  WriteLine(2, "");
  // The nine bytes are C:\M, a zero and junk; only the four before the zero are written, then
  // CrLf.
  WriteLine(2, Text("C:\\M\0junk", 9));
  WriteLine(2, "Ordner w\xE4hlen");
  CloseFile(2);
  EXPECT_EQ(LastIoResult(), 0);
  EXPECT_EQ(tree.Bytes("config.dat"), "%2 - %1\r\n\r\nC:\\M\r\nOrdner w\xE4hlen\r\n");
}

TEST_F(FileSlots, ReadLineInTextMode) {
  // One ReadLine returns at most 32767 bytes and the next call goes on from there. The line of
  // 70000 bytes therefore comes as 32767, 32767 and 70000 - 65534 = 4466 bytes.
  const Text piece(32767, 'x');
  const struct {
    Text file;
    std::vector<Text> lines;
  } cases[] = {
      {"%1 - %2\r\nC:\\Musik\r\n", {"%1 - %2", "C:\\Musik"}},
      {"%1 - %2\nC:\\Musik\n", {"%1 - %2", "C:\\Musik"}},
      {"one\r\n\r\nthree", {"one", "", "three"}},
      {"a\rb\r\n", {"a\rb"}},
      {"", {}},
      // Line ends across the boundaries of the reads from disk.
      {Text(4095, 'x') + "\r\nz", {Text(4095, 'x'), "z"}},
      {Text(4096, 'x') + "\r\nz", {Text(4096, 'x'), "z"}},
      {piece + "\r\nz", {piece, "z"}},
      {Text(70000, 'x') + "\r\nend\r\n", {piece, piece, Text(70000 - 2 * 32767, 'x'), "end"}},
  };
  for (const auto& c : cases) {
    AssignFile(1, tree.AddFile("lines.txt", c.file));
    OpenRead(1);
    EXPECT_EQ(LastIoResult(), 0);
    for (const Text& line : c.lines) {
      EXPECT_EQ(ReadLine(1), line) << c.file.substr(0, 20);
      EXPECT_EQ(LastIoResult(), 0);
    }
    // Reading past the end is no error: it gives an empty text and result 0 however often it is
    // called, so a caller cannot tell it from an empty line by these two.
    for (int call = 0; call < 3; ++call) {
      EXPECT_EQ(ReadLine(1), "") << "after the end, " << c.file.substr(0, 20);
      EXPECT_EQ(LastIoResult(), 0);
    }
    CloseFile(1);
    EXPECT_EQ(LastIoResult(), 0);
  }
}

TEST_F(FileSlots, RenameMovesTheFileAndKeepsTheSlotsName) {
  const Text song = tree.AddFile("song.mp3", "ID3 song");
  tree.AddFolder("Sub");
  AssignFile(3, song);
  RenameFile(3, tree.Path("Title.mp3"));
  EXPECT_EQ(LastIoResult(), 0);
  EXPECT_EQ(tree.Bytes("Title.mp3"), "ID3 song");
  EXPECT_EQ(tree.Bytes("song.mp3"), std::nullopt);

  RenameFile(3, tree.Path("Other.mp3"));  // the slot still names song.mp3
  EXPECT_EQ(LastIoResult(), ERROR_FILE_NOT_FOUND);

  // A rename does not change the name held by the slot. Only a new AssignFile makes it follow the
  // file, which is then moved into another folder.
  AssignFile(3, tree.Path("Title.mp3"));
  RenameFile(3, tree.Path("Sub\\Moved.mp3"));
  EXPECT_EQ(LastIoResult(), 0);
  EXPECT_EQ(tree.Bytes("Sub\\Moved.mp3"), "ID3 song");
}

TEST_F(FileSlots, RenameFailureLeavesTheSystemsCode) {
  const Text song = tree.AddFile("song.mp3", "song");
  tree.AddFile("taken.mp3", "taken");
  // An existing target is refused and not replaced, also when its name differs only in case. A
  // missing source and a missing target folder have different codes.
  const struct {
    Text from;
    Text to;
    int result;
  } cases[] = {
      {song, tree.Path("taken.mp3"), ERROR_ALREADY_EXISTS},
      {song, tree.Path("TAKEN.MP3"), ERROR_ALREADY_EXISTS},
      {tree.Path("missing.mp3"), tree.Path("new.mp3"), ERROR_FILE_NOT_FOUND},
      {song, tree.Path("nowhere\\new.mp3"), ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    AssignFile(3, c.from);
    RenameFile(3, c.to);
    EXPECT_EQ(LastIoResult(), c.result) << c.to;
    EXPECT_TRUE(shown().empty());
  }
  EXPECT_EQ(tree.Bytes("song.mp3"), "song");
  EXPECT_EQ(tree.Bytes("taken.mp3"), "taken");
  EXPECT_EQ(tree.Bytes("new.mp3"), std::nullopt);
}

TEST_F(FileSlots, RefusedRenameIsAccessDenied) {
  const Text song = tree.AddFile("song.mp3", "song");
  // The immutable flag of the Linux file system makes it refuse the rename. Setting it needs
  // privileges, so the test is skipped where that fails.
  ImmutableFile lock(song);
  if (!lock.locked()) GTEST_SKIP() << "chattr +i is not available here";
  AssignFile(3, song);
  RenameFile(3, tree.Path("Title.mp3"));
  EXPECT_EQ(LastIoResult(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(tree.Bytes("song.mp3"), "song");
  EXPECT_EQ(tree.Bytes("Title.mp3"), std::nullopt);
}

TEST_F(FileSlots, AttributesAreReadAndWritten) {
  AssignFile(5, tree.AddFile("song.mp3", "song"));
  const std::int32_t plain = ReadAttributes(5);
  EXPECT_EQ(plain & FILE_ATTRIBUTE_READONLY, 0);
  // Each write replaces the whole set, so read-only is gone again once hidden is written. The list
  // ends with plain, which leaves an ordinary file for the tree to remove.
  for (std::int32_t attributes : {plain | FILE_ATTRIBUTE_READONLY, plain | FILE_ATTRIBUTE_HIDDEN, plain}) {
    WriteAttributes(5, attributes);
    EXPECT_EQ(ReadAttributes(5), attributes);
  }
  AssignFile(5, tree.AddFolder("folder"));
  EXPECT_NE(ReadAttributes(5) & FILE_ATTRIBUTE_DIRECTORY, 0);
  EXPECT_TRUE(shown().empty());
}

TEST_F(FileSlots, UnreadableAttributesAreFatal300) {
  const Text missing = tree.Path("gone.mp3");
  AssignFile(5, missing);
  EXPECT_THROW(ReadAttributes(5), ProgramEnded);
  EXPECT_THROW(WriteAttributes(5, 0x20), ProgramEnded);
  // Both calls failed and the boxes were not cleared in between, hence two.
  ASSERT_EQ(shown().size(), 2u);
  for (const ShownBox& box : shown()) {
    EXPECT_EQ(box.caption, "Datei kann nicht gelesen werden: " + missing);
    EXPECT_EQ(box.flags, kBoxOk | kBoxIconError);
  }

  shown().clear();
  SetRuntimeErrorMode(-1);
  // Silenced, the read falls back to the same 9 as for a bad slot, and the write returns without a
  // box.
  EXPECT_EQ(ReadAttributes(5), 9);
  WriteAttributes(5, 8);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(LastError().code, 300);
}

}  // namespace
