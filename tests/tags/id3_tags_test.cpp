/*
 * Checks how ID3v1 and ID3v2 tags are read, from the text of a single frame up to whole MP3 files.
 * Input is built byte by byte with small helpers, passed through the frame reader, the trailer
 * reader or the two MP3 readers, and compared with tables of expected fields. The later tests also
 * cover the cost of reading: a counting search shows when the frame walk gives way to a search,
 * and a recording byte source shows which stretches of a file were asked for. Tests share no
 * changing state, so they can run in any order.
 */
#include "tags/end_tags.h"
#include "tags/id3_tags.h"
#include "tags/mp3_tags.h"

#include <gtest/gtest.h>

#include "tests/tags/read_fields.h"
#include "tests/tags/tag_bytes.h"

namespace {

using namespace std::string_view_literals;

// n must not exceed b.size(), since the end iterator is computed without a check.
Bytes First(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); }

// Takes the head-only path with the built-in search and code page 1252 output. It yields one
// frame's raw text, without the trailer fallback and the finishing that the MP3 tests further down
// go through.
Text FrameText(const Bytes& head, std::string_view id = "TIT2") {
  return Id3v2FrameText(head, id, FindFirstBytes, TextEncoding::cp1252);
}

// Writes each byte as two digits, high half first, so 0xE9 becomes "e9" and a failed comparison
// shows exact bytes whatever the console can print. The loop variable must be unsigned: as a
// signed char 0xE9 is negative, and c >> 4 would index before the table.
Text Hex(const Text& s) {
  static const char digits[] = "0123456789abcdef";
  Text out;
  for (unsigned char c : s) out += Text{digits[c >> 4], digits[c & 15]};
  return out;
}

// The byte after the frame header picks the decoding: 0 Latin-1, 1 UTF-16 with an optional mark, 2
// UTF-16BE, 3 UTF-8; 4 gives no text. An odd last byte of UTF-16 is dropped, and a surrogate pair
// becomes the single byte 1. That expected literal is split because "\x01b" would be read as the
// one escape 0x1B. The last two cases fix the lowest offset at which an identifier counts: 2 is
// accepted, 1 is not.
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
      {"blanks trimmed", v23 + TextFrame("TIT2", 0, B(" Band \xA0")), "Band"},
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
  // The seven bytes after the identifier are four of size, two of flags and the encoding byte 0.
  // The 300 letters outnumber both readings of the size, so the size alone decides how long the
  // text is.
  const Bytes frame = B("TIT2") + Bytes{0, 0, 1, 0x0A, 0, 0, 0} + Bytes(300, 'a');
  EXPECT_EQ(Length(FrameText(Id3v2Header(3) + frame)), 265);  // 0x10A - 1
  EXPECT_EQ(Length(FrameText(Id3v2Header(4) + frame)), 137);  // 1 << 7 | 0x0A, less the encoding byte
}

