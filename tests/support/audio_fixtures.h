#pragma once
// The shared audio files written by real encoders and taggers, with the four
// fields that the readers must give for each (expected.tsv: the cp1252 bytes
// of title, artist, album and track in hex).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tags/tag_fields.h"

inline const std::string kAudioDir = LIRENNO_FIXTURE_DIR "/audio/";

struct AudioFixture {
  std::string name;
  TagFields expected;
};

inline Text FromHex(const std::string& hex) {
  Text out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// Shared files whose fields the readers give otherwise than expected.tsv
// says: it was written for readers of the first 2,000 bytes only, and for
// readers that left the blanks at a value's ends after the cleanup.
inline const std::vector<AudioFixture> kReadOn{
    {"title_beyond_window.ogg", {"Too Far", "Band", "", "00"}},
    {"eyed3_v23_utf16.mp3", {"AC,DC  Live", "AC,DC", "Symbols  cp1252", "09"}},
};

inline std::vector<AudioFixture> LoadAudioFixtures() {
  std::vector<AudioFixture> fixtures;
  std::ifstream expected(kAudioDir + "expected.tsv");
  EXPECT_TRUE(expected) << kAudioDir;
  std::string line;
  std::getline(expected, line);  // column names
  while (std::getline(expected, line)) {
    std::vector<std::string> columns;
    std::stringstream row(line);
    for (std::string column; std::getline(row, column, '\t');) columns.push_back(column);
    if (columns.size() < 5) {
      ADD_FAILURE() << "short row: " << line;
      continue;
    }
    fixtures.push_back({columns[0], {FromHex(columns[1]), FromHex(columns[2]), FromHex(columns[3]), FromHex(columns[4])}});
    for (const AudioFixture& readOn : kReadOn)
      if (readOn.name == columns[0]) fixtures.back().expected = readOn.expected;
  }
  EXPECT_FALSE(fixtures.empty());
  return fixtures;
}
