#pragma once
// APEv2 tags, and APEv1, their older form: the tags of WavPack, Musepack and
// Monkey's Audio files, kept at the file's end (some MP3 files hold one as
// well). A tag is an optional 32-byte header (APEv2 only), the items and a
// 32-byte footer; header and footer are alike: "APETAGEX", the version (2000
// or 1000), the size of the items and the footer, the item count and flags.
#include <cstdint>
#include <optional>
#include <span>

#include "tags/byte_source.h"
#include "tags/tag_values.h"
#include "text/text_encoding.h"

inline constexpr std::size_t kApeFooterBytes = 32;

// What a header or a footer says.
struct ApeFooter {
  // The items and the footer, without the header.
  std::uint32_t tagBytes;
  std::uint32_t itemCount;
  // A header comes before the items (flag bit 31, APEv2 only).
  bool hasHeader;
};

// The header or footer at the start of bytes: "APETAGEX", version 1000 or
// 2000, a tag size that holds at least the footer; nothing otherwise.
std::optional<ApeFooter> ParseApeFooter(std::span<const std::uint8_t> bytes);

// The values of the first count items of a tag (fewer where the bytes end):
// each item is its value's size and flags (32 bits, little-endian), its key
// up to a zero byte, then its value. Keys match in any ASCII letter case;
// only text values count (not binary ones, a cover, nor external links),
// UTF-8, several of them separated by zero bytes.
TagValues ApeTagValues(std::span<const std::uint8_t> items, std::uint32_t count, TextEncoding encoding);

// Whether the walk of the first count items ends within items: all of them
// are there, or it meets bytes that are no item (a key shorter than 2 bytes
// or longer than 255) before it needs more.
bool ApeItemsEnd(std::span<const std::uint8_t> items, std::uint32_t count);
