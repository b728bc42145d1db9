// Each filter of the named formats on the values that matter to it: empty
// ones, several values, marks and scripts without ASCII, digits and
// punctuation before the first letter.
#include "rename/name_filters.h"

#include <gtest/gtest.h>

#include "rename/named_values.h"

namespace {

// Each row looks its filter up by the spelling a format uses and applies it, so a row covers both
// FilterNamed and Filtered. The field is part of the input: multi and unique are tried on the
// fields they work on, with both sets of values.
TEST(NameFilters, EachOnTheValuesThatMatter) {
  // The zero byte separates two values of one field. It is appended as a character because a
  // literal ends at its first zero byte when it becomes a Text. Here title and the work on both
  // values, while first keeps what stands before the zero.
  const Text two = Text("the who") + '\0' + "the band";
  // With these facts multi lets its value through and unique appends the bracket; with the default
  // set below, "2" or "Band" would come out empty and "Album" stays bare. An empty album stays
  // empty even though a bracket is set.
  NamedValues several;
  several.severalDiscs = true;
  several.severalArtists = true;
  several.albumBracket = " [2001]";
  const NamedValues one;
  using Pairs = std::vector<std::pair<Text, Text>>;  // a value and what the filter gives
  const struct {
    const char* filter;
    NamedField field;
    const NamedValues& values;
    // Numbers lose their zeros before they are padded: "03" with pad=1 gives "3", and with pad=3
    // "003". The cut of left can end on a blank, which goes too: left=4 takes "Abc " from "Abc
    // def" and gives "Abc".
    Pairs cases;
  } filters[] = {
      {"upper", NamedField::title, one,
       {{"Die Stra\xC3\x9F" "e", "DIE STRA\xC3\x9F" "E"},
        {"\xC3\xA9t\xC3\xA9 \xD0\xBA\xD0\xB8\xD0\xBD\xD0\xBE", "\xC3\x89T\xC3\x89 \xD0\x9A\xD0\x98\xD0\x9D\xD0\x9E"}}},
      {"lower", NamedField::title, one, {{"\xC3\x89LAN \xCE\xA3", "\xC3\xA9lan \xCF\x83"}, {"", ""}}},
      {"title", NamedField::artist, one,
       {{"don't stop", "Don't Stop"},
        {"HELLO-GOODBYE (live) \"big\" [x] o'neil", "Hello-Goodbye (Live) \"Big\" [X] O'neil"},
        {two, Text("The Who") + '\0' + "The Band"}}},
      // Only marks or only CJK leave nothing; the blank left goes with the name's cleanup.
      {"ascii", NamedField::title, one,
       {{"Bj\xC3\xB6rk Stra\xC3\x9F" "e \xC3\x86on \xC3\x98 \xC5\x81\xC3\xB3" "d\xC5\xBA", "Bjork Strasse AEon O Lodz"},
        {"\xC3\x9E\xC3\xB3r \xC5\x92uvre \xC4\x90uro", "Thor OEuvre Duro"},
        {"\xD0\x96\xD1\x83\xD0\xBA \xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0", "Zhuk Shchuka"},
        {"\xCE\x98\xCE\xAD\xCE\xB1\xCF\x84\xCF\x81\xCE\xBF", "Theatro"}, {"\xCC\x81\xCC\x88", ""},
        {"\xE6\x9D\xB1\xE4\xBA\xAC", ""}, {"\xE6\x9D\xB1 Tokyo", " Tokyo"},
        {"\xEF\xAC\x81n \xE2\x80\x93 \xE2\x80\x9Cx\xE2\x80\x9D", "fin - \"x\""}}},
      {"initial", NamedField::artist, one,
       {{"\xC3\x89lan", "E"}, {"...And You", "A"}, {"\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE", "K"}, {"2Pac", "0-9"},
        {"!!!", "#"}, {"\xE6\x9D\xB1\xE4\xBA\xAC", "#"}, {"\xE6\x9D\xB1 tokyo", "T"}, {"", ""}, {two, "T"}}},
      {"the", NamedField::artist, one,
       {{"The Beatles", "Beatles, The"}, {"An Ant", "Ant, An"}, {"the the", "the, the"}, {"The", "The"},
        {"Theatre", "Theatre"}, {"A", "A"}, {two, Text("who, the") + '\0' + "band, the"}}},
      {"first", NamedField::artist, one, {{two, "the who"}, {"", ""}}},
      {"pad=3", NamedField::track, one, {{"03", "003"}, {"A1", "A1"}, {"", ""}}},
      {"pad=1", NamedField::track, one, {{"03", "3"}}},
      {"pad=2", NamedField::track, one, {{"0", "00"}}},
      {"left=3", NamedField::album, one, {{"Abcdef", "Abc"}}},
      {"left=4", NamedField::album, one, {{"Abc def", "Abc"}}},
      // Code points in NFC; a no-break space at the end is a blank.
      {"left=2", NamedField::album, one, {{"A\xCC\x88" "bc", "\xC3\x84" "b"}, {"A\xC2\xA0" "b", "A"}}},
      {"left=1", NamedField::album, one, {{"\xC3\xA0" "b", "\xC3\xA0"}}},
      {"left=9", NamedField::album, one, {{"Abc", "Abc"}}},
      {"multi", NamedField::disc, several, {{"2", "2"}}},
      {"multi", NamedField::disc, one, {{"1", ""}}},
      {"multi", NamedField::artist, several, {{"Band", "Band"}}},
      {"multi", NamedField::artist, one, {{"Band", ""}}},
      {"unique", NamedField::album, several, {{"Album", "Album [2001]"}, {"", ""}}},
      {"unique", NamedField::album, one, {{"Album", "Album"}}},
  };
  const NameMaking making{DefaultNameReplacements()};
  for (const auto& f : filters) {
    const std::optional<NameFilter> filter = FilterNamed(f.filter);
    // Must hold before the filter is dereferenced below; a spelling that is not found ends the
    // test here.
    ASSERT_TRUE(filter) << f.filter;
    for (const auto& [value, filtered] : f.cases)
      EXPECT_EQ(Filtered(*filter, value, f.field, f.values, making), filtered) << f.filter << " " << value;
  }
}

// The list given decides alone what an article is: "The" moves in the filter rows above but stays
// where the list holds only "Die".
TEST(NameFilters, ArticlesOfTheConfiguration) {
  EXPECT_EQ(ArticleLast("Die Toten Hosen", {"Die", "Der"}), "Toten Hosen, Die");
  EXPECT_EQ(ArticleLast("The Beatles", {"Die"}), "The Beatles");
  EXPECT_EQ(ArticleLast("Les Rita", {}), "Les Rita");
}

}  // namespace
