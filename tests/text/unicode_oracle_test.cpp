// NFC, the simple case folding and the simple case mappings against utf8proc, an independent
// implementation of both from the same Unicode version (15.0.0, that of
// text/make_unicode_tables.py's tables), for every character and for strings
// made to reach each rule. Built natively where pkg-config finds utf8proc.
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text/case_folding.h"
#include "text/case_mapping.h"
#include "text/unicode_normalization.h"
#include "text/utf8.h"

namespace {

constexpr std::string_view kTablesVersion = "15.0.0";

bool IsScalar(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

Text Utf8(const std::u32string& chars) {
  Text out;
  for (const char32_t c : chars) AppendUtf8(out, c);
  return out;
}

std::u32string Chars(const Text& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<Utf8Char> at = Utf8At(utf8, i);
    if (!at) ADD_FAILURE() << "utf8proc gave no UTF-8";
    if (!at) return out;
    out += at->c;
    i += at->length;
  }
  return out;
}

Text Mapped(const Text& utf8, int options) {
  utf8proc_uint8_t* out = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()), static_cast<utf8proc_ssize_t>(utf8.size()),
                   &out, static_cast<utf8proc_option_t>(options));
  EXPECT_GE(length, 0) << utf8;
  Text result = length >= 0 ? Text(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length)) : Text();
  std::free(out);
  return result;
}

Text UtfNfc(const Text& utf8) { return Mapped(utf8, UTF8PROC_STABLE | UTF8PROC_COMPOSE); }
Text UtfNfd(const Text& utf8) { return Mapped(utf8, UTF8PROC_STABLE | UTF8PROC_DECOMPOSE); }

class UnicodeOracle : public testing::Test {
 protected:
  void SetUp() override {
    if (utf8proc_unicode_version() != kTablesVersion)
      GTEST_SKIP() << "utf8proc follows Unicode " << utf8proc_unicode_version() << ", the tables " << kTablesVersion;
  }
};

void ExpectNfcAsUtf8proc(const Text& text) {
  const Text expected = UtfNfc(text);
  EXPECT_EQ(NfcText(text), expected) << testing::PrintToString(Chars(text));
  EXPECT_EQ(IsNfc(text), expected == text) << testing::PrintToString(Chars(text));
}

TEST_F(UnicodeOracle, EveryCharacterAloneAndDecomposed) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (!IsScalar(c)) continue;
    const Text text = Utf8({c});
    ExpectNfcAsUtf8proc(text);
    const Text nfd = UtfNfd(text);
    if (nfd == text) continue;
    ExpectNfcAsUtf8proc(nfd);
    // Its marks in the reverse order, after a starter and alone.
    std::u32string chars = Chars(nfd);
    std::reverse(chars.begin() + 1, chars.end());
    ExpectNfcAsUtf8proc(Utf8(chars));
    ExpectNfcAsUtf8proc(Utf8(chars.substr(1)));
    if (HasFailure()) return;  // one character's report is enough
  }
}

