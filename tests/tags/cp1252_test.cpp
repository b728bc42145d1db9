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
  EXPECT_EQ(Cp1252FromUtf8OrBytes(Utf8(kAllHighUtf8)), kAllHighCharacters);
  EXPECT_EQ(Cp1252FromUtf16(Utf16(kAllHighUtf16), false), kAllHighCharacters);
  EXPECT_EQ(Cp1252FromUtf16(Utf16(kAllHighUtf16, true), true), kAllHighCharacters);
  EXPECT_EQ(Cp1252FromUtf8OrBytes(Utf8(u8"Mädchen")), "Mädchen");
}

TEST(Cp1252, CharactersTheCodePageCannotHoldBecomeQuestionMarks) {
  struct Case {
    std::u8string_view utf8;
    std::u16string_view utf16;
    Text out;
  } cases[] = {
      {u8"Ω Symbols ≠", u"Ω Symbols ≠", "? Symbols ?"},
      {u8"\u0081\u008D\u009F", u"\u0081\u008D\u009F", "???"},  // C1 controls, not the bytes 0x81, 0x8D, 0x9F
      {u8"a😀b", u"a😀b", "a?b"},                               // one "?" for a surrogate pair
      {u8"\uFEFFx", u"\uFEFFx", "?x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1252FromUtf8OrBytes(Utf8(c.utf8)), c.out);
    EXPECT_EQ(Cp1252FromUtf16(Utf16(c.utf16), false), c.out);
  }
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
  for (const Text& c : cases) EXPECT_EQ(Cp1252FromUtf8OrBytes(B(c)), c);
}

TEST(Cp1252, Utf16EndsAtAZeroUnitAndIgnoresAnOddByte) {
  struct Case {
    Bytes in;
    Text out;
  } cases[] = {
      {Utf16(u"AB") + Bytes{0, 0} + Utf16(u"C"), "AB"},
      {Utf16(u"AB") + Bytes{'C'}, "AB"},
      {Bytes{'A'}, ""},
      {Utf16(u"a\xD800"), "a?"},       // high surrogate at the end
      {Utf16(u"a\xD800" u"b"), "a?b"},  // high surrogate without its pair
      {Utf16(u"\xDC00" u"b"), "?b"},    // low surrogate alone
      {Utf16(u"\x0100"), "?"},          // a zero low byte is no terminator
  };
  for (const Case& c : cases) EXPECT_EQ(Cp1252FromUtf16(c.in, false), c.out);
}

}  // namespace
