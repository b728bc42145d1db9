/*
 * Checks the readers of tags in WAV and AIFF files, mainly against files built in memory. The
 * builders nest: items or frames go into a chunk and chunks into a form, each layer working out
 * its size from the bytes below it, while a header written on its own can state a size that its
 * bytes don't bear out. The bytes go through ReadWav or ReadAiff, or through a byte source that a
 * test sets up itself, and ExpectValues compares the result field by field. Tables of cases run in
 * one loop each, with the problem text checked beside the values. Other tests check which reads
 * are made, how far the walk goes and what the stored fixtures give.
 */
#include "tags/riff_tags.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/format_fixtures.h"
#include "tests/tags/tag_bytes.h"

namespace {

using namespace std::literals;
using enum TagField;

// A chunk with its size in the form's byte order, and the pad byte after
// an odd size.
Bytes WavChunk(std::string_view id, const Bytes& data) {
  // The pad byte is not part of the stated size, so a reader has to add it when it steps to the
  // next chunk: "abc" states 3 but takes 8 + 3 + 1 = 12 bytes.
  const Bytes pad(data.size() & 1, 0);
  return B(id) + LittleEndian32(static_cast<std::uint32_t>(data.size())) + data + pad;
}
Bytes AiffChunk(std::string_view id, const Bytes& data) {
  const Bytes pad(data.size() & 1, 0);
  return B(id) + BigEndian(static_cast<std::uint32_t>(data.size()), 4) + data + pad;
}

// A chunk header that states any size, without its data.
Bytes WavHeader(std::string_view id, std::uint32_t size) { return B(id) + LittleEndian32(size); }
Bytes AiffHeader(std::string_view id, std::uint32_t size) { return B(id) + BigEndian(size, 4); }

Bytes Wav(const Bytes& chunks) {
  // The form's size counts the four bytes of its type and the chunks, not the eight bytes of the
  // id and the size itself: a form without chunks is 12 bytes long and states 4.
  return B("RIFF") + LittleEndian32(static_cast<std::uint32_t>(4 + chunks.size())) + B("WAVE") + chunks;
}
Bytes Aiff(const Bytes& chunks, std::string_view type = "AIFF") {
  // The type can be changed to build an AIFC form, or one of a type that the reader has to refuse.
  return B("FORM") + BigEndian(static_cast<std::uint32_t>(4 + chunks.size()), 4) + B(type) + chunks;
}

// Filler bodies that give the walk chunks to step over. With their headers, kFmt takes 24 bytes,
// kComm 26, kData and kSsnd 108 each; all are even, so none has a pad byte.
const Bytes kFmt = WavChunk("fmt ", Bytes(16, 1));
const Bytes kData = WavChunk("data", Bytes(100, 0x55));
const Bytes kComm = AiffChunk("COMM", Bytes(18, 1));
const Bytes kSsnd = AiffChunk("SSND", Bytes(100, 0x55));

// Items as ffmpeg writes them: each value with a closing zero byte.
Bytes InfoItems(std::initializer_list<std::pair<std::string_view, std::string_view>> items) {
  Bytes out;
  // The closing zero counts in the item's size, so "Song" states 5 and gets a pad byte as well: 8
  // + 5 + 1 = 14 bytes. Sizes written by hand further down rely on this.
  for (const auto& [id, value] : items) out = out + WavChunk(id, B(value) + Bytes{0});
  return out;
}
Bytes Info(std::initializer_list<std::pair<std::string_view, std::string_view>> items) {
  return WavChunk("LIST", B("INFO") + InfoItems(items));
}

// An ID3v2.3 tag of Latin-1 text frames.
Bytes Id3(std::initializer_list<std::pair<std::string_view, std::string_view>> frames) {
  Bytes body;
  for (const auto& [id, text] : frames) body = body + TextFrame(id, 0, B(text));
  return Id3v2Tag(3, body);
}

// n must not be greater than b.size(), or the end iterator would lie outside the vector.
Bytes First(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); }

// Fields that are not listed keep their initial value, so a case states just what it expects to
// find. A field listed twice would keep its last value, as this assigns and does not join.
TagValues Values(std::initializer_list<std::pair<TagField, Text>> fields) {
  TagValues values;
  for (const auto& [field, value] : fields) values[field] = value;
  return values;
}

