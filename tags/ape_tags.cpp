#include "tags/ape_tags.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "tags/byte_order.h"
#include "text/byte_search.h"
#include "text/cp1252.h"
#include "text/text.h"

namespace {

constexpr std::string_view kApeMagic = "APETAGEX";
constexpr std::uint32_t kHeaderPresent = 1u << 31;
constexpr std::size_t kItemHeaderBytes = 8;
// A key is 2 to 255 bytes, then a zero byte.
constexpr std::size_t kLeastKeyBytes = 2;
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

// A 32-bit little-endian number at the start of bytes.
std::uint32_t Number32(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(LittleEndian(bytes.first(4)));
}

struct Item {
  std::span<const std::uint8_t> key;
  std::uint32_t flags = 0;
  std::span<const std::uint8_t> value;
  std::size_t bytes = 0;  // header, key, its zero byte and value
};

enum class Step { item, none, cut };

// The item at the start of items: each item is its value's size and flags,
// its key up to a zero byte, then its value. none: the bytes are no item;
// cut: they end before the item does.
Step NextItem(std::span<const std::uint8_t> items, Item& item) {
  if (items.size() < kItemHeaderBytes) return Step::cut;
  const std::uint32_t valueBytes = Number32(items);
  const std::span<const std::uint8_t> rest = items.subspan(kItemHeaderBytes);
  const std::span<const std::uint8_t> key = UpToZeroByte(rest.first(std::min(rest.size(), kMostKeyBytes + 1)));
  if (key.size() > kMostKeyBytes) return Step::none;
  if (key.size() == rest.size() || valueBytes > rest.size() - key.size() - 1) return Step::cut;
  if (key.size() < kLeastKeyBytes) return Step::none;
  item = {key, Number32(items.subspan(4)), rest.subspan(key.size() + 1, valueBytes),
          kItemHeaderBytes + key.size() + 1 + valueBytes};
  return Step::item;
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
  const std::uint32_t version = Number32(bytes.subspan(8));
  const std::uint32_t tagBytes = Number32(bytes.subspan(12));
  if ((version != 1000 && version != 2000) || tagBytes < kApeFooterBytes) return std::nullopt;
  // APEv1 has no header; its flags are zero.
  const bool hasHeader = version == 2000 && (Number32(bytes.subspan(20)) & kHeaderPresent);
  return ApeFooter{tagBytes, Number32(bytes.subspan(16)), hasHeader};
}

TagValues ApeTagValues(std::span<const std::uint8_t> items, std::uint32_t count, TextEncoding encoding) {
  TagValues tags;
  Item item;
  // Every item takes at least its header, so a count larger than the items
  // ends with the bytes.
  for (std::uint32_t i = 0; i < count && NextItem(items, item) == Step::item; ++i) {
    items = items.subspan(item.bytes);
    if (item.flags & kValueType) continue;
    // Only known keys are taken, all of them valid ones: a key needs no
    // other check.
    const Text name = UpperText(BytesText(item.key));
    for (const WantedKey& wanted : kWantedKeys)
      if (name == wanted.key) AddValues(tags, wanted.field, item.value, encoding);
    if (const std::optional<TagField> shared = SharedFieldNamed(name)) AddValues(tags, *shared, item.value, encoding);
  }
  return tags;
}

bool ApeItemsEnd(std::span<const std::uint8_t> items, std::uint32_t count) {
  Item item;
  for (std::uint32_t i = 0; i < count; ++i) {
    const Step step = NextItem(items, item);
    if (step != Step::item) return step == Step::none;
    items = items.subspan(item.bytes);
  }
  return true;
}
