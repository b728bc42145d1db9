#include "tags/flac_comments.h"

#include <algorithm>
#include <array>
#include <string>

#include "tags/byte_order.h"
#include "tags/forward_reader.h"
#include "tags/id3_tags.h"
#include "tags/vorbis_comments.h"

namespace {

constexpr std::array<std::uint8_t, 4> kFlacMagic{'f', 'L', 'a', 'C'};
constexpr std::size_t kBlockHeaderBytes = 4;
constexpr std::uint8_t kLastBlock = 0x80;
constexpr std::uint8_t kStreamInfoBlock = 0;
constexpr std::uint8_t kVorbisCommentBlock = 4;
// Block types 0 to 6 are defined; 7 to 126 are reserved, 127 is invalid.
constexpr std::uint8_t kLastDefinedBlock = 6;
constexpr std::uint32_t kStreamInfoBytes = 34;
constexpr int kMostBlocks = 1024;
constexpr std::size_t kMostCommentBytes = 16 * 1024 * 1024;
// STREAMINFO, SEEKTABLE and the comments mostly lie here; a picture before
// them is stepped over by one further read.
constexpr std::size_t kFlacHeadBytes = 4096;

// Where "fLaC" stands: at the start, or right after an ID3v2 tag.
std::optional<std::uint64_t> MagicAt(ForwardReader& reader) {
  std::span<const std::uint8_t> head = reader.At(0, kId3v2HeaderBytes);
  const std::uint64_t at = HasId3v2Header(head) ? Id3v2TagBytes(head) : 0;
  // The tag's footer flag adds 10 bytes after it.
  const std::uint64_t footer = HasId3v2Header(head) && head.size() >= 6 && (head[5] & 0x10) ? 10 : 0;
  for (const std::uint64_t offset : {at, at + footer}) {
    std::span<const std::uint8_t> magic = reader.At(offset, kFlacMagic.size());
    if (std::equal(magic.begin(), magic.end(), kFlacMagic.begin(), kFlacMagic.end())) return offset;
  }
  return std::nullopt;
}

}  // namespace

TagRead FlacTagsFromSource(ByteSource& file, TextEncoding encoding) {
  ForwardReader reader(file, kFlacHeadBytes);
  const std::optional<std::uint64_t> magic = MagicAt(reader);
  if (!magic) return {{}, "not a FLAC file"};
  const std::int64_t size = file.Size();
  std::uint64_t position = *magic + kFlacMagic.size();
  for (int block = 0; block < kMostBlocks; ++block) {
    std::span<const std::uint8_t> header = reader.At(position, kBlockHeaderBytes);
    if (header.size() < kBlockHeaderBytes) return {{}, "metadata cut short at byte " + std::to_string(position)};
    const auto type = static_cast<std::uint8_t>(header[0] & ~kLastBlock);
    // 24 bits: a block, the comments too, stays below 16 MiB.
    const auto length = static_cast<std::uint32_t>(BigEndian(header.subspan(1, 3)));
    // The first block is the stream's description, of a fixed length.
    if (type > kLastDefinedBlock || (block == 0 && (type != kStreamInfoBlock || length != kStreamInfoBytes)))
      return {{}, block == 0 ? Text("not a FLAC file") : "a broken metadata block at byte " + std::to_string(position)};
    const std::uint64_t data = position + kBlockHeaderBytes;
    if (type == kVorbisCommentBlock) {
      // Read only as far as the comments go, whatever the block claims.
      const HoldsEnough listEnds = [](std::span<const std::uint8_t> bytes) {
        return CommentListEnd(bytes).has_value();
      };
      std::span<const std::uint8_t> list = reader.At(data, length, listEnds);
      if (!CommentListEnd(list)) {
        const std::uint64_t rest =
            size > 0 ? static_cast<std::uint64_t>(size) - std::min<std::uint64_t>(data, size) : 0;
        list = reader.At(data, static_cast<std::size_t>(std::min<std::uint64_t>(rest, kMostCommentBytes)), listEnds);
      }
      return {CommentListValues(list, encoding), Text()};
    }
    if (header[0] & kLastBlock) return {};
    position = data + length;
  }
  return {};
}