// Labels for failure messages, looked up with the same index as the values, so their order has to
// follow that of TagField.
constexpr const char* kFieldNames[kTagFieldCount] = {"title", "artist",      "album", "track",   "disc",
                                                     "date",  "albumArtist", "genre", "composer"};

// Goes over all the fields, not just those that a case lists, so a value that turns up in the
// wrong field fails too. EXPECT_EQ lets the loop go on and report each field that differs.
void ExpectValues(const TagValues& got, const TagValues& want, const std::string& what) {
  for (std::size_t i = 0; i < kTagFieldCount; ++i)
    EXPECT_EQ(got.values[i], want.values[i]) << what << ": " << kFieldNames[i];
}

// With cp1252 the tests expect an accented e as the single byte E9, whether the file holds it as
// UTF-8 (C3 A9) or as E9 already.
TagRead ReadWav(const Bytes& bytes) {
  MemoryByteSource file(bytes);
  return WavTagsFromSource(file, TextEncoding::cp1252);
}
TagRead ReadAiff(const Bytes& bytes) {
  MemoryByteSource file(bytes);
  return AiffTagsFromSource(file, TextEncoding::cp1252);
}

// The number is the count of bytes that are really there, which is the offset of the first missing
// one. It is not the start of the chunk or item that was cut.
Text CutShortAt(std::size_t byte) { return "tag cut short at byte " + std::to_string(byte); }

// The problem comes last and defaults to none, so cases of whole files can leave it out.
struct Case {
  const char* what;
  Bytes file;
  TagValues values;
  Text problem = "";
};

TEST(WavTags, TheInfoListGivesItsItemsWhereverItLies) {
  const Bytes all = Info({{"INAM", "Song"}, {"IART", "Band"}, {"IPRD", "Album"}, {"ITRK", "3/12"},
                          {"ICRD", "2001-05-02"}, {"IGNR", "Folk"}});
  const TagValues allValues = Values({{title, "Song"}, {artist, "Band"}, {album, "Album"}, {track, "3/12"},
                                      {date, "2001-05-02"}, {genre, "Folk"}});
  // Several cases fix a rule for conflicts or odd sizes. ITRK replaces an IPRT that came before
  // it, but a repeated item is kept beside the first with a zero byte between them. An item whose
  // size runs past its list (50 stated, 4 there) is dropped without a problem, since the list
  // itself is whole, and the items before it stay. A list of two bytes can't hold a type and is
  // passed over, and the next list is still read. Blanks include the no-break space, A0.
  const Case cases[] = {
      {"before the data", Wav(kFmt + all + kData), allValues},
      {"after the data", Wav(kFmt + kData + all), allValues},
      {"after an odd-sized chunk and its pad byte", Wav(kFmt + WavChunk("junk", B("abc")) + all + kData), allValues},
      {"after chunks of size 0", Wav(WavChunk("junk", {}) + kFmt + WavChunk("data", {}) + all), allValues},
      {"IPRT, as ffmpeg writes the track", Wav(kFmt + Info({{"INAM", "Song"}, {"IPRT", "5"}}) + kData),
       Values({{title, "Song"}, {track, "5"}})},
      {"ITRK over an IPRT before it", Wav(kFmt + Info({{"IPRT", "5"}, {"INAM", "Song"}, {"ITRK", "7"}}) + kData),
       Values({{title, "Song"}, {track, "7"}})},
      {"an item repeated", Wav(Info({{"IART", "One"}, {"IART", "Two"}})), Values({{artist, "One\0Two"s}})},
      {"two lists", Wav(Info({{"INAM", "Song"}}) + kData + Info({{"IART", "Band"}})),
       Values({{title, "Song"}, {artist, "Band"}})},
      {"odd-sized items and their pad bytes", Wav(WavChunk("LIST", B("INFO") + WavChunk("INAM", B("Odd")) +
                                                                   WavChunk("IART", B("Even")))),
       Values({{title, "Odd"}, {artist, "Even"}})},
      {"an item of size 0", Wav(WavChunk("LIST", B("INFO") + WavChunk("INAM", {}) + WavChunk("IART", B("Band")))),
       Values({{artist, "Band"}})},
      {"the value ends at its zero byte", Wav(Info({{"INAM", "Song\0old title"sv}})), Values({{title, "Song"}})},
      {"blanks trimmed, a blank value is none", Wav(Info({{"INAM", "  Song \t"}, {"IART", " \xA0 "}})),
       Values({{title, "Song"}})},
      {"UTF-8 where it is valid", Wav(Info({{"INAM", "Caf\xC3\xA9"}, {"IART", "Caf\xE9"}})),
       Values({{title, "Caf\xE9"}, {artist, "Caf\xE9"}})},
      {"items of no field", Wav(Info({{"ICMT", "comment"}, {"ISFT", "Lavf"}, {"INAM", "Song"}})),
       Values({{title, "Song"}})},
      {"a list of another type", Wav(WavChunk("LIST", B("adtl") + InfoItems({{"INAM", "Label"}})) + kData), {}},
      {"a list too short for its type", Wav(WavChunk("LIST", B("IN")) + Info({{"INAM", "Song"}})),
       Values({{title, "Song"}})},
      {"an item running past its list",
       Wav(WavChunk("LIST", B("INFO") + InfoItems({{"IART", "Band"}}) + WavHeader("INAM", 50) + B("Song")) + kData),
       Values({{artist, "Band"}})},
      {"items in a chunk of another id", Wav(WavChunk("INFO", InfoItems({{"INAM", "Song"}}))), {}},
      {"only the header", Wav({}), {}},
  };
  for (const Case& c : cases) {
    const TagRead read = ReadWav(c.file);
    ExpectValues(read.values, c.values, c.what);
    EXPECT_EQ(read.problem, c.problem) << c.what;
  }
}

