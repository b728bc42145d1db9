// Real files written by several taggers, read as the readers read them:
// through a byte source over the whole file, counting the reads made of it.
#include <cstdint>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "tags/flac_comments.h"
#include "tags/id3_tags.h"
#include "tags/mp3_tags.h"
#include "tags/vorbis_comments.h"
#include "tests/support/audio_fixtures.h"
#include "tests/tags/read_fields.h"
#include "text/case_folding.h"

namespace {

using namespace std::literals;

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  EXPECT_TRUE(file) << path;
  const auto n = static_cast<std::size_t>(file.tellg());
  file.seekg(0);
  std::vector<std::uint8_t> bytes(n);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
  return bytes;
}

// The whole file in memory, counting the reads made of it.
struct CountingFile : MemoryByteSource {
  explicit CountingFile(std::span<const std::uint8_t> bytes) : MemoryByteSource(bytes) {}
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    ++reads;
    return MemoryByteSource::ReadAt(position, out);
  }
  int reads = 0;
};

bool IsMp3(const std::string& name) {
  return name.size() >= 4 && LowerText(name.substr(name.size() - 4)) == ".mp3";
}

void ExpectFields(const TagFields& tags, const TagFields& expected) {
  EXPECT_EQ(tags.title, expected.title);
  EXPECT_EQ(tags.artist, expected.artist);
  EXPECT_EQ(tags.album, expected.album);
  EXPECT_EQ(tags.track, expected.track);
}

TEST(AudioFixtures, EveryFileGivesItsExpectedFields) {
  for (const AudioFixture& fixture : LoadAudioFixtures()) {
    SCOPED_TRACE(fixture.name);
    std::vector<std::uint8_t> bytes = ReadBytes(kAudioDir + fixture.name);
    MemoryByteSource file(bytes);
    ExpectFields(IsMp3(fixture.name) ? Finished(Mp3TagsFromSource(file, TextEncoding::cp1252), TextEncoding::cp1252)
                                     : Finished(OggTagsFromSource(file, TextEncoding::cp1252), TextEncoding::cp1252),
                 fixture.expected);
  }
}

// tests/fixtures/mp3, made by make_mp3_fixtures.sh: covers before and after
// the text frames, a blank title over an old trailer, ID3v2.2 and
// unsynchronised tags. A tag within the first bytes that holds all four
// fields costs no further read; for a field it lacks the trailer is read.
TEST(AudioFixtures, OwnMp3FilesGiveTheirFieldsWithTheReadsTheyNeed) {
  struct Case {
    const char* name;
    TagFields expected;
    int reads;
  } cases[] = {
      {"eyed3_v23_cover_first.mp3", {"Mädchen", "Die Ärzte", "Best Of", "04"}, 2},
      {"eyed3_v24_cover_first.mp3", {"Café del Mar", "Various", "Vol. 1", "11"}, 2},
      {"mutagen_v24_cover_last.mp3", {"Straße", "Band", "Album", "02"}, 1},
      {"blank_title_v1_trailer.mp3", {"Alter Titel", "Neue Band", "Altes Album", "06"}, 2},
      {"v22_ripper.mp3", {"Alte Platte", "Ripper", "CD 1", "03"}, 1},
      {"v23_unsynchronised.mp3", {"Schöne Grüße ÿ", "Bänd ÿ", "", "07"}, 2},
      {"v24_unsynchronised_frames.mp3", {"Ÿes ÿ", "Sänger", "Live", "00"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = ReadBytes(LIRENNO_OWN_FIXTURE_DIR "/mp3/"s + c.name);
    CountingFile file(bytes);
    ExpectFields(Finished(Mp3TagsFromSource(file, TextEncoding::cp1252), TextEncoding::cp1252), c.expected);
    EXPECT_EQ(file.reads, c.reads);
  }
}

// tests/fixtures/ogg, made by make_ogg_fixtures.sh: covers before the title,
// across Ogg pages and as a FLAC block of their own.
TEST(AudioFixtures, OggOpusAndFlacFilesWithCoversGiveTheirFields) {
  struct Case {
    const char* name;
    TagFields expected;
  } cases[] = {
      {"vorbis_cover_first.ogg", {"Hinter dem Bild", "Die Ärzte", "Best Of", "05"}},
      {"vorbis_blank_title.ogg", {"", "Band", "", ""}},
      {"opus_tags.ogg", {"Opus Lied", "Straßenband", "Live", "11"}},
      {"opus_cover_first.ogg", {"Nach dem Cover", "Band", "", "02"}},
      {"flac_cover_first.flac", {"FLAC Titel", "Flac Band", "Album", "07"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = ReadBytes(LIRENNO_OWN_FIXTURE_DIR "/ogg/"s + c.name);
    MemoryByteSource file(bytes);
    bool flac = std::string(c.name).ends_with(".flac");
    ExpectFields(flac ? Finished(FlacTagsFromSource(file, TextEncoding::cp1252), TextEncoding::cp1252)
                      : Finished(OggTagsFromSource(file, TextEncoding::cp1252), TextEncoding::cp1252),
                 c.expected);
  }
}

// Of the fixtures only one album holds characters that code page 1252
// lacks (Omega and the not-equal sign).
TEST(AudioFixtures, OnlyTheAlbumWithoutCp1252LettersIsMarkedLost) {
  for (const AudioFixture& fixture : LoadAudioFixtures()) {
    SCOPED_TRACE(fixture.name);
    std::vector<std::uint8_t> bytes = ReadBytes(kAudioDir + fixture.name);
    MemoryByteSource file(bytes);
    const TagFields tags = IsMp3(fixture.name)
                               ? Finished(Mp3TagsFromSource(file, TextEncoding::cp1252), TextEncoding::cp1252)
                               : Finished(OggTagsFromSource(file, TextEncoding::cp1252), TextEncoding::cp1252);
    EXPECT_EQ(tags.albumLost, fixture.name == "eyed3_v23_utf16.mp3");
    EXPECT_FALSE(tags.titleLost || tags.artistLost);
  }
}

}  // namespace
