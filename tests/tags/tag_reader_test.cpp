// Every file of tests/fixtures/formats read as the engine reads it: through
// ReadTags, with the kind its extension names.
#include "tags/tag_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/format_fixtures.h"
#include "tests/support/probed_source.h"

namespace {

AudioKind KindOfName(const std::string& name) {
  return KindOfExtension(std::filesystem::path(name).extension().string());
}

TagRead Read(const std::vector<std::uint8_t>& bytes, AudioKind byExtension, FieldSet needs) {
  MemoryByteSource file(bytes);
  return ReadTags(file, byExtension, {TextEncoding::utf8, FindFirstBytes, needs});
}

// All nine fields when the caller needs them all, and the four of a name
// the same when it needs only those: a reader that stops early loses none.
TEST(TagReader, EveryFormatFixtureGivesItsValues) {
  // Files that are not what their extension names: read by their bytes.
  const std::map<std::string, AudioKind> byContent{
      {"m4a_content_named.mp3", AudioKind::mp4},
      {"mp3_content_named.m4a", AudioKind::mp3},
  };
  // Broken files: no values, and a reason a person understands.
  const std::map<std::string, std::string> problems{
      {"text_content_named.flac", "not a FLAC file"},
      {"flac_marker_then_zeros.flac", "not a FLAC file"},
  };
  for (const FormatFixture& fixture : LoadFormatFixtures()) {
    SCOPED_TRACE(fixture.name);
    const std::vector<std::uint8_t> bytes = FormatFixtureBytes(fixture.name);
    const AudioKind byExtension = KindOfName(fixture.name);
    ASSERT_NE(byExtension, AudioKind::unknown);
    if (byContent.contains(fixture.name)) {
      EXPECT_EQ(KindOfHead(bytes), byContent.at(fixture.name));
      EXPECT_NE(byContent.at(fixture.name), byExtension);
    }
    const TagValues expected = ValuesWeRead(fixture);
    const TagRead all = Read(bytes, byExtension, kAllFields);
    const TagRead name = Read(bytes, byExtension, kNameFields);
    const std::string problem = problems.contains(fixture.name) ? problems.at(fixture.name) : "";
    EXPECT_EQ(all.problem, problem);
    EXPECT_EQ(name.problem, problem);
    for (std::size_t i = 0; i < std::size(kFormatColumns); ++i) {
      const TagField field = kFormatColumns[i];
      EXPECT_EQ(all.values[field], expected[field]) << kFormatColumnNames[i];
      if (FieldBit(field) & kNameFields) {
        EXPECT_EQ(name.values[field], expected[field]) << kFormatColumnNames[i];
      }
    }
  }
}

// A read that fails, whichever of a file's reads it is, leaves the file
// unread: the system's words, no kind of its own, no values from the part
// read before or after. Every reader, as far as each of them reads.
TEST(TagReader, AFailedReadAtAnyReadLeavesTheFileUnread) {
  for (const FormatFixture& fixture : LoadFormatFixtures()) {
    const std::vector<std::uint8_t> bytes = FormatFixtureBytes(fixture.name);
    for (const FieldSet needs : {kNameFields, kAllFields}) {
      ProbedSource clean(bytes);
      ReadTags(clean, KindOfName(fixture.name), {TextEncoding::utf8, FindFirstBytes, needs});
      ASSERT_GE(clean.reads, 1) << fixture.name;
      for (int failing = 1; failing <= clean.reads; ++failing) {
        SCOPED_TRACE(fixture.name + ", read " + std::to_string(failing) + " of " + std::to_string(clean.reads));
        ProbedSource file(bytes);
        file.failingRead = failing;
        const TagRead read = ReadTags(file, KindOfName(fixture.name), {TextEncoding::utf8, FindFirstBytes, needs});
        EXPECT_EQ(read.problem, "Input/output error");
        EXPECT_EQ(read.values.values, TagValues().values);
      }
    }
  }
}

using Bytes = std::vector<std::uint8_t>;

std::size_t Offset(const Bytes& bytes, std::string_view id) {
  return static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), id.begin(), id.end()) - bytes.begin());
}