// The ID3 chunk's fields come first; INFO gives those that it lacks.
TEST(WavTags, TheId3ChunkMergesWithTheInfoList) {
  const Bytes info = Info({{"INAM", "Info Song"}, {"IPRD", "Info Album"}, {"IPRT", "5"}});
  const Bytes id3 = WavChunk("id3 ", Id3({{"TIT2", "Song"}, {"TPE1", "Band"}}));
  // The track is stored as "03" but expected as "3", while the disc "1/2" stays as it is.
  const Bytes full = Id3({{"TIT2", "Song"}, {"TPE1", "Band"}, {"TALB", "Album"}, {"TRCK", "03"}, {"TPOS", "1/2"},
                          {"TYER", "1999"}, {"TPE2", "Various"}, {"TCON", "Pop"}, {"TCOM", "Writer"}});
  const TagValues fullValues = Values({{title, "Song"}, {artist, "Band"}, {album, "Album"}, {track, "3"},
                                       {disc, "1/2"}, {date, "1999"}, {albumArtist, "Various"}, {genre, "Pop"},
                                       {composer, "Writer"}});
  // Chosen field by field: the title is in both and comes from ID3, the artist is in ID3 alone,
  // and the album and track are in INFO alone. The same set is expected for either order of the
  // chunks.
  const TagValues merged = Values({{title, "Song"}, {artist, "Band"}, {album, "Info Album"}, {track, "5"}});
  // A second ID3 chunk fills no gaps: its album "Other" is not taken although the first chunk has
  // no album. An ID3 chunk that holds no tag leaves all the fields to INFO.
  const Case cases[] = {
      {"all nine fields of the ID3 chunk", Wav(kFmt + kData + WavChunk("id3 ", full)), fullValues},
      {"as \"ID3 \"", Wav(kFmt + kData + WavChunk("ID3 ", full)), fullValues},
      {"INFO before the ID3 chunk", Wav(kFmt + info + kData + id3), merged},
      {"INFO after the ID3 chunk", Wav(kFmt + id3 + kData + info), merged},
      {"an ID3 chunk without a tag", Wav(kFmt + WavChunk("id3 ", B("not a tag")) + info),
       Values({{title, "Info Song"}, {album, "Info Album"}, {track, "5"}})},
      {"the first of two ID3 chunks", Wav(id3 + WavChunk("ID3 ", Id3({{"TIT2", "Other"}, {"TALB", "Other"}}))),
       Values({{title, "Song"}, {artist, "Band"}})},
      {"an odd-sized ID3 chunk", Wav(WavChunk("id3 ", Id3({{"TIT2", "Song"}})) + info),
       Values({{title, "Song"}, {album, "Info Album"}, {track, "5"}})},
  };
  for (const Case& c : cases) {
    const TagRead read = ReadWav(c.file);
    ExpectValues(read.values, c.values, c.what);
    EXPECT_EQ(read.problem, c.problem) << c.what;
  }
}