// The value starts 11 bytes after the identifier: 4 of identifier, 4 of size, 2 of flags, 1 of
// encoding. At offset 1485 "Song" thus fills bytes 1496 to 1499 and is whole; at 1487 it starts at
// 1498 and only "So" remains; at 1489 the encoding byte is byte 1499 and no text is left.
TEST(Id3v2Frame, ReadsStayInsideTheFirst1500BytesThatWereRead) {
  // Filler puts the identifier where wanted; no byte of it is 'T'.
  auto at = [](std::size_t offset, const Bytes& frame, std::size_t total = 0) {
    // The header takes 10 bytes, so the frame lands exactly at the given offset. An offset below
    // 10 would wrap around in this unsigned subtraction.
    Bytes head = Id3v2Header(3) + Bytes(offset - 10, 'x') + frame;
    // Only ever lengthens the head. A total of 1600 puts real bytes behind the limit of 1500, so a
    // value that is cut there was cut by the limit and not by the end of the data.
    if (head.size() < total) head.resize(total, 'y');
    return head;
  };
  const Bytes song = B("TIT2") + Bytes{0, 0, 0, 5, 0, 0, 0} + B("Song");
  // The largest positive 32-bit size: adding it to an offset in 32 bits would overflow. The text
  // is expected to run to the end of the bytes at hand.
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

// A search passed in by the caller may return any number, so its answer must be checked before
// bytes are read there.
TEST(Id3v2Frame, AnyOffsetFromTheOutsideSearchIsChecked) {
  const Bytes head = Id3v2Header(3) + TextFrame("TIT2", 0, B("Song"));
  const auto size = static_cast<std::int32_t>(head.size());
  // The head is 25 bytes long with the identifier at 10. Offset size - 10 is 15, which leaves ten
  // bytes and so no room for an encoding byte; size - 4 leaves room for an identifier alone. The
  // others lie before the identifier, at the end or outside.
  for (std::int32_t offset : {INT32_MIN, -1, 0, 1, size - 10, size - 4, size, size + 1, INT32_MAX}) {
    ByteSearch search = [offset](std::span<const std::uint8_t>, std::span<const std::uint8_t>) { return offset; };
    EXPECT_EQ(Id3v2FrameText(head, "TIT2", search, TextEncoding::cp1252), "") << offset;
  }
  // The expectations inside the search pin down what it is handed: the whole head as the window,
  // and the four letters of the identifier without a terminating zero.
  ByteSearch truthful = [](std::span<const std::uint8_t> window, std::span<const std::uint8_t> pattern) {
    EXPECT_EQ(window.size(), 25u);
    EXPECT_EQ(Text(pattern.begin(), pattern.end()), "TIT2");
    return 10;
  };
  EXPECT_EQ(Id3v2FrameText(head, "TIT2", truthful, TextEncoding::cp1252), "Song");
}

// Builds a 128-byte ID3v1 trailer with chosen bytes 125 and 126. A zero at 125 followed by a
// non-zero byte makes the latter the track number of ID3v1.1; otherwise both belong to the
// comment. The title should keep to 30 characters, since a longer one runs on into the artist's
// field.
Bytes Trailer(std::string_view marker, std::string_view title, std::uint8_t byte125, std::uint8_t byte126) {
  Bytes t = B(marker) + B(title);
  t.resize(125, ' ');
  return t + Bytes{byte125, byte126, 12};
}

TEST(Id3v1, TitleArtistAlbumAndTheTrackOfVersion11) {
  // Title, artist and album are each filled up to 30 bytes, with zeros or with blanks. Then come 4
  // bytes of year and 29 of comment, whose last zero is byte 125, so that the 5 after it is the
  // track: 3 + 90 + 4 + 29 + 2 = 128.
  Bytes full = B("TAG") + B("Old Song"sv) + Bytes(22, 0) + B("Old Band") + Bytes(22, ' ') + B("Old Album") +
               Bytes(21, 0) + B("2001") + B("comment") + Bytes(22, 0) + Bytes{5, 17};
  ASSERT_EQ(full.size(), kId3v1Bytes);
  TagFields tags = FirstValues(Id3v1Values(full, TextEncoding::cp1252));
  EXPECT_EQ(tags.title, "Old Song");
  EXPECT_EQ(tags.artist, "Old Band");
  EXPECT_EQ(tags.album, "Old Album");
  EXPECT_EQ(tags.track, "5");

  // The marker is matched without regard to case here, unlike the "ID3" of a leading tag, which
  // must be in capitals. A wrong marker or a trailer one byte short gives no fields at all, not
  // even the track.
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
    TagFields t = FirstValues(Id3v1Values(c.trailer, TextEncoding::cp1252));
    EXPECT_EQ(t.title, c.title);
    EXPECT_EQ(t.track, c.track) << c.title;
  }
}

