#include "text/cp1252.h"

#include <algorithm>
#include <array>
#include <optional>

#include "text/utf8.h"

namespace {

struct BaseLetter {
  char32_t letter;
  std::uint8_t base;
};
struct Composition {
  char32_t mark;
  std::uint8_t letter;
  std::uint8_t composed;
};
struct MarkRange {
  char32_t first;
  char32_t last;
};
#include "text/base_letters.inc"

// The characters of the bytes 0x80 to 0x9F; 0 marks the five bytes that
// stand for none. Every other byte is the Unicode character of its value.
constexpr std::array<char32_t, 32> kHighCharacters{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       //
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The tab is left for TagValue.
bool IsControl(char32_t c) { return c >= 1 && c <= 31 && c != '\t'; }

// The byte of a character that code page 1252 holds as it is, or 0.
std::uint8_t OwnByte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
  for (std::size_t i = 0; i < kHighCharacters.size(); ++i)
    if (kHighCharacters[i] == c) return static_cast<std::uint8_t>(0x80 + i);
  return 0;
}

bool IsMark(char32_t c) {
  const MarkRange* end = std::end(kMarkRanges);
  const MarkRange* at = std::lower_bound(std::begin(kMarkRanges), end, c,
                                         [](const MarkRange& r, char32_t x) { return r.last < x; });
  return at != end && at->first <= c;
}

bool IsCp1252Letter(char byte) {
  return std::binary_search(std::begin(kCp1252Letters), std::end(kCp1252Letters), static_cast<std::uint8_t>(byte));
}

// Appends one decoded character. A combining mark belongs to the character
// before it: it is composed with a letter where code page 1252 holds the
// result, else dropped, the letter staying; after a lost letter it goes with
// it; anywhere else it is a character of its own, and lost.
void Put(Text& out, char32_t c) {
  if (c != 0 && OwnByte(c) == 0 && IsMark(c)) {
    if (!out.empty() && out.back() == kLostChar) return;
    if (out.empty() || !IsCp1252Letter(out.back())) {
      out += kLostChar;
      return;
    }
    const auto letter = static_cast<std::uint8_t>(out.back());
    for (const Composition& row : kCompositions)
      if (row.mark == c && row.letter == letter) out.back() = static_cast<char>(row.composed);
    return;
  }
  out += Cp1252Char(c);
}

// The five bytes that code page 1252 leaves free are kept as themselves,
// beyond the range of Unicode so that no decoded character is taken for one.
constexpr char32_t kFreeByteBase = 0x110000;

bool IsFreeByte(char32_t c) { return c >= kFreeByteBase + 0x80 && c < kFreeByteBase + 0xA0; }

void PutUtf8(Text& out, char32_t c) {
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  if (surrogate) out += kLostChar;
  else if (IsControl(c) || (c >= 0x80 && c <= 0x9F) || IsFreeByte(c)) out += '#';
  else AppendUtf8(out, c);
}

// As read: only what UTF-8 cannot hold is lost. U+0001 stands for a lost
// character, so the control character of that number is '#' already.
void PutUtf8AsRead(Text& out, char32_t c) {
  if (c >= 0xD800 && c <= 0xDFFF) out += kLostChar;
  else if (c == 1) out += '#';
  else if (IsFreeByte(c)) AppendUtf8(out, c - kFreeByteBase);
  else AppendUtf8(out, c);
}

void PutEncoded(Text& out, char32_t c, TextEncoding encoding) {
  if (encoding == TextEncoding::utf8AsRead) PutUtf8AsRead(out, c);
  else if (encoding == TextEncoding::utf8) PutUtf8(out, c);
  else if (IsFreeByte(c)) out += static_cast<char>(c - kFreeByteBase);
  else Put(out, c);
}

char32_t Latin1CodePoint(std::uint8_t b) {
  const char32_t c = Cp1252CodePoint(b);
  return c != 0 || b == 0 ? c : kFreeByteBase + b;
}

}  // namespace

char32_t Cp1252CodePoint(std::uint8_t byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHighCharacters[byte - 0x80] : char32_t{byte};
}