// RF64 states 0xFFFFFFFF for the data chunk and keeps its size in ds64,
// after the size of the form.
TEST(WavTags, Rf64TakesTheDataSizeFromDs64) {
  auto rf64 = [](const Bytes& chunks) { return B("RF64") + LittleEndian32(0xFFFFFFFF) + B("WAVE") + chunks; };
  // The body is 28 bytes: 8 for the size of the form, left at zero here, 8 for the size of the
  // data with its low half first, and 12 more zeros. A size of 2^62 is thus written as 0 and then
  // 0x40000000.
  auto ds64 = [](std::uint64_t dataSize) {
    return WavChunk("ds64", Bytes(8, 0) + LittleEndian32(static_cast<std::uint32_t>(dataSize)) +
                                LittleEndian32(static_cast<std::uint32_t>(dataSize >> 32)) + Bytes(12, 0));
  };
  const Bytes audio(100, 0x55);
  const Bytes info = Info({{"INAM", "Song"}});
  // The header is written apart from the audio so that it can state 0xFFFFFFFF over 100 real
  // bytes. The count is even, so the list can follow without a pad byte.
  const Bytes bigData = WavHeader("data", 0xFFFFFFFF) + audio;
  // One position serves all the cut cases because their files are equally long. Whatever stands in
  // for the ds64 chunk takes 36 bytes: 8 + 28 as ds64 or junk, or 8 + 12 + 16 for the short one,
  // whose 16 zeros read as two empty chunks.
  const Text cut = CutShortAt(rf64(ds64(100) + kFmt + bigData + info).size());
  // The size in ds64 counts only where the data chunk states 0xFFFFFFFF: kData states its own 100,
  // so the 7 in ds64 is ignored. Where no usable size is found, the data claims to run past the
  // end of the file, the list behind it is not reached, and the walk counts as cut short.
  const Case cases[] = {
      {"the size in ds64", rf64(ds64(100) + kFmt + bigData + info), Values({{title, "Song"}})},
      {"a data size of 32 bits", rf64(ds64(7) + kFmt + kData + info), Values({{title, "Song"}})},
      {"ds64 claiming more than the file", rf64(ds64(std::uint64_t{1} << 62) + kFmt + bigData + info), {}, cut},
      {"no ds64", rf64(WavChunk("junk", Bytes(28, 0)) + kFmt + bigData + info), {}, cut},
      {"ds64 too short", rf64(WavChunk("ds64", Bytes(12, 0)) + Bytes(16, 0) + kFmt + bigData + info), {}, cut},
      {"ds64 in a RIFF form", Wav(ds64(100) + kFmt + bigData + info), {}, cut},
  };
  for (const Case& c : cases) {
    const TagRead read = ReadWav(c.file);
    ExpectValues(read.values, c.values, c.what);
    EXPECT_EQ(read.problem, c.problem) << c.what;
  }
}

TEST(AiffTags, NameAuthAndTheId3ChunkMerge) {
  // TDRC is a frame of ID3v2.4, yet it is expected to give the date in this 2.3 tag too.
  const Bytes id3 = AiffChunk("ID3 ", Id3({{"TALB", "Album"}, {"TRCK", "4/10"}, {"TDRC", "1969"}}));
  const Bytes nameAuth = AiffChunk("NAME", B("Song")) + AiffChunk("AUTH", B("Band"));
  // ID3 wins over NAME even when NAME comes first in the file. In the last case a size of 4
  // written little-endian reads as 0x04000000, far more than the 24 bytes of the file (12 of the
  // form, 8 of the chunk header, 4 of text), so the chunk is cut and gives no title.
  const Case cases[] = {
      {"NAME and AUTH before the audio", Aiff(nameAuth + kComm + kSsnd), Values({{title, "Song"}, {artist, "Band"}})},
      {"AIFC", Aiff(AiffChunk("FVER", Bytes(4, 0)) + kComm + kSsnd + nameAuth, "AIFC"),
       Values({{title, "Song"}, {artist, "Band"}})},
      {"an ID3 chunk after the audio", Aiff(kComm + kSsnd + id3),
       Values({{album, "Album"}, {track, "4/10"}, {date, "1969"}})},
      {"both, each with fields of its own", Aiff(nameAuth + kComm + kSsnd + id3),
       Values({{title, "Song"}, {artist, "Band"}, {album, "Album"}, {track, "4/10"}, {date, "1969"}})},
      {"the ID3 chunk first", Aiff(nameAuth + AiffChunk("id3 ", Id3({{"TIT2", "ID3 Song"}}))),
       Values({{title, "ID3 Song"}, {artist, "Band"}})},
      {"odd sizes with closing zero bytes and pad bytes",
       Aiff(AiffChunk("NAME", B("Song\0"sv)) + AiffChunk("AUTH", B("Band\0"sv)) + kComm),
       Values({{title, "Song"}, {artist, "Band"}})},
      {"chunks of size 0", Aiff(AiffChunk("NAME", {}) + AiffChunk("ANNO", {}) + AiffChunk("AUTH", B("Band"))),
       Values({{artist, "Band"}})},
      {"UTF-8 where it is valid", Aiff(AiffChunk("NAME", B("Caf\xC3\xA9")) + AiffChunk("AUTH", B("Caf\xE9"))),
       Values({{title, "Caf\xE9"}, {artist, "Caf\xE9"}})},
      {"sizes read big-endian", Aiff(B("NAME") + LittleEndian32(4) + B("Song")), {}, CutShortAt(24)},
  };
  for (const Case& c : cases) {
    const TagRead read = ReadAiff(c.file);
    ExpectValues(read.values, c.values, c.what);
    EXPECT_EQ(read.problem, c.problem) << c.what;
  }
}

