#pragma once
// Builds tag bytes from parts for the crafted reader cases.
#include <algorithm>
#include <cstdint>
#include <cstddef>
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

inline Bytes BigEndian(std::uint32_t v, std::size_t n) {
  Bytes out(n);
  for (std::size_t i = n; i-- > 0; v >>= 8) out[i] = static_cast<std::uint8_t>(v);
  return out;
}

// 7 bits in each of 4 bytes, as ID3v2 writes tag sizes (and ID3v2.4 frame sizes).
inline Bytes Synchsafe(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 21 & 0x7F), static_cast<std::uint8_t>(v >> 14 & 0x7F),
          static_cast<std::uint8_t>(v >> 7 & 0x7F), static_cast<std::uint8_t>(v & 0x7F)};
}

// An ID3v2 tag header of the given major version that claims 2048 bytes.
inline Bytes Id3v2Header(std::uint8_t majorVersion) { return {'I', 'D', '3', majorVersion, 0, 0, 0, 0, 0x10, 0}; }

// A whole ID3v2 tag: header with flags, and its body (extended header,
// frames, padding) whose size the header gives.
inline Bytes Id3v2Tag(std::uint8_t majorVersion, const Bytes& body, std::uint8_t flags = 0) {
  return Bytes{'I', 'D', '3', majorVersion, 0, flags} + Synchsafe(static_cast<std::uint32_t>(body.size())) + body;
}

// A frame of ID3v2.3 or 2.4 with any data and format flags (the second flag
// byte); the size is written as the version writes it.
inline Bytes Frame(std::uint8_t majorVersion, std::string_view id, const Bytes& data, std::uint8_t format = 0) {
  auto size = static_cast<std::uint32_t>(data.size());
  return B(id) + (majorVersion == 4 ? Synchsafe(size) : BigEndian(size, 4)) + Bytes{0, format} + data;
}

// A frame of ID3v2.2: three-letter identifier, three-byte size, no flags.
inline Bytes Frame22(std::string_view id, const Bytes& data) {
  return B(id) + BigEndian(static_cast<std::uint32_t>(data.size()), 3) + data;
}

// Unsynchronisation: a zero byte after every 0xFF that precedes a zero or a
// byte of 0xE0 or more, and after a last 0xFF.
inline Bytes Unsynchronised(const Bytes& bytes) {
  Bytes out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes[i]);
    if (bytes[i] == 0xFF && (i + 1 == bytes.size() || bytes[i + 1] == 0 || bytes[i + 1] >= 0xE0)) out.push_back(0);
  }
  return out;
}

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

// A comment list as Vorbis, Opus and FLAC store it: vendor, count and the
// comments, each with its length.
inline Bytes CommentList(std::initializer_list<std::string_view> comments) {
  using namespace std::string_view_literals;
  Bytes out = B("\x06\0\0\0vendor"sv) + LittleEndian32(static_cast<std::uint32_t>(comments.size()));
  for (std::string_view c : comments) out = out + LittleEndian32(static_cast<std::uint32_t>(c.size())) + B(c);
  return out;
}

// A Vorbis comment header: its marker, the list, then the framing byte.
inline Bytes VorbisCommentHeader(std::initializer_list<std::string_view> comments) {
  return B("\x03vorbis") + CommentList(comments) + Bytes{1};
}

// The identification packet that opens every Vorbis stream; its fields are
// not read.
inline Bytes VorbisIdHeader() { return Bytes{1} + B("vorbis") + Bytes(23, 0); }

// The comment packet of Opus: no framing byte.
inline Bytes OpusTagsPacket(std::initializer_list<std::string_view> comments) {
  return B("OpusTags") + CommentList(comments);
}

// One Ogg page of version 0; the checksum is left zero, as the readers do
// not check it.
inline Bytes OggPageBytes(std::uint8_t flags, std::uint32_t serial, std::uint32_t sequence, const Bytes& lacing,
                          const Bytes& body) {
  Bytes out = B("OggS") + Bytes{0, flags} + Bytes(8, 0) + LittleEndian32(serial) + LittleEndian32(sequence) +
              Bytes(4, 0) + Bytes{static_cast<std::uint8_t>(lacing.size())};
  return out + lacing + body;
}

// The packets laid out as one logical stream in pages of at most
// segmentsPerPage lacing values, as an encoder does: the first packet alone
// on the first page, marked as the first; a packet that runs on into the
// next page marked there as continued. One entry per page.
inline std::vector<Bytes> OggPages(const std::vector<Bytes>& packets, std::size_t segmentsPerPage,
                                   std::uint32_t serial = 1) {
  std::vector<Bytes> pages;
  Bytes lacing, body;
  bool continued = false;
  auto flush = [&](bool nextContinued) {
    auto flags = static_cast<std::uint8_t>((pages.empty() ? 2 : 0) | (continued ? 1 : 0));
    pages.push_back(OggPageBytes(flags, serial, static_cast<std::uint32_t>(pages.size()), lacing, body));
    lacing.clear();
    body.clear();
    continued = nextContinued;
  };
  for (const Bytes& packet : packets) {
    std::size_t offset = 0;
    for (;;) {
      std::size_t n = std::min<std::size_t>(255, packet.size() - offset);
      lacing.push_back(static_cast<std::uint8_t>(n));
      body.insert(body.end(), packet.begin() + static_cast<std::ptrdiff_t>(offset),
                  packet.begin() + static_cast<std::ptrdiff_t>(offset + n));
      offset += n;
      bool ends = n < 255;
      if (lacing.size() == segmentsPerPage || (pages.empty() && ends)) flush(!ends);
      if (ends) break;
    }
  }
  if (!lacing.empty()) flush(false);
  return pages;
}

inline Bytes Joined(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The header pages of an Ogg Vorbis file with these comments.
inline Bytes OggVorbisHead(std::initializer_list<std::string_view> comments) {
  return Joined(OggPages({VorbisIdHeader(), VorbisCommentHeader(comments)}, 255));
}
