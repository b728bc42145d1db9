#pragma once
// Builds tag bytes from parts for the crafted reader cases.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Bytes LittleEndian32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

// An ID3v2 tag header of the given major version; the tag size is not read.
inline Bytes Id3v2Header(std::uint8_t majorVersion) { return {'I', 'D', '3', majorVersion, 0, 0, 0, 0, 0x10, 0}; }

// A text frame whose size (below 128, so that ID3v2.3 and 2.4 write it
// alike) covers the encoding byte and the text.
inline Bytes TextFrame(std::string_view id, std::uint8_t encoding, const Bytes& text) {
  auto size = static_cast<std::uint8_t>(text.size() + 1);
  return B(id) + Bytes{0, 0, 0, size, 0, 0, encoding} + text;
}

// UTF-16 code units, little- or big-endian.
inline Bytes Utf16(std::u16string_view units, bool bigEndian = false) {
  Bytes out;
  for (char16_t u : units) {
    auto high = static_cast<std::uint8_t>(u >> 8), low = static_cast<std::uint8_t>(u);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  }
  return out;
}

inline Bytes Utf8(std::u8string_view s) { return Bytes(s.begin(), s.end()); }

// A Vorbis comment header: marker, vendor, count and the comments, each
// with its length, then the framing byte.
inline Bytes VorbisCommentHeader(std::initializer_list<std::string_view> comments) {
  using namespace std::string_view_literals;
  Bytes out = B("\x03vorbis\x06\0\0\0vendor"sv) + LittleEndian32(static_cast<std::uint32_t>(comments.size()));
  for (std::string_view c : comments) out = out + LittleEndian32(static_cast<std::uint32_t>(c.size())) + B(c);
  out.push_back(1);
  return out;
}
