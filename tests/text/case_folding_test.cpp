#include "text/case_folding.h"

#include <gtest/gtest.h>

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

}  // namespace
