#include "tags/flac_comments.h"

#include <algorithm>
#include <array>

#include "tags/forward_reader.h"
#include "tags/tag_cleanup.h"
#include "tags/vorbis_comments.h"

namespace {

constexpr std::array<std::uint8_t, 4> kFlacMagic{'f', 'L', 'a', 'C'};
constexpr std::size_t kBlockHeaderBytes = 4;
constexpr std::uint8_t kLastBlock = 0x80;
constexpr std::uint8_t kVorbisCommentBlock = 4;
constexpr std::uint8_t kInvalidBlock = 127;
// STREAMINFO, SEEKTABLE and the comments mostly lie here; a picture before
// them is stepped over by one further read.
constexpr std::size_t kFlacHeadBytes = 4096;

}  // namespace

TagFields FlacTagsFromSource(ByteSource& file, TextEncoding encoding) {
  ForwardReader reader(file, kFlacHeadBytes);
  std::span<const std::uint8_t> magic = reader.At(0, kFlacMagic.size());
  if (!std::equal(magic.begin(), magic.end(), kFlacMagic.begin(), kFlacMagic.end())) return {};
  std::uint64_t position = kFlacMagic.size();
  for (;;) {
    std::span<const std::uint8_t> header = reader.At(position, kBlockHeaderBytes);
    if (header.size() < kBlockHeaderBytes) return {};
    auto type = static_cast<std::uint8_t>(header[0] & ~kLastBlock);
    // 24 bits: a block, the comments too, stays below 16 MiB.
    std::uint32_t length = header[1] << 16 | header[2] << 8 | header[3];
    if (type == kVorbisCommentBlock) {
      TagFields tags = CommentListFields(reader.At(position + kBlockHeaderBytes, length), encoding);
      if (!TextEqual(tags.title, Text())) FinishTagFields(tags, encoding);
      return tags;
    }
    if (type == kInvalidBlock || (header[0] & kLastBlock)) return {};
    position += kBlockHeaderBytes + length;
  }
}
