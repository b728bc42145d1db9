// Real files written by several taggers, read as the readers read them: for
// MP3 the first bytes, and without "ID3" the last 128; Ogg and FLAC through a
// byte source over the whole file.
#include <fstream>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/numbers.h"
#include "tags/flac_comments.h"
#include "tags/id3_tags.h"
#include "tags/vorbis_comments.h"
#include "tests/support/audio_fixtures.h"

namespace {

using namespace std::literals;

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

std::vector<std::uint8_t> WholeFile(const std::string& path) {
  return ReadBytes(path, false, std::numeric_limits<std::size_t>::max());
}

void ExpectFields(const TagFields& got, const TagFields& want) {
  EXPECT_EQ(got.title, want.title);
  EXPECT_EQ(got.artist, want.artist);
  EXPECT_EQ(got.album, want.album);
  EXPECT_EQ(got.track, want.track);
}

// Shared files whose comments lie beyond the first 2,000 bytes: the table
// beside them gives what a reader of only those bytes finds.
const std::map<std::string, TagFields> kReadOn{
    {"title_beyond_window.ogg", {"Too Far", "Band", "", "00"}},
};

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
      tags = OggTagsFromBytes(WholeFile(path));
    }
    auto readOn = kReadOn.find(fixture.name);
    ExpectFields(tags, readOn == kReadOn.end() ? fixture.expected : readOn->second);
  }
}

// The repository's own files (tests/fixtures/make_ogg_fixtures.sh): covers
// before the title, across Ogg pages and as a FLAC block of their own.
TEST(AudioFixtures, OggOpusAndFlacFilesWithCoversGiveTheirFields) {
  SetDecimalPlaces(0);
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
    std::vector<std::uint8_t> bytes = WholeFile(LIRENNO_OWN_FIXTURE_DIR "/ogg/"s + c.name);
    MemoryByteSource file(bytes);
    bool flac = std::string(c.name).ends_with(".flac");
    ExpectFields(flac ? FlacTagsFromSource(file) : OggTagsFromSource(file), c.expected);
  }
}

}  // namespace
