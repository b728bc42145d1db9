#include "tags/vorbis_comments.h"

#include <algorithm>
#include <array>
#include <optional>

#include "tags/forward_reader.h"
#include "tags/ogg_pages.h"
#include "tags/tag_cleanup.h"
#include "text/cp1252.h"

namespace {

// What opens the comment packet of each codec.
constexpr std::array<std::uint8_t, 7> kVorbisCommentMagic{3, 'v', 'o', 'r', 'b', 'i', 's'};
constexpr std::array<std::uint8_t, 8> kOpusCommentMagic{'O', 'p', 'u', 's', 'T', 'a', 'g', 's'};

// Takes the list's fields one after another, never past its bytes.
class FieldReader {
 public:
  explicit FieldReader(std::span<const std::uint8_t> bytes) : rest_(bytes) {}

  // A 32-bit little-endian length; none when fewer than four bytes remain.
  std::optional<std::uint32_t> Length() {
    if (rest_.size() < 4) return std::nullopt;
    std::uint32_t value = rest_[0] | rest_[1] << 8 | rest_[2] << 16 | static_cast<std::uint32_t>(rest_[3]) << 24;
    rest_ = rest_.subspan(4);
    return value;
  }

  // n bytes; none when fewer remain.
  std::optional<std::span<const std::uint8_t>> Bytes(std::uint32_t n) {
    if (rest_.size() < n) return std::nullopt;
    auto taken = rest_.first(n);
    rest_ = rest_.subspan(n);
    return taken;
  }

 private:
  std::span<const std::uint8_t> rest_;
};

struct WantedComment {
  const char* name;
  Text TagFields::*field;
};

constexpr std::array<WantedComment, 4> kWanted{{
    {"TITLE", &TagFields::title},
    {"ARTIST", &TagFields::artist},
    {"ALBUM", &TagFields::album},
    {"TRACKNUMBER", &TagFields::track},
}};

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& magic) {
  return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// The value up to a zero byte, decoded, trimmed.
Text CommentValue(std::span<const std::uint8_t> value, TextEncoding encoding) {
  return TagValue(TrimBlanksIn(Utf8OrLatin1Text(UpToZeroByte(value), encoding), encoding), encoding);
}

}  // namespace

TagFields CommentListFields(std::span<const std::uint8_t> list, TextEncoding encoding) {
  FieldReader reader(list);
  std::optional<std::uint32_t> vendorLength = reader.Length();
  if (!vendorLength || !reader.Bytes(*vendorLength)) return {};
  std::optional<std::uint32_t> count = reader.Length();
  TagFields tags;
  std::array<bool, kWanted.size()> found{};
  // Every comment takes at least its four length bytes, so a count larger
  // than the list ends with the bytes.
  for (std::uint32_t i = 0; count && i < *count; ++i) {
    std::optional<std::uint32_t> length = reader.Length();
    if (!length) break;
    std::optional<std::span<const std::uint8_t>> comment = reader.Bytes(*length);
    if (!comment) break;
    auto equals = std::find(comment->begin(), comment->end(), '=');
    if (equals == comment->end()) continue;
    auto nameLength = static_cast<std::size_t>(equals - comment->begin());
    Text name = UpperText(BytesText(comment->first(nameLength)));
    for (std::size_t w = 0; w < kWanted.size(); ++w) {
      if (found[w] || name != kWanted[w].name) continue;
      tags.*kWanted[w].field = CommentValue(comment->subspan(nameLength + 1), encoding);
      found[w] = true;
    }
  }
  return tags;
}

TagFields OggCommentPacketFields(std::span<const std::uint8_t> packet, TextEncoding encoding) {
  if (StartsWith(packet, kVorbisCommentMagic))
    return CommentListFields(packet.subspan(kVorbisCommentMagic.size()), encoding);
  if (StartsWith(packet, kOpusCommentMagic))
    return CommentListFields(packet.subspan(kOpusCommentMagic.size()), encoding);
  return {};
}

TagFields OggTagsFromSource(ByteSource& file, TextEncoding encoding) {
  ForwardReader reader(file, kOggHeadBytes);
  TagFields tags = OggCommentPacketFields(OggCommentPacket(reader), encoding);
  if (!TextEqual(tags.title, Text())) FinishTagFields(tags, encoding);
  return tags;
}

TagFields OggTagsFromBytes(std::span<const std::uint8_t> bytes, TextEncoding encoding) {
  MemoryByteSource source(bytes);
  return OggTagsFromSource(source, encoding);
}