// A file that is not of the kind, and chunks that the end of the file cuts
// short: what the bytes there hold wholly counts, and the file is cut short
// only when no title was found.
TEST(RiffTags, ProblemsOfTheFileAndCutChunks) {
  // Whole files with a title, each also handed to the other kind's reader, which has to refuse it
  // by its header and give no values.
  const Bytes wavTitle = Wav(kFmt + Info({{"INAM", "Song"}}) + kData);
  const Bytes aiffTitle = Aiff(AiffChunk("NAME", B("Song")) + kComm + kSsnd);
  // The list states the whole INAM item; the file ends three bytes into it.
  const Bytes cutInfo =
      Wav(kFmt + WavHeader("LIST", 31) + B("INFO") + InfoItems({{"IART", "Band"}}) + WavHeader("INAM", 5) + B("Son"));
  // The file ends inside the title frame, after the artist frame.
  const Bytes cutId3 =
      Wav(kData + WavHeader("id3 ", 100) + First(Id3({{"TPE1", "Band"}, {"TIT2", "Song title"}}), 10 + 15 + 15));
  // NAME states 10 bytes and 4 are there. The part that is there is not taken as a title, so the
  // file of 12 + 26 + 8 + 4 = 50 bytes is reported as cut short at byte 50.
  const Bytes cutName = Aiff(kComm + AiffHeader("NAME", 10) + B("Song"));
  // The list is really in the file, but it lies inside the bytes that the data chunk claims, so
  // the walk steps past it and finds no title.
  const Bytes wavAudioFirst = Wav(kFmt + WavHeader("data", 0xFFFFFFFF) + Bytes(64, 0) + Info({{"INAM", "Song"}}));
  const Bytes aiffAudioFirst =
      Aiff(kComm + AiffHeader("SSND", 0xFFFFFFFF) + Bytes(64, 0) + AiffChunk("NAME", B("Song")));
  // The flag picks the reader, so both formats share the table. In cutId3 the 10 + 15 + 15 bytes
  // are the tag header, the whole artist frame (10 of header, 1 of encoding, 4 of text) and 15 of
  // the title frame's 21, so the artist is kept and the title is not. Fewer than eight bytes at
  // the end can't be a chunk header and are no problem, even without a title.
  struct ProblemCase {
    const char* what;
    Bytes file;
    bool aiff;
    TagValues values;
    Text problem;
  } cases[] = {
      {"an empty file", {}, false, {}, "not a WAV file"},
      {"an empty file", {}, true, {}, "not an AIFF file"},
      {"an AVI file", B("RIFF") + LittleEndian32(4) + B("AVI "), false, {}, "not a WAV file"},
      {"an AIFF file", aiffTitle, false, {}, "not a WAV file"},
      {"a WAV file", wavTitle, true, {}, "not an AIFF file"},
      {"a form of another type", Aiff(AiffChunk("NAME", B("Song")), "8SVX"), true, {}, "not an AIFF file"},
      {"a header cut short", First(wavTitle, 11), false, {}, "not a WAV file"},
      {"a header cut short", First(aiffTitle, 11), true, {}, "not an AIFF file"},
      {"a few bytes after the last chunk", wavTitle + B("abc"), false, Values({{title, "Song"}}), ""},
      {"a chunk header cut short", Wav(kFmt + B("LIST")), false, {}, ""},
      {"an item cut short", cutInfo, false, Values({{artist, "Band"}}), CutShortAt(cutInfo.size())},
      {"a frame cut short", cutId3, false, Values({{artist, "Band"}}), CutShortAt(cutId3.size())},
      {"a NAME chunk cut short", cutName, true, {}, CutShortAt(cutName.size())},
      {"the data claiming 2^32-1 bytes after the title", Wav(kFmt + Info({{"INAM", "Song"}}) +
                                                             WavHeader("data", 0xFFFFFFFF) + Bytes(64, 0)),
       false, Values({{title, "Song"}}), ""},
      {"the data claiming 2^32-1 bytes before the title", wavAudioFirst, false, {}, CutShortAt(wavAudioFirst.size())},
      {"the audio claiming 2^32-1 bytes before the title", aiffAudioFirst, true, {}, CutShortAt(aiffAudioFirst.size())},
  };
  for (const ProblemCase& c : cases) {
    const TagRead read = c.aiff ? ReadAiff(c.file) : ReadWav(c.file);
    ExpectValues(read.values, c.values, c.what);
    EXPECT_EQ(read.problem, c.problem) << c.what;
  }
}

