#include "text/cp1252.h"

#include "text/case_folding.h"
#include "text/utf8.h"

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
  EXPECT_EQ(Utf8OrLatin1Text(Utf8(kAllHighUtf8), TextEncoding::cp1252), kAllHighCharacters);
  EXPECT_EQ(Utf16Text(Utf16(kAllHighUtf16), false, TextEncoding::cp1252), kAllHighCharacters);
  EXPECT_EQ(Utf16Text(Utf16(kAllHighUtf16, true), true, TextEncoding::cp1252), kAllHighCharacters);
  EXPECT_EQ(Utf8OrLatin1Text(Utf8(u8"Mädchen"), TextEncoding::cp1252), "Mädchen");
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
    EXPECT_EQ(Utf8OrLatin1Text(Utf8(c.utf8), TextEncoding::cp1252), c.out) << c.out;
    EXPECT_EQ(Utf16Text(Utf16(c.utf16), false, TextEncoding::cp1252), c.out) << c.out;
    EXPECT_EQ(Utf16Text(Utf16(c.utf16, true), true, TextEncoding::cp1252), c.out) << c.out;
  }
}

TEST(Cp1252, Latin1TakesTheBytesAndOnlyMarksControls) {
  const Text all = [] {
    Text t;
    for (int b = 1; b < 256; ++b) t += static_cast<char>(b);
    return t;
  }();
  const Text out = Latin1Text(B(all), TextEncoding::cp1252);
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
  for (const Text& c : cases) EXPECT_EQ(Utf8OrLatin1Text(B(c), TextEncoding::cp1252), c);
  EXPECT_EQ(Utf8OrLatin1Text(B("\xE9\t\x01"), TextEncoding::cp1252), "\xE9\t#");  // as Latin-1, controls marked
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
  for (const Case& c : cases) EXPECT_EQ(Utf16Text(c.in, false, TextEncoding::cp1252), c.out);
}

}  // namespace

TEST(Cp1252, TagValueTrimsBlanksAndMarksTheOtherTabs) {
  const struct {
    Text decoded, value;
  } cases[] = {
      {"", ""},
      {" \t\xA0 ", ""},
      {"\t", ""},
      {"a\tb", "a#b"},
      {" Song\t", "Song"},
      {"A song   ", "A song"},
      {"\xA0Lied \t Zwei\xA0", "Lied # Zwei"},
      {"\x01", "\x01"},  // a lost character is no blank
  };
  for (const auto& c : cases) EXPECT_EQ(TagValue(c.decoded, TextEncoding::cp1252), c.value) << c.decoded;
}

namespace {

// The same decoders written in UTF-8: nothing is lost, no base letters, and
// bytes that are no UTF-8 are Latin-1 written as UTF-8.
TEST(Utf8Output, EveryCharacterIsKeptAndOnlyControlsAreMarked) {
  auto text = [](std::u8string_view s) { return Text(s.begin(), s.end()); };
  struct Case {
    std::u8string_view in, out;
  } cases[] = {
      {u8"Кино - Группа крови", u8"Кино - Группа крови"},
      {u8"Dvořák 東京 a😀b", u8"Dvořák 東京 a😀b"},
      {u8"e\u0301", u8"e\u0301"},  // marks stay as they are
      {u8"a\tb\nc\u0085d", u8"a\tb#c#d"},  // C1 controls are controls too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8OrLatin1Text(Utf8(c.in), TextEncoding::utf8), text(c.out)) << text(c.out);
    std::u16string utf16;
    for (std::size_t i = 0; i < c.in.size();) {  // via UTF-8 of the source: the same characters
      const std::optional<Utf8Char> at = Utf8At(text(c.in), i);
      ASSERT_TRUE(at);
      if (at->c > 0xFFFF)
        utf16 += {static_cast<char16_t>(0xD7C0 + (at->c >> 10)), static_cast<char16_t>(0xDC00 | (at->c & 0x3FF))};
      else utf16 += static_cast<char16_t>(at->c);
      i += at->length;
    }
    EXPECT_EQ(Utf16Text(Utf16(utf16), false, TextEncoding::utf8), text(c.out)) << text(c.out);
  }
  EXPECT_EQ(Utf8OrLatin1Text(B("Caf\xE9 \x80"), TextEncoding::utf8), text(u8"Café €"));  // not UTF-8 as a whole
  EXPECT_EQ(Latin1Text(B("\xE4\x8A\x81"), TextEncoding::utf8), text(u8"äŠ#"));  // a byte code page 1252 leaves free
  EXPECT_EQ(Latin1Text(B("\xE4\x8A\x81"), TextEncoding::cp1252), "\xE4\x8A\x81");
  EXPECT_EQ(Utf16Text(Utf16(u"a\xD800" u"b"), false, TextEncoding::utf8), "a\x01" "b");  // no character: lost
}

// As read, a value keeps what the UTF-8 reading marks or trims; made a tag
// value afterwards, it is what that reading gives.
TEST(Utf8Output, ValuesAsReadBecomeWhatTheReadingForNamesGives) {
  auto text = [](std::u8string_view s) { return Text(s.begin(), s.end()); };
  const std::u8string_view cases[] = {
      u8" Line\nBreak\t", u8"a\tb\u0085c", u8"\u00A0Dvořák\u00A0", u8"e\u0301 \x1F", u8"  ", u8"Кино",
  };
  for (const std::u8string_view value : cases) {
    const Text asRead = Utf8OrLatin1Text(Utf8(value), TextEncoding::utf8AsRead);
    EXPECT_EQ(asRead, text(value));
    EXPECT_EQ(TagValue(asRead, TextEncoding::utf8AsRead), asRead);
    EXPECT_EQ(TagValueAsNamed(asRead), TagValue(Utf8OrLatin1Text(Utf8(value), TextEncoding::utf8), TextEncoding::utf8))
        << asRead;
  }
  // What UTF-8 cannot hold is lost all the same; a byte code page 1252
  // leaves free is its Latin-1 character.
  EXPECT_EQ(Utf16Text(Utf16(u"a\xD800" u"b"), false, TextEncoding::utf8AsRead), "a\x01" "b");
  EXPECT_EQ(TagValueAsNamed("a\x01" "b"), "a\x01" "b");
  EXPECT_EQ(Latin1Text(B("\x81"), TextEncoding::utf8AsRead), text(u8"\u0081"));
}

TEST(Utf8Output, BlankValuesAreBlankInBothEncodings) {
  auto text = [](std::u8string_view s) { return Text(s.begin(), s.end()); };
  EXPECT_EQ(TagValue(text(u8" \t\u00A0 "), TextEncoding::utf8), "");
  EXPECT_EQ(TrimBlanksIn(text(u8"\u00A0à\u00A0"), TextEncoding::utf8), text(u8"à"));  // à ends in the byte A0
  EXPECT_EQ(TrimBlanksIn(text(u8" à"), TextEncoding::utf8), text(u8"à"));
  const Text upper = text(u8"КИНО Ärger ŁÓDŹ Ωmega"), lower = text(u8"кино ärger łódź ωmega");
  EXPECT_EQ(FoldedCase(upper, TextEncoding::utf8), lower);
  EXPECT_EQ(FoldedCase("\xC9\xFF", TextEncoding::utf8), "\xC9\xFF");  // no UTF-8: left as it is
}

}  // namespace
