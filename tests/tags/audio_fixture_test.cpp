// Real files written by several taggers, read as the readers read them: the
// first bytes, and for MP3 without "ID3" the last 128.
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/numbers.h"
#include "tags/id3_tags.h"
#include "tags/vorbis_comments.h"

namespace {

const std::string kAudioDir = LIRENNO_FIXTURE_DIR "/audio/";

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

Text FromHex(const std::string& hex) {
  Text out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

bool IsMp3(const std::string& name) {
  return name.size() >= 4 && LowerText(name.substr(name.size() - 4)) == ".mp3";
}

TEST(AudioFixtures, EveryFileGivesItsExpectedFields) {
  SetDecimalPlaces(0);
  std::ifstream expected(kAudioDir + "expected.tsv");
  ASSERT_TRUE(expected);
  std::string line;
  std::getline(expected, line);  // column names
  int files = 0;
  while (std::getline(expected, line)) {
    std::vector<std::string> columns;
    std::stringstream row(line);
    for (std::string column; std::getline(row, column, '\t');) columns.push_back(column);
    ASSERT_GE(columns.size(), 5u) << line;
    const std::string& name = columns[0];
    SCOPED_TRACE(name);
    std::string path = kAudioDir + name;
    TagFields tags;
    if (IsMp3(name)) {
      std::vector<std::uint8_t> head = ReadBytes(path, false, kMp3HeadBytes), trailer;
      if (!HasId3v2Header(head)) trailer = ReadBytes(path, true, kId3v1Bytes);
      tags = Mp3TagsFromBytes(head, trailer);
    } else {
      tags = OggTagsFromBytes(ReadBytes(path, false, kOggHeadBytes));
    }
    EXPECT_EQ(tags.title, FromHex(columns[1]));
    EXPECT_EQ(tags.artist, FromHex(columns[2]));
    EXPECT_EQ(tags.album, FromHex(columns[3]));
    EXPECT_EQ(tags.track, FromHex(columns[4]));
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