std::uint8_t Cp1252Byte(char32_t c) { return OwnByte(c); }

std::span<const std::uint8_t> UpToZeroByte(std::span<const std::uint8_t> bytes) {
  return bytes.first(static_cast<std::size_t>(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin()));
}

Text BytesText(std::span<const std::uint8_t> bytes) {
  return Text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

CodePoints Latin1CodePoints(std::span<const std::uint8_t> bytes) {
  CodePoints out;
  out.reserve(bytes.size());
  for (std::uint8_t b : bytes) out += Latin1CodePoint(b);
  return out;
}

CodePoints Utf8OrLatin1CodePoints(std::span<const std::uint8_t> bytes) {
  CodePoints out;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::optional<Utf8Char> at = Utf8At(bytes, i);
    if (!at) return Latin1CodePoints(bytes);
    out += at->c;
    i += at->length;
  }
  return out;
}

CodePoints Utf16CodePoints(std::span<const std::uint8_t> bytes, bool bigEndian) {
  std::size_t count = bytes.size() / 2;
  auto unit = [&](std::size_t i) -> char32_t {
    std::uint8_t high = bytes[2 * i + (bigEndian ? 0 : 1)], low = bytes[2 * i + (bigEndian ? 1 : 0)];
    return static_cast<char32_t>(high << 8 | low);
  };
  auto isHigh = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
  auto isLow = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
  CodePoints out;
  for (std::size_t i = 0; i < count; ++i) {
    char32_t u = unit(i);
    if (u == 0) break;
    if (isHigh(u) && i + 1 < count && isLow(unit(i + 1))) {
      u = 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    }
    out += u;
  }
  return out;
}

Text EncodedText(std::u32string_view chars, TextEncoding encoding) {
  Text out;
  out.reserve(chars.size());
  for (char32_t c : chars) PutEncoded(out, c, encoding);
  return out;
}

Text Latin1Text(std::span<const std::uint8_t> bytes, TextEncoding encoding) {
  // Written as decoded, without the characters held in between.
  Text out;
  out.reserve(bytes.size());
  for (std::uint8_t b : bytes) PutEncoded(out, Latin1CodePoint(b), encoding);
  return out;
}

Text Utf8OrLatin1Text(std::span<const std::uint8_t> bytes, TextEncoding encoding) {
  return EncodedText(Utf8OrLatin1CodePoints(bytes), encoding);
}

Text Utf16Text(std::span<const std::uint8_t> bytes, bool bigEndian, TextEncoding encoding) {
  return EncodedText(Utf16CodePoints(bytes, bigEndian), encoding);
}

Text TagValue(const Text& decoded, TextEncoding encoding) {
  if (encoding == TextEncoding::utf8AsRead) return decoded;
  Text value = TrimBlanksIn(decoded, encoding);
  std::replace(value.begin(), value.end(), '\t', '#');
  return value;
}

Text TagValueAsNamed(const Text& asRead) {
  Text named;
  named.reserve(asRead.size());
  for (std::size_t i = 0; i < asRead.size(); ++i) {
    const auto b = static_cast<unsigned char>(asRead[i]);
    const bool c1 = b == 0xC2 && i + 1 < asRead.size() && static_cast<unsigned char>(asRead[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(asRead[i + 1]) <= 0x9F;
    if (c1) ++i;
    named += c1 || (b != kLostChar && IsControl(b)) ? '#' : asRead[i];
  }
  return TagValue(named, TextEncoding::utf8);
}

char Cp1252Char(char32_t c) {
  if (IsControl(c)) return '#';
  if (const std::uint8_t own = OwnByte(c); own != 0 || c == 0) return static_cast<char>(own);
  const BaseLetter* end = std::end(kBaseLetters);
  const BaseLetter* at = std::lower_bound(std::begin(kBaseLetters), end, c,
                                          [](const BaseLetter& row, char32_t x) { return row.letter < x; });
  return at != end && at->letter == c ? static_cast<char>(at->base) : kLostChar;
}
