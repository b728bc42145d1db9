#include "text/case_folding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>

#include "text/case_runs.h"
#include "text/cp1252.h"
#include "text/utf8.h"

namespace {

#include "text/simple_folding.inc"

// Each byte's folded byte, from the characters' folding.
const std::array<std::uint8_t, 256>& Cp1252Folding() {
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> folded{};
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<std::uint8_t>(b);
      // 0 means no byte for the result, so the byte itself stays: 0x81 stands for no character and
      // remains 0x81, while 0x8A (U+0160) folds to U+0161, byte 0x9A.
      const std::uint8_t lower = Cp1252Byte(FoldedChar(Cp1252CodePoint(byte)));
      folded[byte] = lower != 0 ? lower : byte;
    }
    return folded;
  }();
  return table;
}

// Both foldings fold ASCII alike: A to Z and nothing else.
Text FoldedUtf8(const Text& text, char32_t (*fold)(char32_t)) {
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const char c = text[i]; static_cast<unsigned char>(c) < 0x80) {
      out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
      ++i;
      continue;
    }
    const std::optional<Utf8Char> at = Utf8At(text, i);
    if (!at) {
      // Only this one byte is copied, and decoding starts again at the next.
      out += text[i++];
      continue;
    }
    AppendUtf8(out, fold(at->c));
    i += at->length;
  }
  return out;
}

}  // namespace

char32_t FoldedChar(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  // Latin Extended-A pairs capitals with the small letter after them; the
  // stretch from U+0139 to U+0148 and from U+0179 to U+017E is shifted by one.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? c + 1 : c;
  if (c == 0x178) return 0xFF;
  if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

Text LowerText(const Text& s) {
  const std::array<std::uint8_t, 256>& folded = Cp1252Folding();
  Text result = s;
  for (char& c : result) c = static_cast<char>(folded[static_cast<std::uint8_t>(c)]);
  return result;
}

Text FoldedCase(const Text& text, TextEncoding encoding) {
  if (encoding == TextEncoding::cp1252) return LowerText(text);
  return FoldedUtf8(text, FoldedChar);
}

char32_t SimpleFoldedChar(char32_t c) { return MappedByRuns(kFoldingRuns, c); }

Text SimpleFoldedCase(const Text& utf8) { return FoldedUtf8(utf8, SimpleFoldedChar); }
