/*
 * Checks reading and writing text files line by line, against real files in a temporary folder.
 * TempTree creates the files and gives back their raw bytes, so results are compared without going
 * through LineFile again. Success or failure shows in ok() after opening and after each step.
 * Where written bytes are compared, the LineFile has gone out of scope first.
 */
#include "runtime/line_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/temp_tree.h"

namespace {

TEST(LineFile, OpensOnlyWhatCanBeOpened) {
  TempTree tree;
  tree.AddFile("there.txt", "a\r\n");
  tree.AddFolder("folder");
  // The third name is two bytes long but starts with a zero, so a C string function would see an
  // empty name.
  const struct {
    Text name;
    bool forReading;
    bool ok;
  } cases[] = {
      {"", true, false},
      {"", false, false},
      {Text("\0x", 2), true, false},
      {tree.Path("missing.txt"), true, false},
      {tree.Path("folder"), true, false},
      {tree.Path("nowhere\\new.txt"), false, false},
      {tree.Path("there.txt"), true, true},
      {tree.Path("new.txt"), false, true},
  };
  for (const auto& c : cases) {
    const LineFile file = c.forReading ? LineFile::ForReading(c.name) : LineFile::ForWriting(c.name);
    EXPECT_EQ(file.ok(), c.ok) << c.name;
  }
  // Opening for writing alone creates the file, even when no line follows.
  EXPECT_EQ(tree.Bytes("new.txt"), "");
}

TEST(LineFile, AStepItIsNotOpenForFailsAndChangesNothing) {
  TempTree tree;
  const Text path = tree.AddFile("a.txt", "line\r\n");
  {
    LineFile reading = LineFile::ForReading(path);
    reading.WriteLine("x");
    EXPECT_FALSE(reading.ok());
  }
  {
    LineFile writing = LineFile::ForWriting(tree.Path("b.txt"));
    EXPECT_EQ(writing.ReadLine(), "");
    EXPECT_FALSE(writing.ok());
  }
  {
    // With no file open at all, both steps must still return normally, and reading gives an empty
    // line.
    LineFile missing = LineFile::ForReading(tree.Path("missing\\x.txt"));
    EXPECT_EQ(missing.ReadLine(), "");
    missing.WriteLine("x");
    EXPECT_FALSE(missing.ok());
  }
  EXPECT_EQ(tree.Bytes("a.txt"), "line\r\n");
}

TEST(LineFile, WriteLineWritesBytesUpToAZeroThenCrLf) {
  TempTree tree;
  tree.AddFile("config.dat", "an older and much longer content\r\n");
  {
    LineFile config = LineFile::ForWriting(tree.Path("config.dat"));  // empties it
    config.WriteLine("%2 - %1");
    config.WriteLine("");
    // Nine bytes go in, but only the four before the zero, "C:\M", reach the file.
    config.WriteLine(Text("C:\\M\0junk", 9));
    config.WriteLine("Ordner w\xE4hlen");
    EXPECT_TRUE(config.ok());
  }
  EXPECT_EQ(tree.Bytes("config.dat"), "%2 - %1\r\n\r\nC:\\M\r\nOrdner w\xE4hlen\r\n");
}

TEST(LineFile, ReadLineInTextMode) {
  TempTree tree;
  // The longest piece one ReadLine returns. A line of 70000 bytes comes as 32767, 32767 and 4466,
  // and a line of exactly 32767 is not followed by an extra empty one.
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
    LineFile file = LineFile::ForReading(tree.AddFile("lines.txt", c.file));
    for (const Text& line : c.lines) EXPECT_EQ(file.ReadLine(), line) << c.file.substr(0, 20);
    // Reading past the end gives empty lines and leaves ok() true, so neither tells the end from
    // an empty line.
    for (int call = 0; call < 3; ++call) EXPECT_EQ(file.ReadLine(), "") << "after the end, " << c.file.substr(0, 20);
    EXPECT_TRUE(file.ok()) << c.file.substr(0, 20);
  }
}

}  // namespace
