#include "text/list_box_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "tests/text/list_box_names.h"
#include "text/cp1252.h"
#include "text/utf8.h"

namespace {

int Sign(int x) { return (x > 0) - (x < 0); }

Text U8(std::u8string_view s) { return Text(s.begin(), s.end()); }

// A code page 1252 name as a UTF-8 path with "/" for "\".
Text Utf8Path(std::string_view cp1252) {
  Text out;
  for (const char c : cp1252) AppendUtf8(out, c == '\\' ? U'/' : Cp1252CodePoint(static_cast<std::uint8_t>(c)));
  return out;
}

std::vector<std::string_view> Shuffled() {
  std::vector<std::string_view> names(std::begin(kListBoxOrder), std::end(kListBoxOrder));
  std::reverse(names.begin(), names.end());
  std::rotate(names.begin(), names.begin() + 17, names.end());
  return names;
}

TEST(ListBoxOrder, SortsAsTheListBox) {
  std::vector<std::string_view> names = Shuffled();
  std::sort(names.begin(), names.end(),
            [](std::string_view a, std::string_view b) { return ListBoxCompare(a, b) < 0; });
  EXPECT_EQ(names, std::vector<std::string_view>(std::begin(kListBoxOrder), std::end(kListBoxOrder)));
  for (std::size_t i = 0; i + 1 < std::size(kListBoxOrder); ++i)
    EXPECT_GT(ListBoxCompare(kListBoxOrder[i + 1], kListBoxOrder[i]), 0) << kListBoxOrder[i];
}

// Each level decides only where those before it are equal; the signs are
// lstrcmpiA's under Wine.
TEST(ListBoxOrder, LevelsOfTheWordSort) {
  const struct {
    std::string_view a, b;
    int sign;
  } cases[] = {
      {"ABBA.mp3", "abba.mp3", 0},
      {"Ab\xAD" "ba.mp3", "Abba.mp3", 0},  // the soft hyphen counts not at all
      {std::string_view("ab\0c", 4), "abc", 0},
      {"Straße", "STRASSE", 0},
      {"Œuvre", "OEUVRE", 0},
      {"Æ", "ae", 0},
      {"coop.mp3", "co-op.mp3", -1},  // the letters decide before the hyphen
      {"ab-", "a-b", -1},             // and of two hyphens the later one first
      {"it's", "it-s", -1},           // at the same place, by weight
      {"a–b", "a-b", 1},
      {"a—b", "a–b", 1},
      {"a'", "a", 1},
      {"-b", "a", 1},
      {"Éric-x", "Eric-x", 1},  // accents before hyphens
      {"Éric", "Eric-", 1},
      {"Ça", "Cb", -1},
      {"Track2", "Track²", -1},  // the superscript's mark comes after the accents
      {"Track²", "Track3", -1},
      {"ª", "a", 1},
      {"ª", "á", -1},
      {"a b", "a-b", -1},
      {"a_b", "a b", 1},
      {"x.mp3", "x-.mp3", -1},
      {"x.mp3", "x .mp3", 1},
      {"\x01" "a", "a\x01", 1},  // control characters weigh as hyphens do
      {"a\x7F", "a\x1F", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(ListBoxCompare(c.a, c.b)), c.sign) << c.a << " : " << c.b;
    EXPECT_EQ(Sign(ListBoxCompare(c.b, c.a)), -c.sign) << c.b << " : " << c.a;
  }
}

// In UTF-8 the characters of code page 1252 weigh as there, and "/" as "\".
TEST(ListBoxOrder, Utf8PathsSortAsTheirCodePageText) {
  for (std::size_t i = 0; i + 1 < std::size(kListBoxOrder); ++i) {
    const Text a = Utf8Path(kListBoxOrder[i]), b = Utf8Path(kListBoxOrder[i + 1]);
    EXPECT_LT(ListBoxComparePaths({"", a}, {"", b}), 0) << a << " : " << b;
    EXPECT_GT(ListBoxComparePaths({"", b}, {"", a}), 0) << a << " : " << b;
  }
  EXPECT_EQ(ListBoxComparePaths({"", "a/b"}, {"", "a\\b"}), 0);
}

TEST(ListBoxOrder, PathsCompareAsTheirPiecesJoined) {
  const struct {
    PathPieces a, b;
    int sign;
  } cases[] = {
      {{"/m/a/", "x.mp3"}, {"/m/", "a;x.mp3"}, 1},  // ";" before "\"
      {{"/m/a/", "x.mp3"}, {"/m/", "a b.mp3"}, 1},
      {{"/m/a/", "x.mp3"}, {"/m/ab/", "c.mp3"}, -1},
      {{"/m/a-b/", "c.mp3"}, {"/m/ab/", "c.mp3"}, 1},
      {{"/m/a-b/", "c.mp3"}, {"/m/ab/", "-c.mp3"}, 1},  // a hyphen's place counts across the seam
      {{"/m/Rock/", "a.mp3"}, {"/m/rock/", "A.mp3"}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(ListBoxComparePaths(c.a, c.b)), c.sign) << c.a.folder << c.a.name;
    const std::string a = std::string(c.a.folder) + std::string(c.a.name);
    const std::string b = std::string(c.b.folder) + std::string(c.b.name);
    EXPECT_EQ(Sign(ListBoxComparePaths({a, ""}, {"", b})), c.sign) << a;
  }
  // In one folder the names alone give the order of the whole paths.
  for (const std::string_view x : kListBoxOrder)
    for (const std::string_view y : kListBoxOrder) {
      const Text a = Utf8Path(x), b = Utf8Path(y);
      ASSERT_EQ(ListBoxComparePaths({"/Musik/Rock-Pop/", a}, {"/Musik/Rock-Pop/", b}),
                ListBoxComparePaths({"", a}, {"", b}))
          << a << " : " << b;
    }
}

// What code page 1252 cannot hold comes after all it holds, by its simple case
// folding; bytes that are no UTF-8 come last, by value.
TEST(ListBoxOrder, CharactersBeyondTheCodePageComeAfterIt) {
  const struct {
    std::u8string_view a, b;
    int sign;
  } cases[] = {
      {u8"Dvorak", u8"Dvo\u0159\u00E1k", -1},
      {u8"Dvozak", u8"Dvo\u0159\u00E1k", -1},  // ř after z
      {u8"Dvo\u00FFak", u8"Dvo\u0159\u00E1k", -1},  // and after every letter of the code page
      {u8"\u0417\u0432\u0435\u0437\u0434\u0430", u8"\u0437\u0412\u0415\u0417\u0414\u0410", 0},
      {u8"\u03A3\u03B1\u03C2", u8"\u03C3\u0391\u03A3", 0},
      {u8"\u0417", u8"\u0418", -1},
      {u8"\u0161", u8"\u0160", 0},  // š is of the code page: case ignored there too
      {u8"a\u2010b", u8"ab", 1},    // a hyphen that code page 1252 lacks is a character
      {u8"\U0001F3B5", u8"\u4E00", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(ListBoxComparePaths({"", U8(c.a)}, {"", U8(c.b)})), c.sign) << U8(c.a) << " : " << U8(c.b);
    EXPECT_EQ(Sign(ListBoxComparePaths({"", U8(c.b)}, {"", U8(c.a)})), -c.sign) << U8(c.a) << " : " << U8(c.b);
  }
  EXPECT_GT(ListBoxComparePaths({"", "a\xFF"}, {"", U8(u8"a\U0001F3B5")}), 0);
  EXPECT_LT(ListBoxComparePaths({"", "a\xC3"}, {"", "a\xFF"}), 0);
  EXPECT_EQ(ListBoxComparePaths({"", "a\xC3"}, {"", "A\xC3"}), 0);
}

}  // namespace
