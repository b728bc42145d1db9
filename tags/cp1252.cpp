#include "tags/cp1252.h"

#include <algorithm>
#include <array>

namespace {

// The characters of the bytes 0x80 to 0x9F; 0 marks the five bytes that
// stand for none. Every other byte is the Unicode character of its value.
constexpr std::array<char32_t, 32> kHighCharacters{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       //
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// Length of the sequence that a UTF-8 lead byte opens; 0 for a byte that
// opens none (a continuation byte, C0 and C1 which can only be overlong, or
// F5 and above which lie beyond U+10FFFF).
std::size_t SequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::span<const std::uint8_t> UpToZeroByte(std::span<const std::uint8_t> bytes) {
  return bytes.first(static_cast<std::size_t>(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin()));
}

Text BytesText(std::span<const std::uint8_t> bytes) {
  return Text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Text Latin1Text(std::span<const std::uint8_t> bytes) { return BytesText(bytes); }

char Cp1252Char(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighCharacters.size(); ++i)
    if (kHighCharacters[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

Text Cp1252FromUtf8OrBytes(std::span<const std::uint8_t> bytes) {
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  Text out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t length = SequenceLength(bytes[i]);
    if (length == 0 || length > bytes.size() - i) return BytesText(bytes);
    char32_t c = length == 1 ? bytes[i] : bytes[i] & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      if (!IsContinuation(bytes[i + k])) return BytesText(bytes);
      c = c << 6 | (bytes[i + k] & 0x3F);
    }
    bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (c < kSmallest[length] || c > 0x10FFFF || surrogate) return BytesText(bytes);
    out += Cp1252Char(c);
    i += length;
  }
  return out;
}

Text Cp1252FromUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
  std::size_t count = bytes.size() / 2;
  auto unit = [&](std::size_t i) -> char32_t {
    std::uint8_t high = bytes[2 * i + (bigEndian ? 0 : 1)], low = bytes[2 * i + (bigEndian ? 1 : 0)];
    return static_cast<char32_t>(high << 8 | low);
  };
  auto isHigh = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
  auto isLow = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
  Text out;
  for (std::size_t i = 0; i < count; ++i) {
    char32_t u = unit(i);
    if (u == 0) break;
    // A surrogate pair stands for a character beyond U+FFFF, which code page
    // 1252 never holds: one "?" for both units. A lone surrogate maps to "?".
    if (isHigh(u) && i + 1 < count && isLow(unit(i + 1))) ++i;
    out += Cp1252Char(u);
  }
  return out;
}