// A stub whose bytes end before its claimed size, as a file that shrinks
// while it is read: the walk is cut where they end.
TEST(RiffTags, TheBytesEndingBeforeTheClaimedSizeCutTheWalk) {
  // The file ends with "Song", its zero byte and a pad byte, so taking four bytes off leaves "So".
  // The file is then 58 bytes long, and half a title is not taken.
  const Bytes info = Wav(kFmt + Info({{"INAM", "Song"}}));
  const Bytes beforeData = Wav(kFmt + Info({{"INAM", "Song"}}) + kData);
  // The form ends exactly at its 144 bytes, as its own size says, yet a cut is expected there: the
  // walk goes by the size of the source and looks for another chunk header.
  const Bytes audioOnly = Wav(kFmt + kData);
  const Case cases[] = {
      {"inside the title", First(info, info.size() - 4), {}, CutShortAt(info.size() - 4)},
      {"at a chunk header", audioOnly, {}, CutShortAt(audioOnly.size())},
      {"after the title", beforeData, Values({{title, "Song"}}), ""},
  };
  for (const Case& c : cases) {
    // The claimed size is 1000 bytes more than are held, enough room for the walk to expect
    // further chunks.
    MemoryByteSource file(c.file, static_cast<std::int64_t>(c.file.size()) + 1000);
    const TagRead read = WavTagsFromSource(file, TextEncoding::cp1252);
    ExpectValues(read.values, c.values, c.what);
    EXPECT_EQ(read.problem, c.problem) << c.what;
  }
}

// A stub of a large file that records each read: the bytes of its head,
// silence up to tailAt, then the bytes of its tail.
class SparseFile : public MemoryByteSource {
 public:
  // The base class gets the full claimed size, while the overridden ReadAt makes up the bytes.
  // Head and tail are copied into members, so a caller may pass temporaries. The head should end
  // at or before tailAt, as its bytes win where the two overlap.
  SparseFile(const Bytes& head, const Bytes& tail, std::uint64_t tailAt)
      : MemoryByteSource(head, static_cast<std::int64_t>(tailAt + tail.size())), head_(head), tail_(tail),
        tailAt_(tailAt) {}
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    // Noted before the check for the end, so a read that gets nothing is counted too.
    reads.push_back({position, out.size()});
    const std::uint64_t end = tailAt_ + tail_.size();
    // Also keeps end - position below from wrapping round, as both are unsigned.
    if (position >= end) return 0;
    // The minimum is taken in 64 bits before the cast, so a distance of gigabytes is not truncated
    // where size_t is narrower.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), end - position));
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t at = position + i;
      out[i] = at < head_.size() ? head_[static_cast<std::size_t>(at)]
               : at < tailAt_    ? 0
                                 : tail_[static_cast<std::size_t>(at - tailAt_)];
    }
    return n;
  }
  // The position and the length asked for by each call, in order. The length can be more than was
  // delivered.
  std::vector<std::pair<std::uint64_t, std::size_t>> reads;

 private:
  Bytes head_, tail_;
  std::uint64_t tailAt_;
};

