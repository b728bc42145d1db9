#include "tags/vorbis_comments.h"

#include <algorithm>
#include <array>
#include <optional>

#include "tags/cp1252.h"
#include "tags/tag_cleanup.h"

namespace {

// The packet type of the comment header and the codec's name open it.
constexpr std::array<std::uint8_t, 7> kCommentHeaderMarker{3, 'v', 'o', 'r', 'b', 'i', 's'};

// Takes the header's fields one after another, never past the bytes read.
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

  // n bytes, or as many as remain.
  std::span<const std::uint8_t> Bytes(std::uint32_t n) {
    auto taken = rest_.first(std::min<std::size_t>(n, rest_.size()));
    rest_ = rest_.subspan(taken.size());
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

// The value up to a zero byte, control bytes as "#", decoded, trimmed.
Text CommentValue(std::span<const std::uint8_t> value) {
  Text bytes = BytesText(UpToZeroByte(value));
  for (char& c : bytes)
    if (static_cast<unsigned char>(c) < 32) c = '#';
  return TrimBlanks(Cp1252FromUtf8OrBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
}

}  // namespace

TagFields VorbisCommentFields(std::span<const std::uint8_t> head) {
  head = head.first(std::min(head.size(), kOggHeadBytes));
  auto marker = std::search(head.begin(), head.end(), kCommentHeaderMarker.begin(), kCommentHeaderMarker.end());
  if (marker == head.end()) return {};
  FieldReader reader(head.subspan(static_cast<std::size_t>(marker - head.begin()) + kCommentHeaderMarker.size()));
  std::optional<std::uint32_t> vendorLength = reader.Length();
  if (!vendorLength) return {};
  reader.Bytes(*vendorLength);
  std::optional<std::uint32_t> count = reader.Length();
  TagFields tags;
  std::array<bool, kWanted.size()> found{};
  // Every comment takes at least its four length bytes, so a count larger
  // than what was read ends with the bytes.
  for (std::uint32_t i = 0; count && i < *count; ++i) {
    std::optional<std::uint32_t> length = reader.Length();
    if (!length) break;
    std::span<const std::uint8_t> comment = reader.Bytes(*length);
    auto equals = std::find(comment.begin(), comment.end(), '=');
    if (equals == comment.end()) continue;
    auto nameLength = static_cast<std::size_t>(equals - comment.begin());
    Text name = UpperText(BytesText(comment.first(nameLength)));
    for (std::size_t w = 0; w < kWanted.size(); ++w) {
      if (found[w] || name != kWanted[w].name) continue;
      tags.*kWanted[w].field = CommentValue(comment.subspan(nameLength + 1));
      found[w] = true;
    }
  }
  return tags;
}

TagFields OggTagsFromBytes(std::span<const std::uint8_t> head) {
  TagFields tags = VorbisCommentFields(head);
  if (!TextEqual(tags.title, Text())) FinishTagFields(tags);
  return tags;
}

TagFields OggTagsFromSource(ByteSource& file) {
  std::array<std::uint8_t, kOggHeadBytes> head{};
  return OggTagsFromBytes(std::span<const std::uint8_t>(head.data(), file.ReadAt(0, head)));
}
