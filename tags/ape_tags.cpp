#include "tags/ape_tags.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "text/byte_search.h"
#include "text/cp1252.h"
#include "text/text.h"

namespace {

constexpr std::string_view kApeMagic = "APETAGEX";
constexpr std::uint32_t kHeaderPresent = 1u << 31;
constexpr std::size_t kItemHeaderBytes = 8;
// A key is 2 to 255 bytes, then a zero byte.
constexpr std::size_t kMostKeyBytes = 255;
// Flag bits 1 and 2: 0 for a text value, else binary, an external link or reserved.
constexpr std::uint32_t kValueType = 0x6;

struct WantedKey {
  std::string_view key;
  TagField field;
};

constexpr std::array<WantedKey, 10> kWantedKeys{{
    {"TITLE", TagField::title},
    {"ARTIST", TagField::artist},
    {"ALBUM", TagField::album},
    {"TRACK", TagField::track},
    {"DISC", TagField::disc},
    {"YEAR", TagField::date},
    {"ALBUM ARTIST", TagField::albumArtist},
    {"ALBUMARTIST", TagField::albumArtist},
    {"GENRE", TagField::genre},
    {"COMPOSER", TagField::composer},
}};

std::uint32_t LittleEndian32(std::span<const std::uint8_t> b) {
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// Each of the value's parts between zero bytes, decoded and trimmed.
void AddValues(TagValues& tags, TagField field, std::span<const std::uint8_t> value, TextEncoding encoding) {
  while (!value.empty()) {
    const std::span<const std::uint8_t> part = UpToZeroByte(value);
    AddValue(tags, field, TagValue(Utf8OrLatin1Text(part, encoding), encoding));
    value = value.subspan(std::min(value.size(), part.size() + 1));
  }
}

}  // namespace

std::optional<ApeFooter> ParseApeFooter(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kApeFooterBytes || !BytesAt(bytes, 0, kApeMagic)) return std::nullopt;
  const std::uint32_t version = LittleEndian32(bytes.subspan(8));
  const std::uint32_t tagBytes = LittleEndian32(bytes.subspan(12));
  if ((version != 1000 && version != 2000) || tagBytes < kApeFooterBytes) return std::nullopt;
  // APEv1 has no header; its flags are zero.
  const bool hasHeader = version == 2000 && (LittleEndian32(bytes.subspan(20)) & kHeaderPresent);
  return ApeFooter{tagBytes, LittleEndian32(bytes.subspan(16)), hasHeader};
}

TagValues ApeTagValues(std::span<const std::uint8_t> items, std::uint32_t count, TextEncoding encoding) {
  TagValues tags;
  // Every item takes at least its header, so a count larger than the items
  // ends with the bytes.
  for (std::uint32_t i = 0; i < count && items.size() >= kItemHeaderBytes; ++i) {
    const std::uint32_t valueBytes = LittleEndian32(items);
    const std::uint32_t flags = LittleEndian32(items.subspan(4));
    const std::span<const std::uint8_t> rest = items.subspan(kItemHeaderBytes);
    const std::span<const std::uint8_t> key = UpToZeroByte(rest.first(std::min(rest.size(), kMostKeyBytes + 1)));
    // No key's end, or a value past the items: what follows is no item.
    if (key.size() == rest.size() || key.size() > kMostKeyBytes || valueBytes > rest.size() - key.size() - 1) break;
    const std::span<const std::uint8_t> value = rest.subspan(key.size() + 1, valueBytes);
    items = rest.subspan(key.size() + 1 + valueBytes);
    if (flags & kValueType) continue;
    // Only known keys are taken, all of them valid ones: a key needs no
    // other check.
    const Text name = UpperText(BytesText(key));
    for (const WantedKey& wanted : kWantedKeys)
      if (name == wanted.key) AddValues(tags, wanted.field, value, encoding);
    if (const std::optional<TagField> shared = SharedFieldNamed(name)) AddValues(tags, *shared, value, encoding);
  }
  return tags;
}
