#include "tags/ape_tags.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tags/tag_bytes.h"

namespace {

using namespace std::literals;

constexpr std::uint32_t kReadOnly = 1, kBinary = 1 << 1, kLink = 2 << 1, kReserved = 3 << 1;

// One item: its value's size and flags, its key, a zero byte, its value.
Bytes Item(std::string_view key, const Bytes& value, std::uint32_t flags = 0) {
  return LittleEndian32(static_cast<std::uint32_t>(value.size())) + LittleEndian32(flags) + B(key) + Bytes{0} + value;
}

Bytes First(const Bytes& bytes, std::size_t n) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

// The fields that hold values, "name=value", "|" between the values of one
// field.
std::string Shown(const TagValues& tags) {
  static constexpr const char* kNames[] = {"title", "artist",      "album", "track",   "disc",
                                           "date",  "albumArtist", "genre", "composer"};
  std::string out;
  for (std::size_t i = 0; i < kTagFieldCount; ++i) {
    if (tags.values[i].empty()) continue;
    std::string value = tags.values[i];
    std::replace(value.begin(), value.end(), '\0', '|');
    if (!out.empty()) out += ' ';
    out += std::string(kNames[i]) + "=" + value;
  }
  return out;
}

// 18 and 19 bytes.
const Bytes kSong = Item("Title", B("Song")), kBand = Item("Artist", B("Band"));

TEST(ApeItems, KnownKeysInAnyLetterCaseGiveTheirTextValues) {
  struct Case {
    const char* what;
    std::vector<Bytes> items;
    std::string values;
  } cases[] = {
      {"keys in any letter case",
       {Item("TITLE", B("Song")), Item("artist", B("Band")), Item("AlBuM", B("Best Of")), Item("Track", B("3/12"))},
       "title=Song artist=Band album=Best Of track=3/12"},
      {"the other fields",
       {Item("Disc", B("1/2")), Item("Year", B("1969")), Item("Album Artist", B("Various")), Item("Genre", B("Rock")),
        Item("Composer", B("Him"))},
       "disc=1/2 date=1969 albumArtist=Various genre=Rock composer=Him"},
      {"album artist in one word too", {Item("ALBUMARTIST", B("A")), Item("album artist", B("B"))}, "albumArtist=A|B"},
      {"other keys", {Item("Subtitle", B("x")), Item("Titles", B("x")), Item("Date", B("x")), Item("Title ", B("x"))},
       ""},
      {"values between zero bytes", {Item("Artist", B("One\0Two\0\0Three\0"sv))}, "artist=One|Two|Three"},
      {"a key twice", {Item("Title", B("A")), Item("TITLE", B("B"))}, "title=A|B"},
      {"only text values",
       {Item("Title", B("cover.jpg\0\x89PNG"sv), kBinary), Item("Artist", B("http://x"), kLink),
        Item("Album", B("x"), kReserved), Item("Title", B("Song"), kReadOnly)},
       "title=Song"},
      {"UTF-8, else Latin-1, trimmed",
       {Item("Title", Utf8(u8"Straße")), Item("Artist", B("Caf\xE9")), Item("Album", B(" \t\xC2\xA0 ")),
        Item("Genre", B(" Rock\t"))},
       "title=Straße artist=Café genre=Rock"},
  };
  for (const Case& c : cases) {
    const Bytes items = Joined(c.items);
    EXPECT_EQ(Shown(ApeTagValues(items, static_cast<std::uint32_t>(c.items.size()), TextEncoding::cp1252)), c.values)
        << c.what;
  }
}

TEST(ApeItems, TheWalkEndsWithTheCountOrWhereTheBytesHoldNoItem) {
  const Bytes two = kSong + kBand;
  const Bytes header = LittleEndian32(4) + LittleEndian32(0);
  struct Case {
    const char* what;
    Bytes items;
    std::uint32_t count;
    std::string values;
  } cases[] = {
      {"a count larger than the items", two, 10, "title=Song artist=Band"},
      {"a count near 2^32", two, 0xFFFFFFFF, "title=Song artist=Band"},
      {"a smaller count", two, 1, "title=Song"},
      {"a count of 0", two, 0, ""},
      {"a value past the items", kSong + LittleEndian32(5) + LittleEndian32(0) + B("Artist\0Band"sv), 2, "title=Song"},
      {"a value size near 2^32", kSong + LittleEndian32(0xFFFFFFFF) + LittleEndian32(0) + B("Artist\0Band"sv), 2,
       "title=Song"},
      {"a key without its end", kSong + header + B("Artist"), 2, "title=Song"},
      {"a key of 256 bytes", header + Bytes(256, 'K') + Bytes{0} + B("Song") + kBand, 2, ""},
      {"a key of 255 bytes", Item(std::string(255, 'K'), B("Song")) + kBand, 2, "artist=Band"},
      {"an item header cut short", kSong + First(header, 7), 2, "title=Song"},
      {"an empty value", Item("Title", {}) + kSong, 2, "title=Song"},
      {"no bytes", {}, 3, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Shown(ApeTagValues(c.items, c.count, TextEncoding::cp1252)), c.values) << c.what;
}

}  // namespace
