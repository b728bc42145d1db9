#include "runtime/core/text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The lines a reader gets from file when its bytes arrive chunk bytes at a
// time, as ReadLine gets them from the disk, up to the end of the file.
std::vector<Text> ReadAll(const Text& file, std::size_t chunk) {
  std::vector<std::uint8_t> unread;
  std::size_t delivered = 0;
  std::vector<Text> lines;
  for (;;) {
    const bool atEnd = delivered == file.size();
    const LineCut cut = CutLine(unread, atEnd);
    if (!cut.ready) {
      if (atEnd) {
        ADD_FAILURE() << "no line at the end of the bytes";
        return lines;
      }
      const std::size_t more = std::min(chunk, file.size() - delivered);
      unread.insert(unread.end(), file.begin() + delivered, file.begin() + delivered + more);
      delivered += more;
      continue;
    }
    EXPECT_LE(cut.length, cut.consumed);
    EXPECT_LE(cut.consumed, unread.size());
    if (cut.consumed == 0) {
      EXPECT_EQ(cut.length, 0u);
      return lines;  // the end of the file
    }
    lines.emplace_back(unread.begin(), unread.begin() + cut.length);
    unread.erase(unread.begin(), unread.begin() + cut.consumed);
  }
}

struct LinesCase {
  Text file;
  std::vector<Text> lines;
};

void ExpectLines(const LinesCase& c, std::initializer_list<std::size_t> chunks) {
  for (std::size_t chunk : chunks) EXPECT_EQ(ReadAll(c.file, chunk), c.lines) << "chunk " << chunk;
}

TEST(CutLine, EndsLinesAtLfOrCrLf) {
  const LinesCase cases[] = {
      {"%1 - %2\r\nC:\\Musik\r\n", {"%1 - %2", "C:\\Musik"}},
      {"%1 - %2\nC:\\Musik\n", {"%1 - %2", "C:\\Musik"}},
      {"one\r\ntwo\nthree", {"one", "two", "three"}},
      {"a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
      {"", {}},
      {"\r\n", {""}},
      {"a\rb\r\n", {"a\rb"}},  // a bare CR ends nothing
      {"a\r\r\n", {"a\r"}},
      {"x\r", {"x\r"}},
      {Text("a\0b\nc", 5), {Text("a\0b", 3), "c"}},
      {"\xE4\xF6\xFC\n", {"\xE4\xF6\xFC"}},
  };
  for (const LinesCase& c : cases) ExpectLines(c, {1, 2, 3, 4096});
}

TEST(CutLine, LongLinesComeInPiecesOf32767Bytes) {
  const Text piece(kLinePiece, 'x');
  const LinesCase cases[] = {
      {piece + "\r\nend", {piece, "end"}},
      {piece + "\nend", {piece, "end"}},
      {piece, {piece}},
      {piece + "y\r\n", {piece, "y"}},
      {piece + "y", {piece, "y"}},
      {piece + "\ry\n", {piece, "\ry"}},
      {piece + piece + "\r\n", {piece, piece}},  // no empty piece after an exact fit
      {piece + piece + "zz\n\n", {piece, piece, "zz", ""}},
  };
  // Chunks that split the line end after a piece in every way.
  for (const LinesCase& c : cases) ExpectLines(c, {1000, 4096, kLinePiece, kLinePiece + 1, kLinePiece + 2, 100000});
}

TEST(CutLine, AtTheEndOfTheFileEveryCallGivesAnEmptyLine) {
  for (int call = 0; call < 3; ++call) {
    const LineCut cut = CutLine({}, true);
    EXPECT_TRUE(cut.ready);
    EXPECT_EQ(cut.length, 0u);
    EXPECT_EQ(cut.consumed, 0u);
  }
}

TEST(LineToWrite, BytesUpToTheFirstZeroThenCrLf) {
  const struct {
    Text text;
    Text bytes;
  } cases[] = {
      {"%1 - %2", "%1 - %2\r\n"},
      {"", "\r\n"},
      {Text("C:\\M\0junk", 9), "C:\\M\r\n"},
      {Text("\0x", 2), "\r\n"},
      {"a\r\nb", "a\r\nb\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(LineToWrite(c.text), c.bytes);
}

}  // namespace
