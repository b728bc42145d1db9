// Real files written by several taggers, read as the readers read them:
// MP3 through a byte source over the file, Ogg from its first bytes.
#include <cstdint>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/numbers.h"
#include "tags/id3_tags.h"
#include "tags/vorbis_comments.h"
#include "tests/support/audio_fixtures.h"

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path, std::size_t n = SIZE_MAX) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  EXPECT_TRUE(file) << path;
  n = std::min(n, static_cast<std::size_t>(file.tellg()));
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
  SetDecimalPlaces(0);
  for (const AudioFixture& fixture : LoadAudioFixtures()) {
    SCOPED_TRACE(fixture.name);
    std::string path = kAudioDir + fixture.name;
    if (IsMp3(fixture.name)) {
      std::vector<std::uint8_t> bytes = ReadBytes(path);
      MemoryByteSource file(bytes);
      ExpectFields(Mp3TagsFromSource(file), fixture.expected);
    } else {
      ExpectFields(OggTagsFromBytes(ReadBytes(path, kOggHeadBytes)), fixture.expected);
    }
  }
}

// tests/fixtures/mp3, made by make_mp3_fixtures.sh: covers before and after
// the text frames, and a blank title over an old trailer.
TEST(AudioFixtures, OwnMp3FilesGiveTheirFieldsWithTheReadsTheyNeed) {
  SetDecimalPlaces(0);
  struct Case {
    const char* name;
    TagFields expected;
    int reads;
  } cases[] = {
      {"eyed3_v23_cover_first.mp3", {"Mädchen", "Die Ärzte", "Best Of", "04"}, 2},
      {"eyed3_v24_cover_first.mp3", {"Café del Mar", "Various", "Vol. 1", "11"}, 2},
      {"mutagen_v24_cover_last.mp3", {"Straße", "Band", "Album", "02"}, 1},
      {"blank_title_v1_trailer.mp3", {"Alter Titel", "Alte Band", "Altes Album", "06"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = ReadBytes(std::string(LIRENNO_OWN_FIXTURE_DIR "/mp3/") + c.name);
    CountingFile file(bytes);
    ExpectFields(Mp3TagsFromSource(file), c.expected);
    EXPECT_EQ(file.reads, c.reads);
  }
}

}  // namespace