// Halves round up, not to even: "2.5" gives "3". The prefixes $, % and & mean hexadecimal, binary
// and octal, so "&17" is 8 + 7 = 15. Blanks around a whole number are ignored, but " 1.5" stays
// text as it stands. The twenty nines come out as 1 followed by twenty zeros, which is the nearest
// double.
TEST(Id3v2Track, NumberOrTextGivesWholeNumbersWherePossible) {
  struct Case {
    Text in, out;
  } cases[] = {
      {"07", "7"},   {"+5", "5"},      {"", "0"},       {" 7 ", "7"},    {"1.5", "2"},   {"2.5", "3"},
      {"1,7", "1"},  {"-0.4", "0"},    {"3/12", "3/12"}, {"A1", "A1"},   {" 1.5", " 1.5"}, {"1.5a", "1.5a"},
      {"$10", "16"}, {" %101", "5"},   {"&17", "15"},    {"12 ", "12"},
      {"0000", "0"}, {"000000012", "12"}, {"1234567890", "1234567890"},
      {"99999999999999999999", "100000000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberOrText(c.in), c.out) << "'" << c.in << "'";
}

// The tags' search and ProSpeed.dll's are one: an empty pattern is found nowhere.
TEST(Id3v2Frames, TheSearchFindsNoEmptyPattern) {
  EXPECT_EQ(FindFirstBytes(B("ID3 TIT2"), B("TIT2")), 4);
  // std::search would report an empty pattern at the very start, so a replacement built on it
  // needs a check of its own.
  EXPECT_EQ(FindFirstBytes(B("ID3 TIT2"), {}), -1);
  EXPECT_EQ(FindFirstBytes({}, {}), -1);
}

// A decimal track reaches the name as a whole number.
TEST(Id3v2Track, ADecimalTrackIsRounded) {
  // 3.7 becomes 4, and the finished track is written with two digits.
  const Bytes head = Id3v2Header(3) + TextFrame("TIT2", 0, B("Song")) + TextFrame("TRCK", 0, B("3.7"));
  EXPECT_EQ(Finished(Mp3TagsFromBytes(head, {}, TextEncoding::cp1252), TextEncoding::cp1252).track, "04");
}

// The frames' own encodings, written in UTF-8: UTF-16 and UTF-8 frames keep
// every letter, a Latin-1 trailer's letters become UTF-8.
TEST(Mp3Tags, Utf8OutputKeepsTheLettersOfEveryFrameEncoding) {
  // Copies the UTF-8 code units of a char8_t literal into a plain Text without converting them.
  auto text = [](std::u8string_view s) { return Text(s.begin(), s.end()); };
  // One frame for each encoding. In the Latin-1 album ö and ß are the single bytes F6 and DF; in
  // the output each must take two bytes, C3 B6 and C3 9F.
  const Bytes head = Id3v2Header(3) + TextFrame("TIT2", 1, Bytes{0xFF, 0xFE} + Utf16(u"Группа крови")) +
                     TextFrame("TPE1", 3, Utf8(u8"Кино")) + TextFrame("TALB", 0, B("Gr\xF6\xDFte"));
  const TagFields tags = Finished(Mp3TagsFromBytes(head, {}, TextEncoding::utf8, FindFirstBytes), TextEncoding::utf8);
  // Outside the macros, which spell their arguments in code page 1252.
  const Text title = text(u8"Группа крови"), artist = text(u8"Кино"), album = text(u8"Größte");
  EXPECT_EQ(tags.title, title);
  EXPECT_EQ(tags.artist, artist);
  EXPECT_EQ(tags.album, album);
  // The head has no tag, so both values come from the trailer: the byte E9 turns into C3 A9, and
  // track 9 into "09".
  const TagFields old =
      Finished(Mp3TagsFromBytes(B("no tag"), Trailer("TAG", "Caf\xE9", 0, 9), TextEncoding::utf8, FindFirstBytes),
               TextEncoding::utf8);
  EXPECT_EQ(old.title, text(u8"Café"));
  EXPECT_EQ(old.track, "09");
}

// Each field is taken from the trailer only when the frames lack it. Cleaning and the two-digit
// track depend on a title being found in either place: with one, "AC/DC" becomes "AC,DC", "3/12"
// becomes "03" and a missing track "00"; without one, the values stay as they were read.
TEST(Mp3Tags, TheFramesFirstAndTheTrailerForWhatTheyLack) {
  // The title holds three characters that cleaning replaces: the slash becomes a comma and the
  // colon a blank, hence the two blanks in "AC,DC  Live"; the question mark at the end leaves
  // nothing behind.
  const Bytes frames = TextFrame("TIT2", 0, B("AC/DC: Live?")) +
                       TextFrame("TPE1", 1, Bytes{0xFF, 0xFE} + Utf16(u"Band")) +
                       TextFrame("TALB", 3, Utf8(u8"Größte")) + TextFrame("TRCK", 0, B("3/12"));
  const Bytes trailer = Trailer("TAG", "Trailer Song", 0, 9);
  struct Case {
    const char* what;
    Bytes head, trailer;
    // Filled in the order title, artist, album, track.
    TagFields out;
  } cases[] = {
      {"frames", Id3v2Header(3) + frames, {}, {"AC,DC  Live", "Band", "Größte", "03"}},
      {"trailer ignored", Id3v2Header(3) + frames, trailer, {"AC,DC  Live", "Band", "Größte", "03"}},
      {"no title, nothing cleaned",
       Id3v2Header(3) + TextFrame("TPE1", 0, B("AC/DC")) + TextFrame("TRCK", 0, B("3/12")),
       Trailer("TAG", "", 0, 9),
       {"", "AC/DC", "", "3/12"}},
      {"no title: the trailer's title beside the frames' fields",
       Id3v2Header(3) + TextFrame("TPE1", 0, B("AC/DC")) + TextFrame("TRCK", 0, B("3/12")),
       trailer,
       {"Trailer Song", "AC,DC", "", "03"}},
      {"no album: the trailer's album",
       Id3v2Header(3) + TextFrame("TIT2", 0, B("Song")) + TextFrame("TPE1", 0, B("Band")),
       B("TAG") + Bytes(60, 0) + B("Old Album") + Bytes(56, 0),
       {"Song", "Band", "Old Album", "00"}},
      {"no track frame", Id3v2Header(4) + TextFrame("TIT2", 0, B("Song")), {}, {"Song", "", "", "00"}},
      {"nothing found", Id3v2Header(3), Trailer("TAX", "Song", 0, 9), {"", "", "", ""}},
      {"lower-case id3 is no header", B("id3") + frames, trailer, {"Trailer Song", "", "", "09"}},
      {"neither", B("xyz"), Bytes(128, 0), {"", "", "", ""}},
      {"empty file", {}, {}, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    TagFields t = Finished(Mp3TagsFromBytes(c.head, c.trailer, TextEncoding::cp1252), TextEncoding::cp1252);
    EXPECT_EQ(t.title, c.out.title) << c.what;
    EXPECT_EQ(t.artist, c.out.artist) << c.what;
    EXPECT_EQ(t.album, c.out.album) << c.what;
    EXPECT_EQ(t.track, c.out.track) << c.what;
  }
}

// A file in memory that records the reads made of it; its size may claim
// more than the bytes held.
struct RecordingFile : MemoryByteSource {
  using MemoryByteSource::MemoryByteSource;
  // Notes the length that was asked for, not the length delivered, so a read past the end of the
  // bytes shows up at its full size.
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    reads.push_back({position, out.size()});
    return MemoryByteSource::ReadAt(position, out);
  }
  // Position and requested length of the reads, in the order they were made.
  std::vector<std::pair<std::uint64_t, std::size_t>> reads;
};

// Goes through a byte source, so the reader itself decides which parts of the file to fetch,
// whereas Mp3TagsFromBytes is handed the head and the trailer.
TagFields FromFile(const Bytes& file) {
  MemoryByteSource source(file);
  return Finished(Mp3TagsFromSource(source, TextEncoding::cp1252), TextEncoding::cp1252);
}

// Holds neither "ID3" nor "TAG", and at 204 bytes is longer than a trailer, so a file that ends
// with it has no ID3v1 tag.
const Bytes kAudio = Bytes{0xFF, 0xFB, 0x90, 0x64} + Bytes(200, 0x55);

// In 2.2 and 2.3 the whole tag is unsynchronised and must be restored before its frames are
// walked. The artist frame of the "restored bytes" case counts 5 bytes but occupies 7, so stepping
// by 5 in the raw bytes would miss the title. In 2.4 each frame is restored by itself. Flag bits
// also differ by version: 0x40 on a frame is a group byte in 2.4 but encryption in 2.3, where the
// frame is skipped.
TEST(Mp3Tags, TheFramesOfEachVersionAndItsFlags) {
  // 1 byte of encoding, 2 of mark and 14 of letters make 17, the length indicator used below: it
  // counts the bytes before zeros are inserted.
  const Bytes utf16 = Bytes{1, 0xFF, 0xFE} + Utf16(u"Mädchen");  // FF FE needs unsynchronising
  // The sv suffix keeps the literal's full length although it begins with a zero, the Latin-1
  // encoding byte.
  const Bytes latin1 = B("\0Song"sv);
  // A complete title frame planted where the walk must not find it: inside another frame, after
  // padding, behind the tag's end or after the real title. Only when the tag does not start with a
  // valid frame is "Fake" the right answer, because the plain search then takes over.
  const Bytes fakeTitle = TextFrame("TIT2", 0, B("Fake"));
  struct Case {
    const char* what;
    Bytes tag;
    Text title;
  } cases[] = {
      {"2.2", Id3v2Tag(2, Frame22("TT2", latin1) + Frame22("TP1", B("\0Band"sv))), "Song"},
      {"2.2 UTF-16", Id3v2Tag(2, Frame22("TT2", utf16)), "Mädchen"},
      {"2.2 compressed tag", Id3v2Tag(2, Frame22("TT2", latin1), 0x40), ""},
      {"2.2 four-letter frames are none", Id3v2Tag(2, Frame(3, "TIT2", latin1)), ""},
      {"2.3 unsynchronised tag", Id3v2Tag(3, Unsynchronised(Frame(3, "TIT2", utf16)), 0x80), "Mädchen"},
      {"2.2 unsynchronised tag", Id3v2Tag(2, Unsynchronised(Frame22("TT2", utf16)), 0x80), "Mädchen"},
      {"2.3 unsynchronised, size counts restored bytes",
       Id3v2Tag(3, Unsynchronised(Frame(3, "TPE1", Bytes{1, 0xFF, 0xFE, 0xFF, 0xFE}) + Frame(3, "TIT2", latin1)), 0x80),
       "Song"},
      {"2.4 unsynchronised tag", Id3v2Tag(4, Frame(4, "TIT2", Unsynchronised(utf16)), 0x80), "Mädchen"},
      {"2.4 unsynchronised frame", Id3v2Tag(4, Frame(4, "TIT2", Unsynchronised(utf16), 0x02)), "Mädchen"},
      {"2.3 unsynchronised Latin-1", Id3v2Tag(3, Unsynchronised(Frame(3, "TIT2", B("\0A\xFF\xE9"sv))), 0x80),
       "A\xFF\xE9"},
      {"2.3 FF 00 kept without the flag", Id3v2Tag(3, Frame(3, "TIT2", B("\0A\xFF\0\xE9"sv))), "A\xFF"},
      {"2.4 FF 00 kept without the flags", Id3v2Tag(4, Frame(4, "TIT2", B("\0A\xFF\0\xE9"sv))), "A\xFF"},
      {"2.4 length indicator", Id3v2Tag(4, Frame(4, "TIT2", Synchsafe(5) + latin1, 0x01)), "Song"},
      {"2.4 length indicator and unsynchronised",
       Id3v2Tag(4, Frame(4, "TIT2", Synchsafe(17) + Unsynchronised(utf16), 0x03)), "Mädchen"},
      {"2.4 length indicator cut", Id3v2Tag(4, Frame(4, "TIT2", Bytes{0, 0}, 0x01)), ""},
      {"2.4 group byte", Id3v2Tag(4, Frame(4, "TIT2", Bytes{7} + latin1, 0x40)), "Song"},
      {"2.3 group byte", Id3v2Tag(3, Frame(3, "TIT2", Bytes{7} + latin1, 0x20)), "Song"},
      {"2.3 compressed", Id3v2Tag(3, Frame(3, "TIT2", Bytes{0, 0, 0, 5, 0x78, 0x9C, 'S'}, 0x80)), ""},
      {"2.3 encrypted", Id3v2Tag(3, Frame(3, "TIT2", Bytes{0x80} + latin1, 0x40)), ""},
      {"2.4 compressed", Id3v2Tag(4, Frame(4, "TIT2", Synchsafe(5) + Bytes{0x78, 0x9C, 'S'}, 0x09)), ""},
      {"2.4 encrypted", Id3v2Tag(4, Frame(4, "TIT2", Bytes{0x80} + latin1, 0x04)), ""},
      {"2.3 extended header", Id3v2Tag(3, BigEndian(6, 4) + Bytes(6, 0) + Frame(3, "TIT2", latin1), 0x40), "Song"},
      {"2.4 extended header", Id3v2Tag(4, Synchsafe(6) + Bytes{1, 0} + Frame(4, "TIT2", latin1), 0x40), "Song"},
      {"2.3 extended header beyond the tag", Id3v2Tag(3, BigEndian(600, 4) + Frame(3, "TIT2", latin1), 0x40), ""},
      {"identifier inside another frame",
       Id3v2Tag(3, Frame(3, "PRIV", B("x\0"sv) + fakeTitle) + Frame(3, "TIT2", latin1)), "Song"},
      {"first of two frames", Id3v2Tag(3, Frame(3, "TIT2", latin1) + fakeTitle), "Song"},
      {"padding ends the frames", Id3v2Tag(3, Frame(3, "TPE1", latin1) + Bytes(20, 0) + fakeTitle), ""},
      {"the tag's size ends the frames", Id3v2Tag(3, Frame(3, "TPE1", latin1)) + fakeTitle, ""},
      {"no frame header: searched as before", Id3v2Tag(3, B("tit2") + Bytes(6, 0) + fakeTitle), "Fake"},
      {"unknown version", Id3v2Tag(5, Frame(3, "TIT2", latin1)), ""},
      {"frame larger than the tag", Id3v2Tag(3, B("TIT2") + BigEndian(900, 4) + Bytes{0, 0} + latin1), "Song"},
  };
  // No file here has a trailer, so a title can only have come from the tag.
  for (const Case& c : cases) EXPECT_EQ(Hex(FromFile(c.tag + kAudio).title), Hex(c.title)) << c.what;
}

TEST(Mp3Tags, BlankValuesCountAsAbsent) {
  const Bytes trailer = Trailer("TAG", "Old Song", 0, 4);
  // Both arguments are whole frame contents, encoding byte included. There is no track frame, so
  // the track shows what the trailer gave: "04" beside a title, a bare "4" without one, and "00"
  // when there is a title but no trailer.
  auto tag = [](const Bytes& title, const Bytes& artist) {
    return Id3v2Tag(3, Frame(3, "TIT2", title) + Frame(3, "TPE1", artist) + TextFrame("TALB", 0, B(" Album ")));
  };
  const Bytes band = B("\0Band"sv);
  struct Case {
    const char* what;
    Bytes file;
    TagFields out;
  } cases[] = {
      {"blank title: the trailer's title", tag(B("\0 \t\xA0 "sv), band) + kAudio + trailer,
       {"Old Song", "Band", "Album", "04"}},
      {"UTF-16 blank title", tag(Bytes{1, 0xFF, 0xFE} + Utf16(u"\u00A0 "), band) + kAudio + trailer,
       {"Old Song", "Band", "Album", "04"}},
      {"blank title, no trailer", tag(B("\0  "sv), band) + kAudio, {"", "Band", "Album", ""}},
      {"blank artist", tag(B("\0Song"sv), B("\0 \t "sv)) + kAudio + trailer, {"Song", "", "Album", "04"}},
      {"values trimmed", tag(B("\0 Song "sv), band) + kAudio, {"Song", "Band", "Album", "00"}},
      {"blank trailer title", tag(B("\0 "sv), band) + kAudio + Trailer("TAG", "   ", 0, 4),
       {"", "Band", "Album", "4"}},
  };
  for (const Case& c : cases) {
    TagFields t = FromFile(c.file);
    EXPECT_EQ(t.title, c.out.title) << c.what;
    EXPECT_EQ(t.artist, c.out.artist) << c.what;
    EXPECT_EQ(t.album, c.out.album) << c.what;
    EXPECT_EQ(t.track, c.out.track) << c.what;
  }
}

// A search costs one call for each field still missing when the walk meets bytes that are no
// frame: four if garbage comes first, three if the artist was read before it. Fewer bytes than a
// frame header at the tag's end count as a normal end, so nothing is searched even though album
// and track are missing.
TEST(Mp3Tags, TheSearchIsAskedOnlyWhereTheFramesBreakOff) {
  int calls = 0;
  ByteSearch counted = [&calls](std::span<const std::uint8_t> window, std::span<const std::uint8_t> pattern) {
    ++calls;
    return FindFirstBytes(window, pattern);
  };
  const Bytes title = TextFrame("TIT2", 0, B("Song"));
  struct Case {
    const char* what;
    Bytes tag;
    Text title;
    int calls;
  } cases[] = {
      {"frames", Id3v2Tag(3, TextFrame("TPE1", 0, B("Band")) + title), "Song", 0},
      {"too few bytes for a header after the frames",
       Id3v2Tag(3, TextFrame("TPE1", 0, B("Band")) + title + B("x\x01yz")), "Song", 0},
      {"garbage first", Id3v2Tag(3, B("x\x01yz") + Bytes(6, 0) + title), "Song", 4},
      {"garbage before the title", Id3v2Tag(3, TextFrame("TPE1", 0, B("Band")) + B("x\x01yz") + Bytes(6, 0) + title),
       "Song", 3},
  };
  for (const Case& c : cases) {
    // The search holds a reference to this one counter, so it must start from zero for each case.
    calls = 0;
    Bytes file = c.tag + kAudio;
    MemoryByteSource source(file);
    EXPECT_EQ(Finished(Mp3TagsFromSource(source, TextEncoding::cp1252, counted), TextEncoding::cp1252).title, c.title)
        << c.what;
    EXPECT_EQ(calls, c.calls) << c.what;
  }
}

using Reads = std::vector<std::pair<std::uint64_t, std::size_t>>;

// The stretches of the file that the reads covered, pieces that follow one
// another taken as one: a long tag is read on in several pieces.
Reads Covered(const Reads& reads) {
  Reads covered;
  for (const auto& [at, n] : reads) {
    // Joins a read only when it starts exactly where the last stretch ends: {0, 1500} and {1500,
    // 500} become {0, 2000}. A gap, an overlap or a step back starts a new entry, so repeated
    // reads stay visible.
    if (!covered.empty() && covered.back().first + covered.back().second == at)
      covered.back().second += n;
    else
      covered.push_back({at, n});
  }
  return covered;
}

// The one read that finds the tags at a file's end: its last bytes, none
// of the tag at its start.
std::pair<std::uint64_t, std::size_t> EndRead(std::uint64_t fileSize, std::uint64_t tagBytes) {
  // The comparison comes before the subtraction because these are unsigned: a file shorter than
  // the tail would otherwise wrap to a huge position. tagBytes must not exceed fileSize, or the
  // length below would wrap in the same way.
  const std::uint64_t from = std::max(tagBytes, fileSize >= kEndTailBytes ? fileSize - kEndTailBytes : 0);
  return {from, static_cast<std::size_t>(fileSize - from)};
}

// Reading should stop as soon as the answer is known. The rest of the tag is fetched only if the
// frames run past the first bytes, and the file's end only if a field is still missing after that.
TEST(Mp3Tags, TheRestOfTheTagIsReadOnlyWhenAFrameIsNotInTheFirstBytes) {
  // Large enough to push frames placed after it beyond the first read.
  const Bytes cover = Frame(3, "APIC", B("\0image/jpeg\0\x03\0"sv) + Bytes(3000, 0xD8));
  // All four fields are present, so the end of the file need not be read even when a trailer is
  // there.
  const Bytes texts = TextFrame("TIT2", 0, B("Song")) + TextFrame("TPE1", 0, B("Band")) +
                      TextFrame("TALB", 0, B("Album")) + TextFrame("TRCK", 0, B("7"));
  const Bytes v1 = Trailer("TAG", "Old Song", 0, 4);
  const std::size_t head = kMp3HeadBytes;
  const Bytes coverFirst = Id3v2Tag(3, cover + texts);
  const Bytes coverFirst24 = Id3v2Tag(4, Frame(4, "APIC", Bytes(3000, 0xD8)) + Frame(4, "TIT2", B("\0Song"sv)));
  // 0xFF 0xFF is written 0xFF 0x00 0xFF: the raw tag is twice as long.
  const Bytes unsynchronised =
      Id3v2Tag(3, Unsynchronised(Frame(3, "APIC", Bytes(3000, 0xFF)) + Frame(3, "TIT2", B("\0Song"sv))), 0x80);
  // The title's text starts at 10 + 10 + 1400 + 11 = 1431, so the first 1500 bytes hold 69 of its
  // 100 letters. The finished title is cut to 64 either way; only the list of reads proves that
  // the frame was completed first.
  const Bytes titleCut = Id3v2Tag(3, Frame(3, "PRIV", Bytes(1400, 1)) + Frame(3, "TIT2", B("\0"sv) + Bytes(100, 'a')));
  const Bytes noTitle = Id3v2Tag(3, cover + TextFrame("TPE1", 0, B("Band")));
  // The tag is longer than the first read, but its padding begins within it. Padding ends the
  // frames, so the rest of the tag must not be fetched.
  const Bytes padded = Id3v2Tag(3, TextFrame("TPE1", 0, B("Band")) + Bytes(2000, 0));
  struct Case {
    const char* what;
    Bytes file;
    Text title;
    Reads reads;
  } cases[] = {
      {"all in the first bytes", Id3v2Tag(3, texts + cover) + kAudio + v1, "Song", {{0, head}}},
      {"cover first", coverFirst + kAudio + v1, "Song", {{0, head}, {head, coverFirst.size() - head}}},
      // Without artist, album and track the trailer is looked at for them.
      {"2.4 cover first",
       coverFirst24 + kAudio,
       "Song",
       {{0, head}, {head, coverFirst24.size() - head}, EndRead(coverFirst24.size() + kAudio.size(), coverFirst24.size())}},
      {"unsynchronised, cover first",
       unsynchronised + kAudio,
       "Song",
       {{0, head}, {head, unsynchronised.size() - head}, EndRead(unsynchronised.size() + kAudio.size(), unsynchronised.size())}},
      {"title cut by the first bytes",
       titleCut + kAudio,
       Text(64, 'a'),
       {{0, head}, {head, titleCut.size() - head}, EndRead(titleCut.size() + kAudio.size(), titleCut.size())}},
      {"no title in the whole tag",
       noTitle + kAudio + v1,
       "Old Song",
       {{0, head}, {head, noTitle.size() - head}, EndRead(noTitle.size() + kAudio.size() + v1.size(), noTitle.size())}},
      {"no title, padding in the first bytes",
       padded + kAudio + v1,
       "Old Song",
       {{0, head}, EndRead(padded.size() + kAudio.size() + v1.size(), padded.size())}},
      {"no tag", kAudio + v1, "Old Song", {{0, head}, EndRead(kAudio.size() + v1.size(), 0)}},
  };
  for (const Case& c : cases) {
    RecordingFile file(c.file);
    EXPECT_EQ(Finished(Mp3TagsFromSource(file, TextEncoding::cp1252), TextEncoding::cp1252).title, c.title) << c.what;
    // Compares the reads one by one, not joined: the rest of each of these tags must arrive in a
    // single piece.
    EXPECT_EQ(file.reads, c.reads) << c.what;
  }
}

TEST(Mp3Tags, ReadsStayInsideTheFileAndTheTag) {
  const Bytes v1 = Trailer("TAG", "Old Song", 0, 4);
  // The tag is 10 + 3010 + 15 = 3035 bytes long and its title frame starts at 3020. A file of 3025
  // bytes ends inside that frame's header; one of 3033 keeps two letters of the text, which starts
  // at 3031.
  const Bytes tag = Id3v2Tag(3, Frame(3, "APIC", Bytes(3000, 0xD8)) + TextFrame("TIT2", 0, B("Song")));
  // The tag claims 20 MiB; the title lies beyond the 16 MiB read of it.
  const Bytes huge = B("ID3\x03\0\0"sv) + Synchsafe(20 << 20) + Frame(3, "PRIV", Bytes((16 << 20) + 10, 0)) +
                     TextFrame("TIT2", 0, B("Song"));
  // The last 128 bytes of a file that is all tag belong to the tag.
  const Bytes onlyTag = Id3v2Tag(3, Frame(3, "PRIV", Bytes(300, 0) + v1));
  // The one must be 64 bits wide before the shift, as an int cannot be shifted by 40.
  const std::int64_t big = std::int64_t{1} << 40;
  struct Case {
    const char* what;
    Bytes file;
    // The size the source reports, independent of the bytes it holds. With -1 there is no known
    // end, so the trailer is not looked for although it is there. With 127 the trailer is held in
    // full, yet the reported size is one byte too small for it to count.
    std::int64_t size;
    Text title;
    Reads reads;
  } cases[] = {
      {"file ends in the title's header", First(tag, 3025), 3025, "", {{0, 3025}}},
      {"file ends in the title", First(tag, 3033), 3033, "So", {{0, 3033}}},
      {"tag beyond 16 MiB", huge, static_cast<std::int64_t>(huge.size()), "", {{0, huge.size()}}},
      {"trailer inside the tag", onlyTag, static_cast<std::int64_t>(onlyTag.size()), "", {{0, 1500}}},
      {"claimed size past the bytes", First(tag, 2000), big, "",
       {{0, tag.size()}, EndRead(big, tag.size())}},
      {"largest size", kAudio + v1, INT64_MAX, "", {{0, 1500}, EndRead(INT64_MAX, 0)}},
      {"size unknown", kAudio + v1, -1, "", {{0, 1500}}},
      {"smaller than a trailer", v1, 127, "", {{0, 1500}, EndRead(127, 0)}},
  };
  for (const Case& c : cases) {
    RecordingFile file(c.file, c.size);
    EXPECT_EQ(Finished(Mp3TagsFromSource(file, TextEncoding::cp1252), TextEncoding::cp1252).title, c.title) << c.what;
    // Joined here because a tag of many megabytes arrives in several pieces, and only the range
    // they cover matters.
    EXPECT_EQ(Covered(file.reads), c.reads) << c.what;
  }
}

TEST(Mp3Tags, ASizeTheFileDoesNotHaveCostsOnlyTheBytesThatAreThere) {
  // The header claims a 16 MiB tag and the file a terabyte; 5,000 bytes are there.
  const Bytes file = B("ID3\x03\0\0"sv) + Synchsafe(16 << 20) + Frame(3, "APIC", Bytes(4980, 0xD8));
  RecordingFile source(file, std::int64_t{1} << 40);
  // The fields are of no interest; the call is made for the reads it leaves behind.
  Finished(Mp3TagsFromSource(source, TextEncoding::cp1252), TextEncoding::cp1252);
  std::size_t asked = 0;
  // Reads that start past the 5,000 bytes held return nothing and are left out, such as one at the
  // claimed end of the file.
  for (const auto& [at, n] : source.reads)
    if (at < file.size()) asked += n;
  // Room for the first read and 64 KiB more, 67,036 bytes in all, where trusting the header would
  // ask for 16 MiB.
  EXPECT_LE(asked, 1500u + 64 * 1024);
}

}  // namespace