Bytes Number(std::uint64_t value, std::size_t n, bool bigEndian) {
  Bytes bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[bigEndian ? n - 1 - i : i] = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

// A fixture whose tag claims far more than it holds, as no tool writes one:
// a size written over at its place.
struct Claim {
  const char* what;
  const char* fixture;  // in tests/fixtures
  std::function<void(Bytes&)> claim;
};

void Put(Bytes& bytes, std::size_t at, const Bytes& number) {
  std::copy(number.begin(), number.end(), bytes.begin() + at);
}

std::vector<Claim> Claims() {
  return {
      {"an ID3v2 tag of 256 MiB, a cover first", "mp3/eyed3_v23_cover_first.mp3",
       [](Bytes& b) {
         Put(b, 6, {0x7F, 0x7F, 0x7F, 0x7F});
       }},
      {"a FLAC comment block of 16 MiB, after a picture", "formats/flac_two_titles_more_fields.flac",
       [](Bytes& b) {
         std::size_t at = 4;
         while ((b[at] & 0x7F) != 4) at += 4 + (b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
         Put(b, at + 1, {0xFF, 0xFF, 0xFF});
       }},
      {"an MP4 ilst of 4 GiB", "formats/m4a_atomicparsley_moov_last.m4a",
       [](Bytes& b) {
         std::uint64_t size = 0xF0000000;
         std::size_t parent = 0;
         for (const char* box : {"moov", "udta", "meta", "ilst"}) {
           const std::size_t at = Offset(b, box) - 4;
           size -= parent == 0 ? 0 : at - parent;
           Put(b, at, Number(size, 4, true));
           parent = at;
         }
       }},
      {"an ASF header of 300 GB", "formats/wma_mutagen_cover_first.wma",
       [](Bytes& b) { Put(b, 16, Number(300'000'000'000, 8, false)); }},
      {"a WAV INFO list of 4 GiB", "formats/wav_ffmpeg_list_info.wav",
       [](Bytes& b) { Put(b, Offset(b, "LIST") + 4, Number(0xFFFFFFF0, 4, false)); }},
      {"a WAV ID3 chunk and its tag of 4 GiB", "formats/wav_mutagen_id3_chunk.wav",
       [](Bytes& b) {
         Put(b, Offset(b, "id3 ") + 4, Number(0xFFFFFFF0, 4, false));
         Put(b, Offset(b, "ID3") + 6, {0x7F, 0x7F, 0x7F, 0x7F});
       }},
      {"an AIFF name of 2 GiB", "formats/aiff_ffmpeg_name_auth.aiff",
       [](Bytes& b) { Put(b, Offset(b, "NAME") + 4, Number(0x7FFFFFF0, 4, true)); }},
      {"an APEv2 tag on its own of 4 GiB", "formats/monkeys_audio_apev2.ape",
       [](Bytes& b) {
         b.erase(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(Offset(b, "APETAGEX")));
         Put(b, 12, Number(0xFFFFFFE0, 4, false));
       }},
      {"Ogg pages", "formats/opus_opusenc_tags.opus", [](Bytes&) {}},
  };
}

// A file that claims a terabyte, with tags that claim gigabytes: cut short
// after its bytes, or sparse, zeros after them. No read asks for more than
// the bytes held and a piece: the claim fails or ends within the first
// piece beyond them. Cut short, all reads together ask for not much more
// than twice those bytes; in a sparse file the walk over the chunks of a
// RIFF form goes on over the zeros, a window at a time.
TEST(TagReader, AReaderReservesOnlyWhatItHasRead) {
  constexpr std::int64_t kTerabyte = std::int64_t{1} << 40;
  constexpr std::uint64_t kPiece = 64 * 1024;
  for (const Claim& c : Claims()) {
    std::ifstream in(std::string(LIRENNO_OWN_FIXTURE_DIR "/") + c.fixture, std::ios::binary);
    Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    c.claim(bytes);
    for (const bool sparse : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (sparse ? ", sparse" : ", cut short"));
      ProbedSource file(bytes, kTerabyte);
      file.holes = sparse;
      ReadTags(file, KindOfName(c.fixture), {TextEncoding::utf8, FindFirstBytes, kAllFields});
      EXPECT_LE(file.mostAsked, bytes.size() + kPiece);
      if (!sparse) {
        EXPECT_LE(file.askedBytes, 2 * bytes.size() + 2 * kPiece);
      }
    }
  }
}

// A file added to the folder without a row of expected.tsv would go untested.
TEST(TagReader, EveryFileOfTheFolderHasItsRow) {
  std::set<std::string> files, rows;
  for (const auto& entry : std::filesystem::directory_iterator(kFormatDir))
    if (entry.path().filename() != "expected.tsv") files.insert(entry.path().filename().string());
  for (const FormatFixture& fixture : LoadFormatFixtures()) rows.insert(fixture.name);
  EXPECT_EQ(files, rows);
}

}  // namespace
