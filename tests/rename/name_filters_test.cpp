// Each filter of the named formats on the values that matter to it: empty
// ones, several values, marks and scripts without ASCII, digits and
// punctuation before the first letter.
#include "rename/name_filters.h"

#include <gtest/gtest.h>

#include "rename/named_values.h"

namespace {

TEST(NameFilters, EachOnTheValuesThatMatter) {
  const Text two = Text("the who") + '\0' + "the band";
  NamedValues several;
  several.severalDiscs = true;
  several.severalArtists = true;
  several.albumBracket = " [2001]";
  const NamedValues one;
  const struct {
    const char* filter;
    Text value;
    NamedField field;
    const NamedValues& values;
    Text filtered;
  } cases[] = {
      {"upper", "Die Stra\xC3\x9F" "e", NamedField::title, one, "DIE STRA\xC3\x9F" "E"},
      {"upper", "\xC3\xA9t\xC3\xA9 \xD0\xBA\xD0\xB8\xD0\xBD\xD0\xBE", NamedField::title, one,
       "\xC3\x89T\xC3\x89 \xD0\x9A\xD0\x98\xD0\x9D\xD0\x9E"},
      {"lower", "\xC3\x89LAN \xCE\xA3", NamedField::title, one, "\xC3\xA9lan \xCF\x83"},
      {"lower", "", NamedField::title, one, ""},
      {"title", "don't stop", NamedField::title, one, "Don't Stop"},
      {"title", "HELLO-GOODBYE (live) \"big\" [x] o'neil", NamedField::title, one,
       "Hello-Goodbye (Live) \"Big\" [X] O'neil"},
      {"title", two, NamedField::artist, one, Text("The Who") + '\0' + "The Band"},
      {"ascii", "Bj\xC3\xB6rk Stra\xC3\x9F" "e \xC3\x86on \xC3\x98 \xC5\x81\xC3\xB3" "d\xC5\xBA", NamedField::title, one,
       "Bjork Strasse AEon O Lodz"},
      {"ascii", "\xC3\x9E\xC3\xB3r \xC5\x92uvre \xC4\x90uro", NamedField::title, one, "Thor OEuvre Duro"},
      {"ascii", "\xD0\x96\xD1\x83\xD0\xBA \xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0", NamedField::title, one, "Zhuk Shchuka"},
      {"ascii", "\xCE\x98\xCE\xAD\xCE\xB1\xCF\x84\xCF\x81\xCE\xBF", NamedField::title, one, "Theatro"},
      {"ascii", "\xCC\x81\xCC\x88", NamedField::title, one, ""},              // only marks
      {"ascii", "\xE6\x9D\xB1\xE4\xBA\xAC", NamedField::title, one, ""},      // only CJK
      {"ascii", "\xE6\x9D\xB1 Tokyo", NamedField::title, one, " Tokyo"},     // the blank goes with the name's cleanup
      {"ascii", "\xEF\xAC\x81n \xE2\x80\x93 \xE2\x80\x9Cx\xE2\x80\x9D", NamedField::title, one, "fin - \"x\""},
      {"initial", "\xC3\x89lan", NamedField::artist, one, "E"},
      {"initial", "...And You", NamedField::artist, one, "A"},
      {"initial", "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE", NamedField::artist, one, "K"},
      {"initial", "2Pac", NamedField::artist, one, "0-9"},
      {"initial", "!!!", NamedField::artist, one, "#"},
      {"initial", "\xE6\x9D\xB1\xE4\xBA\xAC", NamedField::artist, one, "#"},
      {"initial", "\xE6\x9D\xB1 tokyo", NamedField::artist, one, "T"},
      {"initial", "", NamedField::artist, one, ""},
      {"initial", two, NamedField::artist, one, "T"},
      {"the", "The Beatles", NamedField::artist, one, "Beatles, The"},
      {"the", "An Ant", NamedField::artist, one, "Ant, An"},
      {"the", "the the", NamedField::artist, one, "the, the"},
      {"the", "The", NamedField::artist, one, "The"},
      {"the", "Theatre", NamedField::artist, one, "Theatre"},
      {"the", "A", NamedField::artist, one, "A"},
      {"the", two, NamedField::artist, one, Text("who, the") + '\0' + "band, the"},
      {"first", two, NamedField::artist, one, "the who"},
      {"first", "", NamedField::artist, one, ""},
      {"pad=3", "03", NamedField::track, one, "003"},
      {"pad=1", "03", NamedField::track, one, "3"},
      {"pad=2", "0", NamedField::track, one, "00"},
      {"pad=3", "A1", NamedField::track, one, "A1"},
      {"pad=3", "", NamedField::track, one, ""},
      {"left=3", "Abcdef", NamedField::album, one, "Abc"},
      {"left=4", "Abc def", NamedField::album, one, "Abc"},
      {"left=2", "A\xCC\x88" "bc", NamedField::album, one, "\xC3\x84" "b"},  // code points in NFC
      {"left=9", "Abc", NamedField::album, one, "Abc"},
      {"left=2", "A\xC2\xA0" "b", NamedField::album, one, "A"},
      {"left=1", "\xC3\xA0" "b", NamedField::album, one, "\xC3\xA0"},
      {"multi", "2", NamedField::disc, several, "2"},
      {"multi", "1", NamedField::disc, one, ""},
      {"multi", "Band", NamedField::artist, several, "Band"},
      {"multi", "Band", NamedField::artist, one, ""},
      {"unique", "Album", NamedField::album, several, "Album [2001]"},
      {"unique", "Album", NamedField::album, one, "Album"},
      {"unique", "", NamedField::album, several, ""},
  };
  const NameMaking making{DefaultNameReplacements()};
  for (const auto& c : cases) {
    const std::optional<NameFilter> filter = FilterNamed(c.filter);
    ASSERT_TRUE(filter) << c.filter;
    EXPECT_EQ(Filtered(*filter, c.value, c.field, c.values, making), c.filtered) << c.filter << " " << c.value;
  }
}

TEST(NameFilters, ArticlesOfTheConfiguration) {
  EXPECT_EQ(ArticleLast("Die Toten Hosen", {"Die", "Der"}), "Toten Hosen, Die");
  EXPECT_EQ(ArticleLast("The Beatles", {"Die"}), "The Beatles");
  EXPECT_EQ(ArticleLast("Les Rita", {}), "Les Rita");
}

}  // namespace