TEST_F(UnicodeOracle, StringsOfCharactersThatCompose) {
  const std::u32string fixed[] = {
      U"Bjo\u0308rk", U"Sigur Ro\u0301s", U"Mo\u0308tley Cru\u0308e", U"Beyonce\u0301", U"Dvor\u030Ca\u0301k",
      U"a\u0301\u0323", U"a\u0323\u0301", U"a\u0308\u0308", U"a\u031B\u0301\u0323", U"\u0301a",
      U"\u212B\u2126", U"\u0958\u093C", U"\u0344\u0F73", U"\U0001D15E\U0001D160", U"\u0B47\u0B3E\u0B57",
      U"\u0CC6\u0CC2\u0CD5", U"\u0DD9\u0DCF\u0DCA", U"\u1100\u1161\u11A8\u11A8", U"\uAC00\u11A8\u11A8",
      U"\u1100\u1100\u1161", U"\u1161\u11A8", U"\uAC01\u1161", U"\u1112\u1175\u11C2",
  };
  for (const std::u32string& chars : fixed) ExpectNfcAsUtf8proc(Utf8(chars));
  // Every syllable from its jamo.
  for (char32_t s = 0xAC00; s <= 0xD7A3; ++s) ExpectNfcAsUtf8proc(UtfNfd(Utf8({s})));
  // Random strings of starters, marks of many classes, jamo, singletons and
  // exclusions. Not U+11A7, the code before the trailing consonants, which
  // utf8proc 2.8 drops after a syllable without one, where NFC keeps it
  // (Python's unicodedata does; unicode_normalization_test has the case).
  const std::u32string alphabet =
      U"aAeoOuUiIcCnNsSzZ\u00E4\u00C5\u00F6\u0391\u03B1\u03C9\u0415\u0418\u0300\u0301\u0302\u0303\u0308\u030A"
      U"\u030C\u0323\u0327\u0328\u031B\u0345\u0313\u0314\u0342\u05B0\u05B4\u093C\u094D\u0915\u0958\u3099\u304B"
      U"\u30AB\u1100\u1112\u1161\u1175\u11A8\u11C2\uAC00\uAC01\u212B\u2126\u0344\u0F71\u0F72\u0F73\u0B47"
      U"\u0B3E\u0B57\U00011099\U000110BA\U0001D157\U0001D165\u1E0C\u0307\u0041";
  std::mt19937 random(12345);
  for (int n = 0; n < 200000; ++n) {
    std::u32string chars;
    for (std::size_t k = random() % 8 + 1; k > 0; --k) chars += alphabet[random() % alphabet.size()];
    ExpectNfcAsUtf8proc(Utf8(chars));
    if (HasFailure()) return;
  }
}

// utf8proc has no simple folding: its case folding (UTF8PROC_CASEFOLD) is the
// full one. Where that gives one character it is the simple folding too (the
// C rows); where it gives several (the F rows), the simple folding (an S row,
// if any) is the one character whose full folding is the same: the
// character's lower case, else the character itself.
std::u32string FullFolding(char32_t c) { return Chars(Mapped(Utf8({c}), UTF8PROC_CASEFOLD)); }

char32_t ExpectedSimpleFolding(char32_t c) {
  const std::u32string full = FullFolding(c);
  if (full.size() == 1) return full[0];
  const auto lower = static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
  return lower != c && FullFolding(lower) == full ? lower : c;
}

TEST_F(UnicodeOracle, SimpleFoldingOfEveryCharacter) {
  int folded = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (!IsScalar(c)) continue;
    const char32_t expected = ExpectedSimpleFolding(c);
    folded += expected != c;
    ASSERT_EQ(SimpleFoldedChar(c), expected) << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(SimpleFoldedCase(Utf8({c})), Utf8({expected})) << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_EQ(folded, 1454);  // the C and S rows of CaseFolding.txt 15.0.0
}

// utf8proc_toupper and utf8proc_tolower are the simple mappings of
// UnicodeData.txt, as the filters upper and lower take them; but utf8proc
// gives U+00DF the capital U+1E9E, which UnicodeData.txt does not.
TEST_F(UnicodeOracle, SimpleCaseMappingsOfEveryCharacter) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (!IsScalar(c) || c == 0xDF) continue;
    const auto code = static_cast<utf8proc_int32_t>(c);
    ASSERT_EQ(SimpleUpperChar(c), static_cast<char32_t>(utf8proc_toupper(code))) << std::hex << code;
    ASSERT_EQ(SimpleLowerChar(c), static_cast<char32_t>(utf8proc_tolower(code))) << std::hex << code;
  }
  EXPECT_EQ(UpperCased(Utf8(U"Die Stra\u00DFe \u01C6")), Utf8(U"DIE STRA\u00DFE \u01C4"));
}

}  // namespace
