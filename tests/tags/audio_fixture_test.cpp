// Real files written by several taggers, read as the readers read them: the
// first bytes, and for MP3 without "ID3" the last 128.
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/numbers.h"
#include "tags/id3_tags.h"
#include "tags/vorbis_comments.h"
#include "tests/support/audio_fixtures.h"

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path, bool fromEnd, std::size_t n) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  EXPECT_TRUE(file) << path;
  auto size = static_cast<std::size_t>(file.tellg());
  n = std::min(n, size);
  file.seekg(static_cast<std::streamoff>(fromEnd ? size - n : 0));
  std::vector<std::uint8_t> bytes(n);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
  return bytes;
}

bool IsMp3(const std::string& name) {
  return name.size() >= 4 && LowerText(name.substr(name.size() - 4)) == ".mp3";
}

TEST(AudioFixtures, EveryFileGivesItsExpectedFields) {
  SetDecimalPlaces(0);
  for (const AudioFixture& fixture : LoadAudioFixtures()) {
    SCOPED_TRACE(fixture.name);
    std::string path = kAudioDir + fixture.name;
    TagFields tags;
    if (IsMp3(fixture.name)) {
      std::vector<std::uint8_t> head = ReadBytes(path, false, kMp3HeadBytes), trailer;
      if (!HasId3v2Header(head)) trailer = ReadBytes(path, true, kId3v1Bytes);
      tags = Mp3TagsFromBytes(head, trailer);
    } else {
      tags = OggTagsFromBytes(ReadBytes(path, false, kOggHeadBytes));
    }
    EXPECT_EQ(tags.title, fixture.expected.title);
    EXPECT_EQ(tags.artist, fixture.expected.artist);
    EXPECT_EQ(tags.album, fixture.expected.album);
    EXPECT_EQ(tags.track, fixture.expected.track);
  }
}

// Of the fixtures only one album holds characters that code page 1252
// lacks (Omega and the not-equal sign).
TEST(AudioFixtures, OnlyTheAlbumWithoutCp1252LettersIsMarkedLost) {
  for (const AudioFixture& fixture : LoadAudioFixtures()) {
    if (!IsMp3(fixture.name)) continue;
    SCOPED_TRACE(fixture.name);
    std::string path = kAudioDir + fixture.name;
    std::vector<std::uint8_t> head = ReadBytes(path, false, kMp3HeadBytes), trailer;
    if (!HasId3v2Header(head)) trailer = ReadBytes(path, true, kId3v1Bytes);
    const TagFields tags = Mp3TagsFromBytes(head, trailer);
    EXPECT_EQ(tags.albumLost, fixture.name == "eyed3_v23_utf16.mp3");
    EXPECT_FALSE(tags.titleLost || tags.artistLost);
  }
}

}  // namespace
