// The fields the album formats use beside the name fields, from the files
// of tests/fixtures/fields, one for each tag format, tagged by mutagen under
// the names each format's taggers write (make_field_fixtures.sh).
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tags/tag_reader.h"

namespace {

const std::string kFieldDir = LIRENNO_OWN_FIXTURE_DIR "/fields/";

// std::getline gives no last column when the line ends in a tab, so an empty one is added by hand:
// "a\t" yields "a" and "", not "a" alone. An empty line yields no columns.
std::vector<std::string> Columns(const std::string& line) {
  std::vector<std::string> columns;
  std::stringstream in(line);
  for (std::string column; std::getline(in, column, '\t');) columns.push_back(column);
  if (!line.empty() && line.back() == '\t') columns.emplace_back();
  return columns;
}

// Each row of the table names a file and then the text expected for each field, in the order of
// kColumns, so a new field needs its column at the same place in both.
TEST(MoreFields, EveryFormatGivesTheAlbumFieldsUnderItsOwnNames) {
  constexpr TagField kColumns[] = {TagField::track,        TagField::disc,          TagField::trackTotal,
                                   TagField::discTotal,    TagField::compilation,   TagField::date,
                                   TagField::originalDate, TagField::label,         TagField::catalogNumber,
                                   TagField::releaseType,  TagField::discSubtitle,  TagField::media};
  std::ifstream table(kFieldDir + "expected.tsv");
  ASSERT_TRUE(table);
  std::string line;
  // The first line is dropped, as it is not a row to test.
  std::getline(table, line);
  std::set<std::string> read;
  while (std::getline(table, line)) {
    const std::vector<std::string> row = Columns(line);
    // An ASSERT, since row[i + 1] below would run past the end of a short row.
    ASSERT_EQ(row.size(), std::size(kColumns) + 1) << line;
    SCOPED_TRACE(row[0]);
    std::ifstream in(kFieldDir + row[0], std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MemoryByteSource file(bytes);
    const TagRead values = ReadTags(file, KindOfExtension(std::filesystem::path(row[0]).extension().string()),
                                  {TextEncoding::utf8, FindFirstBytes, kAllFields});
    EXPECT_EQ(values.problem, "");
    EXPECT_EQ(values.values[TagField::title], "Song");
    for (std::size_t i = 0; i < std::size(kColumns); ++i)
      EXPECT_EQ(values.values[kColumns[i]], row[i + 1]) << "column " << i + 1;
    // Noted by name, for the comparison with the folder's contents at the end.
    read.insert(row[0]);
  }
  // A file of the folder without a row would go untested.
  for (const auto& entry : std::filesystem::directory_iterator(kFieldDir)) {
    if (entry.path().filename() != "expected.tsv") {
      EXPECT_TRUE(read.contains(entry.path().filename().string()));
    }
  }
}

}  // namespace
