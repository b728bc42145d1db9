#include "tags/cp1252.h"

#include <gtest/gtest.h>

#include "tests/tags/tag_bytes.h"

namespace {

// The narrow literal is compiled to code page 1252 by the compiler; the u8
// and u literals hold the same characters in UTF-8 and UTF-16.
const Text kAllHighCharacters = "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ ¡¿ÄÖÜäöüßéÿ×÷";
constexpr std::u8string_view kAllHighUtf8 = u8"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ ¡¿ÄÖÜäöüßéÿ×÷";
constexpr std::u16string_view kAllHighUtf16 = u"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ ¡¿ÄÖÜäöüßéÿ×÷";

TEST(Cp1252, EveryCharacterOfTheCodePageComesOutAsItsByte) {
  ASSERT_EQ(static_cast<unsigned char>(kAllHighCharacters[0]), 0x80);  // the literal really is code page 1252
  EXPECT_EQ(Utf8OrLatin1Text(Utf8(kAllHighUtf8)), kAllHighCharacters);
  EXPECT_EQ(Utf16Text(Utf16(kAllHighUtf16), false), kAllHighCharacters);
  EXPECT_EQ(Utf16Text(Utf16(kAllHighUtf16, true), true), kAllHighCharacters);
  EXPECT_EQ(Utf8OrLatin1Text(Utf8(u8"Mädchen")), "Mädchen");
}

// Decoded both from UTF-8 and from UTF-16: "\x01" is kLostChar.
TEST(Cp1252, LettersTheCodePageLacksBecomeTheirBaseLetterAndTheRestIsLost) {
  struct Case {
    std::u8string_view utf8;
    std::u16string_view utf16;
    Text out;
  } cases[] = {
      {u8"Dvořák", u"Dvořák", "Dvorák"},
      {u8"Česká", u"Česká", "Ceská"},
      {u8"Łódź nocą", u"Łódź nocą", "Lódz noca"},
      {u8"łŁđĐıħĦŧŦ", u"łŁđĐıħĦŧŦ", "lLdDihHtT"},  // no decomposition, a base letter all the same
      {u8"\u212B", u"\u212B", "A"},                 // the Angstrom sign, a letter
      {u8"Ω Symbols ≠", u"Ω Symbols ≠", "\x01 Symbols \x01"},  // ≠ has a base, but is no letter
      {u8"Москва", u"Москва", "\x01\x01\x01\x01\x01\x01"},
      {u8"東京", u"東京", "\x01\x01"},
      {u8"a😀b", u"a😀b", "a\x01" "b"},  // one character beyond U+FFFF, one stand-in
      {u8"\u0081\u008D\u009F", u"\u0081\u008D\u009F", "\x01\x01\x01"},  // C1 controls, not the bytes 0x81 ...
      {u8"\uFEFFx", u"\uFEFFx", "\x01x"},
      // Combining marks: composed where code page 1252 has the letter, else
      // dropped after a letter; without a letter before them they are lost.
      {u8"e\u0301 n\u0303 A\u030A", u"e\u0301 n\u0303 A\u030A", "é ñ Å"},
      {u8"r\u030C e\u0323\u0302", u"r\u030C e\u0323\u0302", "r ê"},
      {u8"é\u0301", u"é\u0301", "é"},
      {u8"\u0301a 1\u0301", u"\u0301a 1\u0301", "\x01" "a 1\x01"},
      {u8"\u0438\u0306", u"\u0438\u0306", "\x01"},  // the mark goes with its lost letter
      {u8"a\tb\nc\x1F" "d", u"a\tb\nc\x1F" "d", "a\tb#c#d"},  // the tab is TagValue's
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8OrLatin1Text(Utf8(c.utf8)), c.out) << c.out;
    EXPECT_EQ(Utf16Text(Utf16(c.utf16), false), c.out) << c.out;
    EXPECT_EQ(Utf16Text(Utf16(c.utf16, true), true), c.out) << c.out;
  }
}

TEST(Cp1252, Latin1TakesTheBytesAndOnlyMarksControls) {
  const Text all = [] {
    Text t;
    for (int b = 1; b < 256; ++b) t += static_cast<char>(b);
    return t;
  }();
  const Text out = Latin1Text(B(all));
  EXPECT_EQ(out.substr(0, 31), Text(8, '#') + "\t" + Text(22, '#'));
  EXPECT_EQ(out.substr(31), all.substr(31));
}

TEST(Cp1252, BytesThatAreNotUtf8AreTakenOneForOne) {
  const Text cases[] = {
      "Caf\xE9",               // Latin-1
      "\xC3\xA4 and \xFF",     // valid at first, not as a whole
      "\x80",                  // a continuation byte without lead
      "\xC0\xAF",              // overlong
      "\xE0\x80\xAF",          // overlong
      "\xED\xA0\x80",          // a surrogate
      "\xF4\x90\x80\x80",      // beyond U+10FFFF
      "\xF5\x80\x80\x80",      // no lead byte
      "ab\xC3",                // cut inside a sequence
      "\xE2\x82",              // cut inside a sequence
  };
  for (const Text& c : cases) EXPECT_EQ(Utf8OrLatin1Text(B(c)), c);
  EXPECT_EQ(Utf8OrLatin1Text(B("\xE9\t\x01")), "\xE9\t#");  // as Latin-1, controls marked
}

TEST(Cp1252, Utf16EndsAtAZeroUnitAndIgnoresAnOddByte) {
  struct Case {
    Bytes in;
    Text out;
  } cases[] = {
      {Utf16(u"AB") + Bytes{0, 0} + Utf16(u"C"), "AB"},
      {Utf16(u"AB") + Bytes{'C'}, "AB"},
      {Bytes{'A'}, ""},
      {Utf16(u"a\xD800"), "a\x01"},        // high surrogate at the end
      {Utf16(u"a\xD800" u"b"), "a\x01" "b"},  // high surrogate without its pair
      {Utf16(u"\xDC00" u"b"), "\x01" "b"},    // low surrogate alone
      {Utf16(u"\x0100"), "A"},               // a zero low byte is no terminator (A with macron)
  };
  for (const Case& c : cases) EXPECT_EQ(Utf16Text(c.in, false), c.out);
}

}  // namespace

TEST(Cp1252, TagValueTellsBlankValuesAndMarksTheirTabs) {
  const struct {
    Text decoded, value;
  } cases[] = {
      {"", ""},
      {" \t\xA0 ", ""},
      {"\t", ""},
      {"a\tb", "a#b"},
      {" Song\t", " Song#"},  // otherwise kept as it is
      {"\x01", "\x01"},        // a lost character is no blank
  };
  for (const auto& c : cases) EXPECT_EQ(TagValue(c.decoded), c.value) << c.decoded;
}