// Audio of gigabytes is stepped over: the head takes its first bytes with
// it, then the next read is of the tags after it.
TEST(RiffTags, TheAudioIsSteppedOverUnread) {
  // 3 GiB, which is more than a signed 32-bit offset can hold, so the step over the audio has to
  // be worked out in a wider type.
  constexpr std::uint32_t kAudioBytes = 0xC0000000;
  const Bytes wavHead = B("RIFF") + LittleEndian32(0xFFFFFFF0) + B("WAVE") + kFmt + WavHeader("data", kAudioBytes);
  const Bytes aiffHead = B("FORM") + BigEndian(0xFFFFFFF0, 4) + B("AIFF") + kComm + AiffHeader("SSND", kAudioBytes);
  // The tail starts right where the stated audio ends: the WAV head is 12 + 24 + 8 = 44 bytes, so
  // the list lies at 3,221,225,516.
  SparseFile wav(wavHead, Info({{"INAM", "Song"}, {"IART", "Band"}}), std::uint64_t{wavHead.size()} + kAudioBytes);
  SparseFile aiff(aiffHead, AiffChunk("ID3 ", Id3({{"TIT2", "Song"}, {"TPE1", "Band"}})),
                  std::uint64_t{aiffHead.size()} + kAudioBytes);
  const TagRead wavRead = WavTagsFromSource(wav, TextEncoding::cp1252);
  const TagRead aiffRead = AiffTagsFromSource(aiff, TextEncoding::cp1252);
  // std::tie binds references, so the files checked here are the very objects that recorded the
  // reads, not copies.
  for (const auto& [read, file, head] : {std::tie(wavRead, wav, wavHead), std::tie(aiffRead, aiff, aiffHead)}) {
    ExpectValues(read.values, Values({{title, "Song"}, {artist, "Band"}}), "");
    EXPECT_EQ(read.problem, "");
    // Stops the test here if the count is wrong, as the lines below index both reads.
    ASSERT_EQ(file.reads.size(), 2u);
    EXPECT_EQ(file.reads[0], (std::pair<std::uint64_t, std::size_t>{0, kRiffHeadBytes}));
    // Only the start of the second read is fixed; how much it asks for is left open.
    EXPECT_EQ(file.reads[1].first, std::uint64_t{head.size()} + kAudioBytes);
  }
}

TEST(RiffTags, TheWalkEndsAfter100000Chunks) {
  Bytes empty;
  // Each chunk is a bare header of size 0, eight bytes long, so the walk has to move on by the
  // header alone.
  for (int i = 0; i < 99'999; ++i) empty.insert(empty.end(), {'j', 'u', 'n', 'k', 0, 0, 0, 0});
  // The list is chunk 100,000 here and is still read. One more empty chunk in the next line makes
  // it chunk 100,001, and its title is not found.
  EXPECT_EQ(ReadWav(Wav(empty + Info({{"INAM", "Song"}}))).values[title], "Song");
  EXPECT_EQ(ReadWav(Wav(empty + WavChunk("junk", {}) + Info({{"INAM", "Song"}}))).values[title], "");
}

// A file that can't be opened is reported by its path and gives an empty vector, so the test goes
// on with the other fixtures.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Files of ffmpeg and mutagen: INFO before the data, ID3 chunks after the
// audio with a cover before the text frames, NAME and AUTH, and two files
// whose fields are half in the ID3 chunk and half in the format's own chunks.
TEST(RiffTags, FormatFixturesGiveTheirValues) {
  // Counts the fixtures checked. Without it the test would pass if none had a matching name, as
  // the loop would skip them all.
  int read = 0;
  for (const FormatFixture& fixture : LoadFormatFixtures()) {
    // The start of the name picks the reader: "wav_" the WAV one, "aiff_" and "aifc_" the AIFF
    // one. Fixtures of other formats are skipped.
    const bool wav = fixture.name.starts_with("wav_");
    if (!wav && !fixture.name.starts_with("aiff_") && !fixture.name.starts_with("aifc_")) continue;
    SCOPED_TRACE(fixture.name);
    const std::vector<std::uint8_t> bytes = ReadBytes(kFormatDir + fixture.name);
    MemoryByteSource file(bytes);
    const TagRead tags =
        wav ? WavTagsFromSource(file, TextEncoding::utf8) : AiffTagsFromSource(file, TextEncoding::utf8);
    ExpectValues(tags.values, fixture.expected, fixture.note);
    EXPECT_EQ(tags.problem, "");
    ++read;
  }
  EXPECT_GT(read, 0);
}

}  // namespace
