// Every file of tests/fixtures/formats read as the engine reads it: through
// ReadTags, with the kind its extension names.
#include "tags/tag_reader.h"

#include <filesystem>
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

// A file added to the folder without a row of expected.tsv would go untested.
TEST(TagReader, EveryFileOfTheFolderHasItsRow) {
  std::set<std::string> files, rows;
  for (const auto& entry : std::filesystem::directory_iterator(kFormatDir))
    if (entry.path().filename() != "expected.tsv") files.insert(entry.path().filename().string());
  for (const FormatFixture& fixture : LoadFormatFixtures()) rows.insert(fixture.name);
  EXPECT_EQ(files, rows);
}

}  // namespace
