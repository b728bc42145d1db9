#include "text/utf8.h"

namespace {

// Length of the sequence that a lead byte opens; 0 for a byte that opens
// none (a continuation byte, C0 and C1 which can only be overlong, or F5 and
// above which lie beyond U+10FFFF).
std::size_t SequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::optional<Utf8Char> Utf8At(std::span<const std::uint8_t> bytes, std::size_t at) {
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (at >= bytes.size()) return std::nullopt;
  const std::size_t length = SequenceLength(bytes[at]);
  if (length == 0 || length > bytes.size() - at) return std::nullopt;
  char32_t c = length == 1 ? bytes[at] : bytes[at] & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((bytes[at + k] & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (bytes[at + k] & 0x3F);
  }
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  if (c < kSmallest[length] || c > 0x10FFFF || surrogate) return std::nullopt;
  return Utf8Char{c, length};
}

std::optional<Utf8Char> Utf8At(const Text& text, std::size_t at) {
  return Utf8At(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), at);
}

void AppendUtf8(Text& out, char32_t c) {
  auto put = [&](char32_t bits) { out += static_cast<char>(bits); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | c >> 6), put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | c >> 12), put(0x80 | (c >> 6 & 0x3F)), put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | c >> 18), put(0x80 | (c >> 12 & 0x3F)), put(0x80 | (c >> 6 & 0x3F)), put(0x80 | (c & 0x3F));
  }
}

bool IsUtf8(const Text& text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<Utf8Char> c = Utf8At(text, i);
    if (!c) return false;
    i += c->length;
  }
  return true;
}
