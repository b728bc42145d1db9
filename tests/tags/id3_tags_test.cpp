#include "tags/id3_tags.h"

#include <gtest/gtest.h>

#include "runtime/numbers.h"
#include "tests/tags/tag_bytes.h"

namespace {

using namespace std::string_view_literals;

Bytes First(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); }

Text FrameText(const Bytes& head, std::string_view id = "TIT2") { return Id3v2FrameText(head, id, FindFirstBytes); }

Text Hex(const Text& s) {
  static const char digits[] = "0123456789abcdef";
  Text out;
  for (unsigned char c : s) out += Text{digits[c >> 4], digits[c & 15]};
  return out;
}

TEST(Id3v2Frame, TextIsDecodedByItsEncodingByteUpToItsTerminator) {
  const Bytes v23 = Id3v2Header(3), v24 = Id3v2Header(4);
  struct Case {
    const char* what;
    Bytes head;
    Text out;
  } cases[] = {
      {"Latin-1", v23 + TextFrame("TIT2", 0, B("Mädchen")), "Mädchen"},
      {"Latin-1 bytes as they are", v23 + TextFrame("TIT2", 0, B("\x80\x9F")), "\x80\x9F"},
      {"Latin-1 terminator", v23 + TextFrame("TIT2", 0, B("Song\0junk"sv)), "Song"},
      {"trailing blank kept", v23 + TextFrame("TIT2", 0, B("Band ")), "Band "},
      {"UTF-16 LE mark", v23 + TextFrame("TIT2", 1, Bytes{0xFF, 0xFE} + Utf16(u"Mädchen")), "Mädchen"},
      {"UTF-16 BE mark", v23 + TextFrame("TIT2", 1, Bytes{0xFE, 0xFF} + Utf16(u"Mädchen", true)), "Mädchen"},
      {"UTF-16 without mark", v23 + TextFrame("TIT2", 1, Utf16(u"Song")), "Song"},
      {"UTF-16 terminated", v23 + TextFrame("TIT2", 1, Bytes{0xFF, 0xFE} + Utf16(u"AC/DC\0x"sv)), "AC/DC"},
      {"UTF-16 without terminator", v23 + TextFrame("TIT2", 1, Bytes{0xFF, 0xFE} + Utf16(u"Song")) +
                                        TextFrame("TPE1", 1, Bytes{0xFF, 0xFE} + Utf16(u"Band")),
       "Song"},
      {"UTF-16 odd length", v23 + TextFrame("TIT2", 1, Bytes{0xFF, 0xFE} + Utf16(u"So") + Bytes{'n'}) + B("TPE1"),
       "So"},
      {"UTF-16 surrogate pair", v23 + TextFrame("TIT2", 1, Bytes{0xFF, 0xFE} + Utf16(u"a😀b")), "a\x01" "b"},
      {"UTF-16BE", v23 + TextFrame("TIT2", 2, Utf16(u"Straße", true)), "Straße"},
      {"UTF-8 list", v24 + TextFrame("TIT2", 3, Utf8(u8"Café\0Other"sv)), "Café"},
      {"UTF-8 that is not", v24 + TextFrame("TIT2", 3, B("Caf\xE9")), "Caf\xE9"},
      {"unknown encoding", v23 + TextFrame("TIT2", 4, B("Song")), ""},
      {"absent", v23 + TextFrame("TPE1", 0, B("Band")), ""},
      {"at offset 1", B("ITIT2") + Bytes{0, 0, 0, 5, 0, 0, 0} + B("Song"), ""},
      {"at offset 2", B("IDTIT2") + Bytes{0, 0, 0, 5, 0, 0, 0} + B("Song"), "Song"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(FrameText(c.head)), Hex(c.out)) << c.what;
}

TEST(Id3v2Frame, SizeIsSynchsafeOnlyInVersion4) {
  const Bytes frame = B("TIT2") + Bytes{0, 0, 1, 0x0A, 0, 0, 0} + Bytes(300, 'a');
  EXPECT_EQ(Length(FrameText(Id3v2Header(3) + frame)), 265);  // 0x10A - 1
  EXPECT_EQ(Length(FrameText(Id3v2Header(4) + frame)), 137);  // 1 << 7 | 0x0A, less the encoding byte
}

TEST(Id3v2Frame, ReadsStayInsideTheFirst1500BytesThatWereRead) {
  // Filler puts the identifier where wanted; no byte of it is 'T'.
  auto at = [](std::size_t offset, const Bytes& frame, std::size_t total = 0) {
    Bytes head = Id3v2Header(3) + Bytes(offset - 10, 'x') + frame;
    if (head.size() < total) head.resize(total, 'y');
    return head;
  };
  const Bytes song = B("TIT2") + Bytes{0, 0, 0, 5, 0, 0, 0} + B("Song");
  const Bytes huge = B("TIT2") + Bytes{0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0} + B("Song");
  struct Case {
    const char* what;
    Bytes head;
    Text out;
  } cases[] = {
      {"value to the last byte", at(1485, song), "Song"},
      {"value cut at 1500", at(1487, song, 1600), "So"},
      {"value cut at the bytes read", First(at(1000, song), 1013), "So"},
      {"size beyond everything", at(1000, huge), "Song"},
      {"encoding byte is the last", at(1489, song, 1600), ""},
      {"identifier in the last 4 bytes", at(1496, song, 1600), ""},
      {"identifier across the edge", at(1498, song, 1600), ""},
      {"cut inside the size", First(at(100, song), 106), ""},
      {"cut before the encoding byte", First(at(100, song), 110), ""},
      {"size 0", Id3v2Header(3) + B("TIT2") + Bytes{0, 0, 0, 0, 0, 0, 0} + B("Song"), ""},
      {"size 1", Id3v2Header(3) + B("TIT2") + Bytes{0, 0, 0, 1, 0, 0, 0} + B("Song"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameText(c.head), c.out) << c.what;
}

TEST(Id3v2Frame, AnyOffsetFromTheOutsideSearchIsChecked) {
  const Bytes head = Id3v2Header(3) + TextFrame("TIT2", 0, B("Song"));
  const auto size = static_cast<std::int32_t>(head.size());
  for (std::int32_t offset : {INT32_MIN, -1, 0, 1, size - 10, size - 4, size, size + 1, INT32_MAX}) {
    ByteSearch search = [offset](std::span<const std::uint8_t>, std::span<const std::uint8_t>) { return offset; };
    EXPECT_EQ(Id3v2FrameText(head, "TIT2", search), "") << offset;
  }
  ByteSearch truthful = [](std::span<const std::uint8_t> window, std::span<const std::uint8_t> pattern) {
    EXPECT_EQ(window.size(), 25u);
    EXPECT_EQ(Text(pattern.begin(), pattern.end()), "TIT2");
    return 10;
  };
  EXPECT_EQ(Id3v2FrameText(head, "TIT2", truthful), "Song");
}

Bytes Trailer(std::string_view marker, std::string_view title, std::uint8_t byte125, std::uint8_t byte126) {
  Bytes t = B(marker) + B(title);
  t.resize(125, ' ');
  return t + Bytes{byte125, byte126, 12};
}

TEST(Id3v1, TitleArtistAlbumAndTheTrackOfVersion11) {
  Bytes full = B("TAG") + B("Old Song"sv) + Bytes(22, 0) + B("Old Band") + Bytes(22, ' ') + B("Old Album") +
               Bytes(21, 0) + B("2001") + B("comment") + Bytes(22, 0) + Bytes{5, 17};
  ASSERT_EQ(full.size(), kId3v1Bytes);
  TagFields tags = Id3v1Fields(full);
  EXPECT_EQ(tags.title, "Old Song");
  EXPECT_EQ(tags.artist, "Old Band");
  EXPECT_EQ(tags.album, "Old Album");
  EXPECT_EQ(tags.track, "5");

  struct Case {
    Bytes trailer;
    Text title, track;
  } cases[] = {
      {Trailer("TAG", "Song", 0, 5), "Song", "5"},
      {Trailer("TAG", "Song", 0, 255), "Song", "255"},
      {Trailer("TAG", "Song", 'x', 'e'), "Song", ""},  // ID3v1.0: the comment's last letters
      {Trailer("TAG", "Song", ' ', ' '), "Song", ""},  // blank-padded comment
      {Trailer("TAG", "Song", 0, 0), "Song", ""},
      {Trailer("tAg", "  Song  ", 0, 1), "Song", "1"},
      {Trailer("TAG", "Song\0old"sv, 0, 5), "Song", "5"},  // the rest of an older, longer title
      {Trailer("TAG", "", 0, 3), "", "3"},
      {Trailer("TAX", "Song", 0, 5), "", ""},
      {Bytes(2, 0) + Trailer("TAG", "Song", 0, 5), "Song", "5"},  // the last 128 bytes count
      {First(Trailer("TAG", "Song", 0, 5), 127), "", ""},  // a file shorter than a trailer
  };
  for (const Case& c : cases) {
    TagFields t = Id3v1Fields(c.trailer);
    EXPECT_EQ(t.title, c.title);
    EXPECT_EQ(t.track, c.track) << c.title;
  }
}

TEST(Id3v2Track, NumberOrTextGivesWholeNumbersWherePossible) {
  SetDecimalPlaces(0);
  struct Case {
    Text in, out;
  } cases[] = {
      {"07", "7"},   {"+5", "5"},      {"", "0"},       {" 7 ", "7"},    {"1.5", "2"},   {"2.5", "3"},
      {"1,7", "1"},  {"-0.4", "0"},    {"3/12", "3/12"}, {"A1", "A1"},   {" 1.5", " 1.5"}, {"1.5a", "1.5a"},
      {"$10", "16"}, {" %101", "5"},   {"&17", "15"},    {"12 ", "12"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberOrText(c.in), c.out) << "'" << c.in << "'";
}

TEST(Mp3Tags, FramesWhenTheHeaderIsThereElseTheTrailer) {
  SetDecimalPlaces(0);
  const Bytes frames = TextFrame("TIT2", 0, B("AC/DC: Live?")) + TextFrame("TPE1", 1, Bytes{0xFF, 0xFE} + Utf16(u"Band")) +
                       TextFrame("TALB", 3, Utf8(u8"Größte")) + TextFrame("TRCK", 0, B("3/12"));
  const Bytes trailer = Trailer("TAG", "Trailer Song", 0, 9);
  struct Case {
    const char* what;
    Bytes head, trailer;
    TagFields out;
  } cases[] = {
      {"frames", Id3v2Header(3) + frames, {}, {"AC,DC  Live", "Band", "Größte", "03"}},
      {"trailer ignored", Id3v2Header(3) + frames, trailer, {"AC,DC  Live", "Band", "Größte", "03"}},
      {"no title, nothing cleaned",
       Id3v2Header(3) + TextFrame("TPE1", 0, B("AC/DC")) + TextFrame("TRCK", 0, B("3/12")),
       trailer,
       {"", "AC/DC", "", "3/12"}},
      {"no track frame", Id3v2Header(4) + TextFrame("TIT2", 0, B("Song")), {}, {"Song", "", "", "00"}},
      {"nothing found", Id3v2Header(3), trailer, {"", "", "", "0"}},
      {"lower-case id3 is no header", B("id3") + frames, trailer, {"Trailer Song", "", "", "09"}},
      {"neither", B("xyz"), Bytes(128, 0), {"", "", "", ""}},
      {"empty file", {}, {}, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    TagFields t = Mp3TagsFromBytes(c.head, c.trailer);
    EXPECT_EQ(t.title, c.out.title) << c.what;
    EXPECT_EQ(t.artist, c.out.artist) << c.what;
    EXPECT_EQ(t.album, c.out.album) << c.what;
    EXPECT_EQ(t.track, c.out.track) << c.what;
  }
}

}  // namespace
