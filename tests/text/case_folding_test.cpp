#include "text/case_folding.h"

#include <gtest/gtest.h>

#include <string_view>

#include "text/cp1252.h"
#include "text/utf8.h"

namespace {

// Names compare alike in both programs' encodings: every character of code
// page 1252 folds to the same character in either.
TEST(CaseFolding, CodePage1252AndUtf8FoldAlike) {
  for (int b = 1; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const char32_t c = Cp1252CodePoint(byte);
    if (c == 0) continue;  // one of the five bytes that stand for no character
    Text utf8;
    AppendUtf8(utf8, c);
    const Text folded = FoldedCase(Text(1, static_cast<char>(byte)), TextEncoding::cp1252);
    Text refolded;
    AppendUtf8(refolded, Cp1252CodePoint(static_cast<std::uint8_t>(folded[0])));
    EXPECT_EQ(refolded, FoldedCase(utf8, TextEncoding::utf8)) << "byte " << b;
  }
  EXPECT_EQ(LowerText("\x81\x8D\x8F\x90\x9D"), "\x81\x8D\x8F\x90\x9D");  // the five free bytes stay
}

Text U8(std::u8string_view s) { return Text(s.begin(), s.end()); }

// Each character folds to one character, as NTFS compares names.
TEST(CaseFolding, SimpleFoldingFoldsEveryScriptOneCharacterEach) {
  const struct {
    std::u8string_view in, folded;
  } cases[] = {
      {u8"STRASSE.MP3", u8"strasse.mp3"},
      {u8"Stra\u00DFe", u8"stra\u00DFe"},     // ß has no one-character capital to fold to
      {u8"\u1E9E", u8"\u00DF"},                // but the capital ẞ folds to it
      {u8"\u03A3\u0391\u03A3", u8"\u03C3\u03B1\u03C3"},  // ΣΑΣ
      {u8"\u03C3\u03B1\u03C2", u8"\u03C3\u03B1\u03C3"},  // σας: the final sigma too
      {u8"\u0130stanbul", u8"\u0130stanbul"},  // İ folds only in Turkish, or to two characters
      {u8"\u212A", u8"k"},                      // the Kelvin sign
      {u8"\u01C4\u01C5\u01C6", u8"\u01C6\u01C6\u01C6"},  // Ǆ ǅ ǆ
      {u8"\u0100\u0101\u0139\u013A", u8"\u0101\u0101\u013A\u013A"},
      {u8"\u1F88", u8"\u1F80"},                // ᾈ, from an S row
      {u8"\u0414\u0416\u0401", u8"\u0434\u0436\u0451"},
      {u8"\uAB70\u13A0\u13F8", u8"\u13A0\u13A0\u13F0"},  // Cherokee folds to its capitals
      {u8"\U00010400", u8"\U00010428"},        // Deseret, beyond the first plane
      {u8"\uFF21", u8"\uFF41"},                // full-width A
  };
  for (const auto& c : cases) EXPECT_EQ(SimpleFoldedCase(U8(c.in)), U8(c.folded)) << U8(c.in);
  EXPECT_EQ(SimpleFoldedCase("A\xFF" "B\xC3"), "a\xFF" "b\xC3");  // bytes that are no UTF-8 stay
}

// The folding of the engine stays as it was beside the new one: it leaves
// what lies beyond its scripts, and pairs İ with ı as Latin Extended-A's
// neighbours.
TEST(CaseFolding, FoldedCaseKeepsItsOwnReach) {
  EXPECT_EQ(FoldedCase(U8(u8"\u01C4\u1E9E\u0130\u03A3"), TextEncoding::utf8), U8(u8"\u01C4\u1E9E\u0131\u03C3"));
  EXPECT_EQ(SimpleFoldedCase(U8(u8"\u01C4\u1E9E\u0130\u03A3")), U8(u8"\u01C6\u00DF\u0130\u03C3"));
}

}  // namespace
