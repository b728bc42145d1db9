/*
 * Converts UTF-16 to bytes and back without losing unpaired surrogates. Valid characters go
 * through the UTF-8 helpers; a lone surrogate, which Utf8At refuses, takes a three-byte form of
 * its own that the way back recognizes.
 */
#include "text/wtf8.h"

#include <cstdint>

#include "text/utf8.h"

namespace {

bool IsHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// A surrogate on its own, as the three bytes of its value.
void AppendSurrogate(Text& out, char32_t u) {
  out += static_cast<char>(0xE0 | u >> 12);
  out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
  out += static_cast<char>(0x80 | (u & 0x3F));
}

}  // namespace

Text Wtf8FromUtf16(std::u16string_view units) {
  Text out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    // Only a high unit directly followed by a low one makes a pair: D83D DE00 becomes U+1F600, and
    // the extra step skips the low unit.
    if (IsHigh(u) && i + 1 < units.size() && IsLow(units[i + 1])) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (IsHigh(u) || IsLow(u)) {
      AppendSurrogate(out, u);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::u16string Utf16FromWtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    if (const std::optional<Utf8Char> c = Utf8At(span, i)) {
      if (c->c >= 0x10000) {
        out += static_cast<char16_t>(0xD800 + ((c->c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c->c - 0x10000) & 0x3FF));
      } else {
        out += static_cast<char16_t>(c->c);
      }
      i += c->length;
      continue;
    }
    // ED A0..BF xx: a surrogate on its own.
    if (i + 2 < bytes.size() && span[i] == 0xED && (span[i + 1] & 0xE0) == 0xA0 && (span[i + 2] & 0xC0) == 0x80) {
      // The lead byte ED stands for the top four bits, so ED A0 80 gives D800.
      out += static_cast<char16_t>(0xD000 | (span[i + 1] & 0x3F) << 6 | (span[i + 2] & 0x3F));
      i += 3;
      continue;
    }
    // Each unreadable byte is replaced singly, so a cut-off E2 82 gives two replacement
    // characters.
    out += u'\uFFFD';
    ++i;
  }
  return out;
}
