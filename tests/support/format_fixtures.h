#pragma once
// The files of tests/fixtures/formats, made by make_format_fixtures.sh with
// real encoders and taggers, and the values their tags hold (expected.tsv:
// UTF-8 as written into the tags, before any cleanup; "\0" between two
// values of one field).
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tags/tag_values.h"
#include "text/text.h"

inline const std::string kFormatDir = LIRENNO_OWN_FIXTURE_DIR "/formats/";

struct FormatFixture {
  std::string name;
  TagValues expected;
  std::string note;
};

// The columns of expected.tsv after the file name, in their order.
inline constexpr TagField kFormatColumns[] = {
    TagField::title, TagField::artist, TagField::album,    TagField::track,    TagField::albumArtist,
    TagField::date,  TagField::disc,   TagField::genre,    TagField::composer,
};
inline constexpr const char* kFormatColumnNames[] = {"title", "artist", "album", "track",   "albumartist",
                                                     "year",  "disc",   "genre", "composer"};

inline std::vector<FormatFixture> LoadFormatFixtures() {
  std::vector<FormatFixture> fixtures;
  std::ifstream table(kFormatDir + "expected.tsv");
  EXPECT_TRUE(table) << kFormatDir;
  std::string line;
  std::getline(table, line);  // column names
  while (std::getline(table, line)) {
    std::vector<std::string> columns;
    std::stringstream row(line);
    for (std::string column; std::getline(row, column, '\t');) columns.push_back(column);
    columns.resize(2 + std::size(kFormatColumns));
    FormatFixture fixture{columns[0], {}, columns.back()};
    for (std::size_t i = 0; i < std::size(kFormatColumns); ++i) {
      std::string value = columns[1 + i];
      for (std::size_t at; (at = value.find("\\0")) != std::string::npos;) value.replace(at, 2, 1, '\0');
      fixture.expected[kFormatColumns[i]] = value;
    }
    fixtures.push_back(fixture);
  }
  EXPECT_FALSE(fixtures.empty());
  return fixtures;
}

// The fixture of that name; fails the test when there is none.
inline FormatFixture FormatFixtureNamed(const std::string& name) {
  for (const FormatFixture& fixture : LoadFormatFixtures())
    if (fixture.name == name) return fixture;
  ADD_FAILURE() << "no fixture " << name;
  return {};
}

// The bytes of the fixture of that name.
inline std::vector<std::uint8_t> FormatFixtureBytes(const std::string& name) {
  std::ifstream file(kFormatDir + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What our readers give for the fixture: its row of expected.tsv, but for
// the rows they give otherwise on purpose.
inline TagValues ValuesWeRead(const FormatFixture& fixture) {
  TagValues values = fixture.expected;
  // The row keeps the blanks the tagger wrote; readers trim them (tags/tag_values.h).
  if (fixture.name == "mp3_id3v23_trailing_blanks.mp3")
    for (Text& value : values.values) value = TrimBlanks(value);
  return values;
}
