#include "text/unicode_normalization.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

Text U8(std::u8string_view s) { return Text(s.begin(), s.end()); }

TEST(UnicodeNormalization, ComposesCanonically) {
  const struct {
    std::u8string_view in, nfc;
  } cases[] = {
      {u8"Sigur Ros - Hoppipolla.mp3", u8"Sigur Ros - Hoppipolla.mp3"},
      {u8"Bjo\u0308rk", u8"Bj\u00F6rk"},  // as macOS writes names
      {u8"Sigur Ro\u0301s", u8"Sigur R\u00F3s"},
      {u8"Bj\u00F6rk", u8"Bj\u00F6rk"},
      {u8"Dvor\u030Ca\u0301k", u8"Dvo\u0159\u00E1k"},
      // Marks in the wrong order are put in order (dot below, class 220,
      // before the acute, 230) and the first composes; then the second
      // composes with what the first made.
      {u8"a\u0301\u0323", u8"\u1EA1\u0301"},
      {u8"a\u0302\u0323", u8"\u1EAD"},
      {u8"e\u0302\u0301", u8"\u1EBF"},
      // A mark is blocked from the starter by one of its class before it.
      {u8"a\u0308\u0308", u8"\u00E4\u0308"},
      {u8"a\u0305\u0301", u8"a\u0305\u0301"},
      {u8"a\u0327\u0301", u8"\u00E1\u0327"},  // but not by one of a lower class
      {u8"\u0301a", u8"\u0301a"},  // a mark before any starter stays
      // Singletons become their canonical partner; exclusions and
      // decompositions that begin with a mark are never composed.
      {u8"\u212B", u8"\u00C5"},
      {u8"\u2126", u8"\u03A9"},
      {u8"\u0958", u8"\u0915\u093C"},
      {u8"\u0915\u093C", u8"\u0915\u093C"},
      {u8"\u0344", u8"\u0308\u0301"},
      {u8"\U0001D15E", u8"\U0001D157\U0001D165"},
      {u8"\u0B47\u0B3E", u8"\u0B4B"},  // two starters that compose
      {u8"\U00011099\U000110BA", u8"\U0001109A"},
      // Hangul: leading consonant, vowel, trailing consonant.
      {u8"\u1100\u1161", u8"\uAC00"},
      {u8"\u1100\u1161\u11A8", u8"\uAC01"},
      {u8"\uAC00\u11A8", u8"\uAC01"},
      {u8"\uAC01\u11A8", u8"\uAC01\u11A8"},  // a syllable with its trailing consonant takes no other
      {u8"\uAC00\u11A7", u8"\uAC00\u11A7"},  // U+11A7 is no trailing consonant
      {u8"\u1100\u1100\u1161", u8"\u1100\uAC00"},
      {u8"\uD55C\uAD6D\uC5B4", u8"\uD55C\uAD6D\uC5B4"},
  };
  for (const auto& c : cases) {
    const Text in = U8(c.in), nfc = U8(c.nfc);
    EXPECT_EQ(NfcText(in), nfc) << in;
    EXPECT_EQ(NfcText(nfc), nfc) << nfc;
    EXPECT_EQ(IsNfc(in), in == nfc) << in;
    EXPECT_TRUE(IsNfc(nfc)) << nfc;
  }
}

// A name on Linux may hold any bytes: what is no UTF-8 stays, and nothing
// composes across it or is moved past it.
TEST(UnicodeNormalization, BytesThatAreNoUtf8StayAsTheyAre) {
  const struct {
    Text in, nfc;
  } cases[] = {
      {"o\xFF" "\xCC\x88", "o\xFF" "\xCC\x88"},
      {"o\xCC\x88\xFF", "\xC3\xB6\xFF"},
      {"a\xC3", "a\xC3"},                                  // cut off
      {"\xC0\xAF" "e\xCC\x81", "\xC0\xAF" "\xC3\xA9"},     // overlong
      {"\xED\xA0\x80" "A\xCC\x8A", "\xED\xA0\x80" "\xC3\x85"},  // a surrogate
      {Text("o\0\xCC\x88", 4), Text("o\0\xCC\x88", 4)},    // a zero byte is a starter
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NfcText(c.in), c.nfc);
    EXPECT_EQ(IsNfc(c.in), c.in == c.nfc);
  }
}

// Marks that may compose with what comes before them are NFC where nothing
// they compose with does.
TEST(UnicodeNormalization, MarksThatMightComposeButDoNotAreNfc) {
  for (const std::u8string_view s : {u8"\u0308", u8"q\u0308", u8"\u1161", u8"\u00E4\u0323"})
    EXPECT_EQ(IsNfc(U8(s)), s != u8"\u00E4\u0323") << U8(s);
  EXPECT_EQ(NfcText(U8(u8"\u00E4\u0323")), U8(u8"\u1EA1\u0308"));
}

}  // namespace
