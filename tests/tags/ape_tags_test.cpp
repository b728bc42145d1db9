/*
 * Checks the reading of APEv2 items and of the tags that close a file, on byte strings built here
 * and on fixture files. ApeTagValues is tested alone on item bytes; LocateEndTags then turns a
 * source into ranges, and EndTagValues and EndTagBytes take those ranges with the same source, so
 * locating comes first. ApeFileTagsFromSource covers the whole path, from the signature at the
 * start to the merged values. Expected results are compact strings made by Shown and Layout, and
 * RecordedFile logs the reads, so that the cost of a lookup is checked along with its result.
 */
#include "tags/ape_files.h"
#include "tags/ape_tags.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tags/end_tags.h"
#include "tags/id3_tags.h"
#include "tests/support/format_fixtures.h"
#include "tests/tags/tag_bytes.h"

namespace {

using namespace std::literals;

// Bit 0 is a flag of its own, while bits 1 and 2 together hold the kind of value, hence the
// shifts: text is 0, binary 2, link 4 and reserved 6. A read-only text item has flags 1 and must
// still count as text.
constexpr std::uint32_t kReadOnly = 1, kBinary = 1 << 1, kLink = 2 << 1, kReserved = 3 << 1;
// These bits belong to the flags of the whole tag, not to those of an item: bit 31 says that the
// tag has a header, bit 29 that this block is the header and not the footer.
constexpr std::uint32_t kHeaderPresent = 1u << 31, kIsHeader = 1u << 29;

// One item: its value's size and flags, its key, a zero byte, its value.
Bytes Item(std::string_view key, const Bytes& value, std::uint32_t flags = 0) {
  // The size counts the value alone, not the key or its zero byte: "Title" with "Song" stores 4
  // and takes 4 + 4 + 5 + 1 + 4 = 18 bytes.
  return LittleEndian32(static_cast<std::uint32_t>(value.size())) + LittleEndian32(flags) + B(key) + Bytes{0} + value;
}

// Header and footer share this form of 8 + 4 * 4 + 8 = 32 bytes and differ in their flags only.
// The numbers are written as given, without a check against real items, which lets cases claim
// sizes and counts that do not fit.
Bytes ApeFooterBytes(std::uint32_t version, std::uint32_t tagBytes, std::uint32_t count, std::uint32_t flags) {
  return B("APETAGEX") + LittleEndian32(version) + LittleEndian32(tagBytes) + LittleEndian32(count) +
         LittleEndian32(flags) + Bytes(8, 0);
}

// A tag of the items with its header and footer, or with its footer only.
Bytes ApeTag(const std::vector<Bytes>& items, bool header = true, std::uint32_t version = 2000) {
  const Bytes body = Joined(items);
  // The stored size covers the items and the footer but not the header. For kSong and kBand it is
  // 18 + 19 + 32 = 69, although the tag with its header takes 101 bytes.
  const auto tagBytes = static_cast<std::uint32_t>(body.size() + 32);
  const auto count = static_cast<std::uint32_t>(items.size());
  const std::uint32_t flags = header ? kHeaderPresent : 0;
  // Both blocks carry the header-present bit, and only the leading one adds kIsHeader.
  return (header ? ApeFooterBytes(version, tagBytes, count, flags | kIsHeader) : Bytes{}) + body +
         ApeFooterBytes(version, tagBytes, count, flags);
}

// An ID3v1.1 trailer with a title and a track.
Bytes Id3v1(std::string_view title, std::uint8_t track, std::string_view marker = "TAG") {
  Bytes trailer = B(marker) + B(title);
  // Padding to 125 puts the last three bytes at their fixed places and makes 128 in all: a zero at
  // 125 that marks the track form, the track at 126 and the genre at 127, where 255 stands for
  // none.
  trailer.resize(125, 0);
  return trailer + Bytes{0, track, 255};
}

// An ID3v2.4 tag of the frames with the footer that lets it be found from
// the end: the header's copy with "3DI" for "ID3".
Bytes AppendedId3v2(const Bytes& frames) {
  // Flag 0x10 announces the footer. Bytes 3 to 9 of the header, which are version, flags and size,
  // are repeated after "3DI", so the tag grows by 10 bytes.
  const Bytes tag = Id3v2Tag(4, frames, 0x10);
  return tag + B("3DI") + Bytes(tag.begin() + 3, tag.begin() + 10);
}

// Works on its own copy, so a shared constant such as kAppended stays as it is. The checked at()
// throws on an offset outside the bytes instead of writing there.
Bytes Changed(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

// n must not exceed the size of bytes, as nothing here checks it.
Bytes First(const Bytes& bytes, std::size_t n) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

// The fields that hold values, "name=value", "|" between the values of one
// field.
std::string Shown(const TagValues& tags) {
  // The names are matched to the values by index, so they must stand in the order of TagField and
  // number at least kTagFieldCount.
  static constexpr const char* kNames[] = {"title", "artist",      "album", "track",   "disc",
                                           "date",  "albumArtist", "genre", "composer"};
  std::string out;
  for (std::size_t i = 0; i < kTagFieldCount; ++i) {
    if (tags.values[i].empty()) continue;
    std::string value = tags.values[i];
    // A field keeps several values in one string with zero bytes between them. Made visible as
    // "|", they can be compared with a plain literal.
    std::replace(value.begin(), value.end(), '\0', '|');
    if (!out.empty()) out += ' ';
    out += std::string(kNames[i]) + "=" + value;
  }
  return out;
}

// Where the tags lie: each one's range [from-to), the APEv2 items' with
// their count.
std::string Layout(const EndTags& where) {
  // The order of the output is fixed as ID3v2, APEv2, ID3v1, whatever the ranges are. The APEv2
  // range spans the items without header and footer: after 1000 bytes of audio, a tag of 37 item
  // bytes shows as "ape 1032-1069/2", its header lying at 1000-1032.
  std::string out;
  auto add = [&out](const char* name, ByteRange range) {
    if (!out.empty()) out += ' ';
    out += std::string(name) + " " + std::to_string(range.offset) + "-" + std::to_string(range.offset + range.size);
  };
  if (where.id3v2) add("id3v2", *where.id3v2);
  if (where.ape) {
    add("ape", where.ape->bytes);
    out += '/';
    out += std::to_string(where.ape->count);
  }
  if (where.id3v1) add("id3v1", *where.id3v1);
  return out;
}

// The bytes a RecordedFile holds, made before the byte source that views them.
struct HeldBytes {
  Bytes head, end;
};

// A file of the claimed size of which its start and its end are held; a read
// anywhere else places nothing. It records every read as "position+bytes".
class RecordedFile : private HeldBytes, public MemoryByteSource {
 public:
  // HeldBytes is the first base, so its copies exist before MemoryByteSource is built on them.
  // "this->head" names that copy; plain "head" would be the parameter, which may be a temporary
  // gone after the constructor. The size must be at least that of end, or endAt_ wraps round.
  RecordedFile(const Bytes& head, const Bytes& end, std::uint64_t size)
      : HeldBytes{head, end},
        MemoryByteSource(this->head, static_cast<std::int64_t>(size)),
        endAt_(size - end.size()) {}

  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    if (!reads.empty()) reads += ' ';
    reads += std::to_string(position) + "+" + std::to_string(out.size());
    // A read that starts before endAt_ is served from head alone, even if it reaches into the held
    // end. A test must therefore hold enough bytes at the end for the whole tail read to start
    // within them.
    if (position < endAt_) return MemoryByteSource::ReadAt(position, out);
    return MemoryByteSource(end).ReadAt(position - endAt_, out);
  }

  std::string reads;

 private:
  std::uint64_t endAt_;
};

// A filler without any tag marker; its round length keeps the expected offsets easy to work out.
const Bytes kAudio(1000, 0xAA);
// 18 and 19 bytes.
const Bytes kSong = Item("Title", B("Song")), kBand = Item("Artist", B("Band"));
// 35 bytes.
const Bytes kAppended = AppendedId3v2(TextFrame("TIT2", 3, B("Song")));

// Some rows pin down finer rules. Empty pieces between zero bytes are dropped, so
// "One\0Two\0\0Three\0" gives three values. Values are trimmed but keys are not, so "Title " is
// unknown. The album made of a space, a tab and C2 A0, the UTF-8 no-break space, trims to nothing
// and leaves its field empty.
TEST(ApeItems, KnownKeysInAnyLetterCaseGiveTheirTextValues) {
  struct Case {
    const char* what;
    std::vector<Bytes> items;
    std::string values;
  } cases[] = {
      {"keys in any letter case",
       {Item("TITLE", B("Song")), Item("artist", B("Band")), Item("AlBuM", B("Best Of")), Item("Track", B("3/12"))},
       "title=Song artist=Band album=Best Of track=3/12"},
      {"the other fields",
       {Item("Disc", B("1/2")), Item("Year", B("1969")), Item("Album Artist", B("Various")), Item("Genre", B("Rock")),
        Item("Composer", B("Him"))},
       "disc=1/2 date=1969 albumArtist=Various genre=Rock composer=Him"},
      {"album artist in one word too", {Item("ALBUMARTIST", B("A")), Item("album artist", B("B"))}, "albumArtist=A|B"},
      {"other keys", {Item("Subtitle", B("x")), Item("Titles", B("x")), Item("Date", B("x")), Item("Title ", B("x"))},
       ""},
      {"values between zero bytes", {Item("Artist", B("One\0Two\0\0Three\0"sv))}, "artist=One|Two|Three"},
      {"a key twice", {Item("Title", B("A")), Item("TITLE", B("B"))}, "title=A|B"},
      {"only text values",
       {Item("Title", B("cover.jpg\0\x89PNG"sv), kBinary), Item("Artist", B("http://x"), kLink),
        Item("Album", B("x"), kReserved), Item("Title", B("Song"), kReadOnly)},
       "title=Song"},
      {"UTF-8, else Latin-1, trimmed",
       {Item("Title", Utf8(u8"Straße")), Item("Artist", B("Caf\xE9")), Item("Album", B(" \t\xC2\xA0 ")),
        Item("Genre", B(" Rock\t"))},
       "title=Straße artist=Café genre=Rock"},
  };
  for (const Case& c : cases) {
    const Bytes items = Joined(c.items);
    EXPECT_EQ(Shown(ApeTagValues(items, static_cast<std::uint32_t>(c.items.size()), TextEncoding::cp1252)), c.values)
        << c.what;
  }
}

// An item that does not fit ends the walk but keeps the values before it. That differs from an
// unknown key, which is stepped over: after a key of 255 bytes the artist is still read, after one
// of 256 it is not. An empty value gives nothing but uses up one of the count.
TEST(ApeItems, TheWalkEndsWithTheCountOrWhereTheBytesHoldNoItem) {
  const Bytes two = kSong + kBand;
  // The 8 bytes before a key, claiming a value of 4 bytes. Rows append a key without its end or
  // one that is too long, or cut these bytes to 7.
  const Bytes header = LittleEndian32(4) + LittleEndian32(0);
  struct Case {
    const char* what;
    Bytes items;
    std::uint32_t count;
    std::string values;
  } cases[] = {
      {"a count larger than the items", two, 10, "title=Song artist=Band"},
      {"a count near 2^32", two, 0xFFFFFFFF, "title=Song artist=Band"},
      {"a smaller count", two, 1, "title=Song"},
      {"a count of 0", two, 0, ""},
      {"a value past the items", kSong + LittleEndian32(5) + LittleEndian32(0) + B("Artist\0Band"sv), 2, "title=Song"},
      {"a value size near 2^32", kSong + LittleEndian32(0xFFFFFFFF) + LittleEndian32(0) + B("Artist\0Band"sv), 2,
       "title=Song"},
      {"a key without its end", kSong + header + B("Artist"), 2, "title=Song"},
      {"a key of 256 bytes", header + Bytes(256, 'K') + Bytes{0} + B("Song") + kBand, 2, ""},
      {"a key of 255 bytes", Item(std::string(255, 'K'), B("Song")) + kBand, 2, "artist=Band"},
      {"an item header cut short", kSong + First(header, 7), 2, "title=Song"},
      {"an empty value", Item("Title", {}) + kSong, 2, "title=Song"},
      {"no bytes", {}, 3, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Shown(ApeTagValues(c.items, c.count, TextEncoding::cp1252)), c.values) << c.what;
}

TEST(EndTags, EachTagIsFoundByTheFooterThatEndsIt) {
  // 32 + 37 + 32 = 101 bytes, so after kAudio the items lie at 1032-1069 and a trailer starts at
  // 1101.
  const Bytes ape = ApeTag({kSong, kBand});
  // The last 128 bytes of this leading tag begin with "TAG".
  const Bytes leading = Id3v2Tag(3, TextFrame("TIT2", 0, B("Song")) + Id3v1("Old", 9));
  // The footer's first byte, 35 - 10 = 25. From there the version is at +3, the flags at +5 and
  // the size at +6 to +9, seven bits a byte. The size is 15, so setting +8 to 20 claims 20 * 128 +
  // 15 = 2575 bytes in a file of 1035.
  const std::size_t footer = kAppended.size() - 10;
  struct Case {
    const char* what;
    Bytes file;
    std::uint64_t notBefore;
    std::string layout;
  } cases[] = {
      {"APEv2 with its header", kAudio + ape, 0, "ape 1032-1069/2"},
      {"APEv2 before a trailer", kAudio + ape + Id3v1("Old", 9), 0, "ape 1032-1069/2 id3v1 1101-1229"},
      {"APEv2 without a header", kAudio + ApeTag({kSong, kBand}, false) + Id3v1("Old", 9), 0,
       "ape 1000-1037/2 id3v1 1069-1197"},
      {"APEv1", kAudio + ApeTag({kSong, kBand}, false, 1000), 0, "ape 1000-1037/2"},
      {"APEv1 has no header, whatever its flags", kSong + kBand + ApeFooterBytes(1000, 69, 2, kHeaderPresent), 0,
       "ape 0-37/2"},
      {"a tag of no items", kAudio + ApeFooterBytes(2000, 32, 2, 0), 0, "ape 1000-1000/2"},
      {"all three", kAudio + kAppended + ape + Id3v1("Old", 9), 0, "id3v2 1000-1035 ape 1067-1104/2 id3v1 1136-1264"},
      {"an appended ID3v2 tag before a trailer", kAudio + kAppended + Id3v1("Old", 9), 0,
       "id3v2 1000-1035 id3v1 1035-1163"},
      {"an appended ID3v2 tag alone", kAudio + kAppended, 0, "id3v2 1000-1035"},
      {"a trailer alone", kAudio + Id3v1("Old", 9), 0, "id3v1 1000-1128"},
      {"a trailer in lower case", kAudio + Id3v1("Old", 9, "tag"), 0, "id3v1 1000-1128"},
      {"no tags", kAudio, 0, ""},
      {"a file shorter than a footer", B("APETAGEX"), 0, ""},
      {"a 0-byte file", {}, 0, ""},
      // Sizes that do not fit.
      {"a tag size past the file", kAudio + kSong + kBand + ApeFooterBytes(2000, 5000, 2, 0) + Id3v1("Old", 9), 0,
       "id3v1 1069-1197"},
      {"a tag size near 2^32", kAudio + kSong + ApeFooterBytes(2000, 0xFFFFFFFF, 1, 0), 0, ""},
      {"a tag size below 32", kAudio + ApeFooterBytes(2000, 31, 0, 0), 0, ""},
      {"a header that does not fit", kSong + kBand + ApeFooterBytes(2000, 69, 2, kHeaderPresent), 0, ""},
      {"another version", kAudio + kSong + kBand + ApeFooterBytes(3000, 69, 2, 0), 0, ""},
      {"an ID3v2.3 footer", kAudio + Changed(kAppended, footer + 3, 3), 0, ""},
      {"a footer without the footer flag", kAudio + Changed(kAppended, footer + 5, 0), 0, ""},
      {"a footer size that is not synchsafe", kAudio + Changed(kAppended, footer + 9, 0x80 | 15), 0, ""},
      {"an ID3v2 tag size past the file", kAudio + Changed(kAppended, footer + 8, 20), 0, ""},
      // A file that is all tag, or begins with one.
      {"a file that is APEv2 alone", ape, 0, "ape 32-69/2"},
      {"a file that is APEv2 alone, read after its start", ape, 1, ""},
      {"a leading tag with TAG in its last 128 bytes", leading, leading.size(), ""},
      {"the same read from the start", leading, 0, "id3v1 25-153"},
      {"a trailer after a leading tag", leading + kAudio + Id3v1("Old", 9), leading.size(), "id3v1 1153-1281"},
  };
  for (const Case& c : cases) {
    MemoryByteSource file(c.file);
    // notBefore bounds the whole tag, its header included: the lone APEv2 tag has its items at 32
    // but its header at 0, so a bound of 1 rules it out. Passing the length of a leading tag keeps
    // "TAG" inside that tag from being taken for a trailer.
    EXPECT_EQ(Layout(LocateEndTags(file, c.notBefore)), c.layout) << c.what;
  }
}

TEST(EndTags, AFileOfGigabytesIsReadAtItsEndOnly) {
  // Five times 2^30 does not fit in 32 bits, so an offset cut to 32 bits would show in the
  // expected reads.
  const std::uint64_t size = 5ull << 30;
  const std::string tail = std::to_string(size - kEndTailBytes) + "+4096";

  // Four stretches of audio make the held end 4000 + 101 + 128 = 4229 bytes, more than the 4096 of
  // the tail read. With three it would be 3229, and the read would start before the held bytes and
  // find no tags.
  const Bytes tags = kAudio + kAudio + kAudio + kAudio + ApeTag({kSong, kBand}) + Id3v1("Old", 9);
  RecordedFile file(B("wvpk"), tags, size);
  const EndTags where = LocateEndTags(file, 4);
  EXPECT_EQ(EndTagValues(file, where, TextEncoding::cp1252).values[TagField::title], "Song");
  EXPECT_EQ(file.reads, tail) << "the tags lie in the tail";
  RecordedFile again(B("wvpk"), tags, size);
  EXPECT_EQ(Shown(ApeFileTagsFromSource(again, TextEncoding::cp1252).values), "title=Song artist=Band track=9");
  // The 32 bytes at the start are read to tell the kind of file; one read of the tail then serves
  // both locating and decoding.
  EXPECT_EQ(again.reads, "0+32 " + tail);

  // A cover larger than the tail: the footer before the APEv2 tag and its
  // items are read apart.
  const Bytes cover = Item("Cover Art (Front)", Bytes(100000, 0x89), kBinary);
  const Bytes end = kAudio + kAppended + ApeTag({cover, kSong}) + Id3v1("Old", 9);
  // The offsets are counted from the start of the held end: past the audio lies the appended ID3v2
  // tag, and past its 35 bytes and the 32 of the APEv2 header lie the items.
  const std::uint64_t id3v2 = size - end.size() + kAudio.size(), items = id3v2 + kAppended.size() + 32;
  RecordedFile large(B("MAC "), end, size);
  const EndTags located = LocateEndTags(large, 4);
  EXPECT_EQ(Layout(located), "id3v2 " + std::to_string(id3v2) + "-" + std::to_string(id3v2 + 35) + " ape " +
                                 std::to_string(items) + "-" + std::to_string(items + cover.size() + kSong.size()) +
                                 "/2 id3v1 " + std::to_string(size - 128) + "-" + std::to_string(size));
  EXPECT_EQ(Shown(EndTagValues(large, located, TextEncoding::cp1252).values), "title=Song track=9");
  EXPECT_EQ(EndTagBytes(large, located, *located.id3v2), kAppended);
  // After the tail come the 10 bytes just before the APEv2 tag, at 25 within the 35 of the ID3v2
  // tag. The items take 100026 + 18 = 100044 bytes, read as 65536 + 34508. The last read is
  // EndTagBytes fetching the ID3v2 tag, which lies outside the tail.
  EXPECT_EQ(large.reads, tail + " " + std::to_string(id3v2 + 25) + "+10 " + std::to_string(items) + "+65536 " +
                             std::to_string(items + 65536) + "+34508 " + std::to_string(id3v2) + "+35");

  RecordedFile empty({}, {}, 0);
  EXPECT_EQ(Layout(LocateEndTags(empty, 0)), "");
  EXPECT_EQ(empty.reads, "");
  EXPECT_EQ(ApeFileTagsFromSource(empty, TextEncoding::cp1252).problem,
            "not a WavPack, Musepack or Monkey's Audio file");
  // Locating reads nothing in an empty file, whereas the signature check still asks for its 32
  // bytes and gets none.
  EXPECT_EQ(empty.reads, "0+32");
}

// A tag size near 2^32 in a file large enough for it: the items are read in
// pieces, and where the file's bytes end within the first the tag is cut
// short, at the cost of that piece alone.
TEST(EndTags, ItemsAreReadInPiecesAndMayBeCutShort) {
  // The claimed size includes the 32 bytes of the footer and there is no header, so the items
  // start that many bytes before the end of the file. The five stretches of audio below matter
  // too: with the footer they make 5032 bytes, while four would make 4032, short of the 4096 of
  // the tail.
  const std::uint64_t size = 8ull << 30, items = size - 0xFFFFFFE0;
  RecordedFile file(B("wvpk"), kAudio + kAudio + kAudio + kAudio + kAudio + ApeFooterBytes(2000, 0xFFFFFFE0, 9, 0),
                    size);
  const EndTags where = LocateEndTags(file, 4);
  EXPECT_EQ(Layout(where), "ape " + std::to_string(items) + "-" + std::to_string(size - 32) + "/9");
  const TagRead read = EndTagValues(file, where, TextEncoding::cp1252);
  // No byte is held at the start of the items, so the first piece comes back empty and the byte
  // named is the first one that could not be read. Later pieces are not asked for.
  EXPECT_EQ(read.problem, "tag cut short at byte " + std::to_string(items));
  EXPECT_EQ(file.reads, std::to_string(size - kEndTailBytes) + "+4096 " + std::to_string(items - 10) + "+10 " +
                            std::to_string(items) + "+65536");
}

// The signature must match in its exact letter case, and the trailer fills only fields that APEv2
// left empty, so "Old" appears just where the tag has no title. A footer claiming 36 bytes in a
// file of 36 would start on the signature and is refused. A lone tag cut at 40 has no whole item
// and reports the cut; cut at 60 it has its title, 32 + 18 = 50, and reports none.
TEST(ApeFiles, TheTagAtTheEndAndTheTrailerForWhatItLacks) {
  const Bytes ape = ApeTag({kSong, kBand});
  const char* notOne = "not a WavPack, Musepack or Monkey's Audio file";
  struct Case {
    const char* what;
    Bytes file;
    std::string values, problem;
  } cases[] = {
      {"WavPack", B("wvpk") + kAudio + ape, "title=Song artist=Band", ""},
      {"Musepack SV8", B("MPCK") + kAudio + ape, "title=Song artist=Band", ""},
      {"Musepack SV7", B("MP+\x07") + kAudio + ape, "title=Song artist=Band", ""},
      {"Monkey's Audio", B("MAC ") + kAudio + ape, "title=Song artist=Band", ""},
      {"APEv2 before the trailer", B("wvpk") + kAudio + ape + Id3v1("Old", 9), "title=Song artist=Band track=9", ""},
      {"the trailer fills what APEv2 lacks", B("wvpk") + kAudio + ApeTag({kBand}) + Id3v1("Old", 9),
       "title=Old artist=Band track=9", ""},
      {"a trailer alone", B("wvpk") + kAudio + Id3v1("Old", 9), "title=Old track=9", ""},
      {"no tags", B("wvpk") + kAudio, "", ""},
      {"a signature alone", B("MP+"), "", ""},
      {"a footer that reaches over the signature", B("wvpk") + ApeFooterBytes(2000, 36, 0, 0), "", ""},
      // A file that begins with an APEv2 header is that tag.
      {"a tag on its own", ape, "title=Song artist=Band", ""},
      {"a tag on its own before a trailer", ape + Id3v1("Old", 9), "title=Song artist=Band track=9", ""},
      {"a tag on its own, cut short before its title", First(ape, 40), "", "tag cut short at byte 40"},
      {"cut short after its title", First(ape, 60), "title=Song", ""},
      {"a header alone", First(ape, 32), "", "tag cut short at byte 32"},
      {"a header of another version", ApeFooterBytes(3000, 69, 2, kHeaderPresent | kIsHeader) + kSong, "", notOne},
      {"a tag without its header", ApeTag({kSong, kBand}, false), "", notOne},
      {"a WAV file", B("RIFF\x24\0\0\0WAVEfmt "sv) + kAudio + ape, "", notOne},
      {"a signature in other letter case", B("WVPK") + kAudio + ape, "", notOne},
      {"a 0-byte file", {}, "", notOne},
  };
  for (const Case& c : cases) {
    MemoryByteSource file(c.file);
    const TagRead read = ApeFileTagsFromSource(file, TextEncoding::cp1252);
    EXPECT_EQ(Shown(read.values), c.values) << c.what;
    EXPECT_EQ(read.problem, c.problem) << c.what;
  }
}

std::vector<std::uint8_t> FileBytes(const std::string& name) {
  // Binary mode keeps Windows from translating line ends or stopping at a 0x1A byte. A file that
  // does not open fails the test here, yet the function goes on and returns no bytes.
  std::ifstream in(kFormatDir + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Compares the fields in kFormatColumns only; a difference in another field would pass unnoticed.
void ExpectValues(const TagValues& got, const TagValues& expected) {
  for (const TagField field : kFormatColumns)
    EXPECT_EQ(got[field], expected[field]) << "field " << static_cast<int>(field);
}

// Two reads where the tail holds the tag; where it does not (a cover), the
// 10 bytes before it, for an ID3v2 footer, and the items, in pieces.
TEST(ApeFiles, FormatFixturesGiveTheirValues) {
  struct Case {
    const char* name;
    std::string reads;
  } cases[] = {
      {"wavpack_wavpack_tags.wv", "0+32 63969+4096 1076+10 1118+65536 66654+1379"},
      {"wavpack_mutagen_apev2.wv", "0+32 4340+4096 1076+10 1118+7286"},
      {"musepack_mpcenc_tags.mpc", "0+32 4+2948"},
      {"monkeys_audio_apev2.ape", "0+32 4+403"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = FileBytes(c.name);
    // With an empty end, endAt_ equals the file size and the reads within the file are served from
    // head.
    RecordedFile file(bytes, {}, bytes.size());
    const TagRead read = ApeFileTagsFromSource(file, TextEncoding::utf8);
    EXPECT_EQ(read.problem, "");
    ExpectValues(read.values, FormatFixtureNamed(c.name).expected);
    // The tail read never reaches back over the 4-byte signature: the Musepack file has 2952
    // bytes, so it becomes "4+2948". In the first WavPack file the items start at 1118, their
    // header at 1086 and the 10 bytes before that at 1076.
    EXPECT_EQ(file.reads, c.reads);
  }
}

// The tags at the end of MP3 files, located after a leading ID3v2 tag, and
// their values merged as an MP3 file's are: the leading ID3v2 tag, else the
// appended one, then APEv2, then ID3v1.
TEST(EndTags, Mp3FormatFixturesGiveTheirValues) {
  struct Case {
    const char* name;
    std::string layout;
  } cases[] = {
      {"mp3_apev2_only.mp3", "ape 659-880/9"},
      {"mp3_id3v2_apev2_id3v1.mp3", "ape 742-790/2 id3v1 822-950"},
      {"mp3_apev2_footer_only_id3v1.mp3", "ape 627-712/4 id3v1 744-872"},
      {"mp3_id3v24_appended_footer.mp3", "id3v2 627-743 id3v1 743-871"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = FileBytes(c.name);
    MemoryByteSource file(bytes);
    // The length of the leading ID3v2 tag is the lower bound, so its content cannot be mistaken
    // for a tag at the end.
    const EndTags where = LocateEndTags(file, Id3v2TagBytes(bytes));
    // An APEv2 range leaves a gap of 32 bytes for the footer before the trailer, as in 790 to 822,
    // whereas an ID3v2 range includes its header and footer and ends where the trailer starts, at
    // 743.
    EXPECT_EQ(Layout(where), c.layout);
    // An appended tag is cut out first so that its header comes at offset 0, where the frames are
    // read from in the other files too.
    const std::vector<std::uint8_t> id3v2 = where.id3v2 ? EndTagBytes(file, where, *where.id3v2) : bytes;
    TagValues values = Id3v2Values(Id3v2TagFrames(id3v2, FindFirstBytes, TextEncoding::utf8, kAllFields));
    const TagRead end = EndTagValues(file, where, TextEncoding::utf8);
    EXPECT_EQ(end.problem, "");
    // The ID3v2 values must be in place before this call, since the values from the end only fill
    // the fields still empty.
    MergeMissing(values, end.values);
    ExpectValues(values, FormatFixtureNamed(c.name).expected);
  }
}

}  // namespace
