#include "tags/riff_tags.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tags/byte_order.h"
#include "tags/forward_reader.h"
#include "tags/id3_tags.h"
#include "text/cp1252.h"

namespace {

// The form header (its id, size and type) and a chunk header (id and size).
constexpr std::size_t kFormHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
// A tag chunk is read up to this size at most.
constexpr std::size_t kMostTagChunkBytes = 16 * 1024 * 1024;
// Every chunk takes 8 bytes at least: this bounds a walk over a large file
// of tiny chunks.
constexpr int kMostChunks = 100'000;
// The 32-bit size of an RF64 data chunk whose size is in ds64.
constexpr std::uint64_t kSizeInDs64 = 0xFFFFFFFF;
// ds64 holds the form's size, then the data chunk's.
constexpr std::size_t kDs64Bytes = 16;

bool Is(std::span<const std::uint8_t> bytes, std::string_view id) {
  return std::ranges::equal(bytes, id, [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
}

// An INFO item's id: four printable ASCII characters.
bool IsId(std::span<const std::uint8_t> id) {
  return std::ranges::all_of(id, [](std::uint8_t c) { return c >= 0x20 && c <= 0x7E; });
}

std::uint64_t Number(std::span<const std::uint8_t> bytes, bool bigEndian) {
  return bigEndian ? BigEndian(bytes) : LittleEndian(bytes);
}

struct Chunk {
  Text id;
  std::uint64_t data;  // where its data begins
  std::uint64_t size;  // of its data, without the pad byte
};

// The chunks of a form, front to back, each found by the size of the one
// before and its pad byte. The walk goes to the end of the file, not to the
// end the form's size gives: a writer that cannot go back to fill that size
// in leaves a placeholder, and RF64 always states 0xFFFFFFFF there. It only
// moves forward, and it ends at a chunk that runs past the end of the file.
class ChunkWalk {
 public:
  ChunkWalk(ForwardReader& reader, std::uint64_t fileSize, bool bigEndian,
            std::optional<std::uint64_t> dataSize = std::nullopt)
      : reader_(reader), fileSize_(fileSize), bigEndian_(bigEndian), dataSize_(dataSize) {}

  // The next chunk; none at the end of the file, after a chunk that runs
  // past it, or after kMostChunks. A few bytes after the last chunk are no
  // chunk.
  std::optional<Chunk> Next() {
    if (cutAt_ || chunks_ == kMostChunks || position_ >= fileSize_ || fileSize_ - position_ < kChunkHeaderBytes)
      return std::nullopt;
    ++chunks_;
    std::span<const std::uint8_t> header = reader_.At(position_, kChunkHeaderBytes);
    if (header.size() < kChunkHeaderBytes) {
      cutAt_ = position_ + header.size();
      return std::nullopt;
    }
    Chunk chunk{BytesText(header.first(4)), position_ + kChunkHeaderBytes, Number(header.subspan(4), bigEndian_)};
    if (dataSize_ && chunk.id == "data" && chunk.size == kSizeInDs64) chunk.size = *dataSize_;
    if (chunk.size > fileSize_ - chunk.data)
      cutAt_ = fileSize_;
    else
      position_ = chunk.data + chunk.size + (chunk.size & 1);
    return chunk;
  }

  // The chunk's data, at most its first most bytes, and only as far as
  // enough (if given) needs; where the bytes end sooner, the walk is cut
  // there.
  std::span<const std::uint8_t> Data(const Chunk& chunk, std::size_t most = kMostTagChunkBytes,
                                     const HoldsEnough& enough = {}) {
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size, most));
    bool held = false;
    std::span<const std::uint8_t> bytes = reader_.At(chunk.data, wanted, [&](std::span<const std::uint8_t> data) {
      return held = enough && enough(data);
    });
    if (bytes.size() < wanted && !held) cutAt_ = chunk.data + bytes.size();
    return bytes;
  }

  // Where the bytes of the last chunk ended before its size did.
  std::optional<std::uint64_t> cutAt() const { return cutAt_; }

 private:
  ForwardReader& reader_;
  const std::uint64_t fileSize_;
  const bool bigEndian_;
  const std::optional<std::uint64_t> dataSize_;
  std::uint64_t position_ = kFormHeaderBytes;
  int chunks_ = 0;
  std::optional<std::uint64_t> cutAt_;
};

bool IsId3Chunk(const Chunk& chunk) { return chunk.id == "id3 " || chunk.id == "ID3 "; }

// The values of the ID3v2 tag in a chunk. A frame that the bytes cut short
// gives nothing: its text would be clipped.
TagValues Id3ChunkValues(std::span<const std::uint8_t> tag, TextEncoding encoding) {
  Id3v2Frames frames = Id3v2TagFrames(tag, FindFirstBytes, encoding, kAllFields);
  for (std::size_t i = 0; i < frames.values.size(); ++i)
    if (frames.clipped[i]) frames.values[i].clear();
  return Id3v2Values(frames);
}

// A text of the format's own: a byte string, often with a closing zero byte.
Text ChunkText(std::span<const std::uint8_t> bytes, TextEncoding encoding) {
  return TagValue(Utf8OrLatin1Text(UpToZeroByte(bytes), encoding), encoding);
}

// The zero byte that ends a text is there.
bool TextEnds(std::span<const std::uint8_t> bytes) { return UpToZeroByte(bytes).size() < bytes.size(); }

struct InfoItem {
  std::string_view id;
  TagField field;
};
constexpr std::array<InfoItem, 6> kInfoItems{{
    {"INAM", TagField::title},
    {"IART", TagField::artist},
    {"IPRD", TagField::album},
    {"ITRK", TagField::track},
    {"ICRD", TagField::date},
    {"IGNR", TagField::genre},
}};

// Whether the walk over the INFO items of a LIST chunk's data (with its
// type) ends within list: at an id that is no four characters (zero bytes
// where a file claims more than it holds).
bool InfoItemsEnd(std::span<const std::uint8_t> list) {
  std::span<const std::uint8_t> items = list.subspan(std::min<std::size_t>(list.size(), 4));
  while (items.size() >= kChunkHeaderBytes) {
    if (!IsId(items.first(4))) return true;
    const std::uint64_t size = Number(items.subspan(4, 4), false);
    if (size + (size & 1) > items.size() - kChunkHeaderBytes) return false;
    items = items.subspan(kChunkHeaderBytes + static_cast<std::size_t>(size + (size & 1)));
  }
  return false;
}

// The INFO items of a LIST chunk's data (after its type) added to info,
// those of IPRT to iprt. Only items wholly within the bytes count.
void AddInfoValues(std::span<const std::uint8_t> items, TextEncoding encoding, TagValues& info, TagValues& iprt) {
  while (items.size() >= kChunkHeaderBytes) {
    const std::span<const std::uint8_t> id = items.first(4);
    const std::uint64_t size = Number(items.subspan(4, 4), false);
    items = items.subspan(kChunkHeaderBytes);
    if (size > items.size()) break;
    const Text value = ChunkText(items.first(static_cast<std::size_t>(size)), encoding);
    for (const InfoItem& item : kInfoItems)
      if (Is(id, item.id)) AddValue(info, item.field, value);
    if (Is(id, "IPRT")) AddValue(iprt, TagField::track, value);
    items = items.subspan(static_cast<std::size_t>(std::min<std::uint64_t>(items.size(), size + (size & 1))));
  }
}

// The file's size; a file whose size cannot be had holds nothing.
std::uint64_t SizeOf(ByteSource& file) { return static_cast<std::uint64_t>(std::max<std::int64_t>(file.Size(), 0)); }

// The ID3 tag's fields, then the format's own where the tag lacks them; cut
// short when the bytes ended inside a chunk and no title was found.
TagRead Merged(TagValues fromId3, const TagValues& own, const ChunkWalk& walk) {
  MergeMissing(fromId3, own);
  TagRead read{std::move(fromId3), Text()};
  if (walk.cutAt() && read.values[TagField::title].empty())
    read.problem = "tag cut short at byte " + std::to_string(*walk.cutAt());
  return read;
}

// RF64 keeps the sizes beyond 32 bits in its first chunk, "ds64".
std::optional<std::uint64_t> Rf64DataSize(ForwardReader& reader) {
  std::span<const std::uint8_t> ds64 = reader.At(kFormHeaderBytes, kChunkHeaderBytes + kDs64Bytes);
  if (ds64.size() < kChunkHeaderBytes + kDs64Bytes || !Is(ds64.first(4), "ds64") ||
      Number(ds64.subspan(4, 4), false) < kDs64Bytes)
    return std::nullopt;
  return Number(ds64.subspan(kChunkHeaderBytes + 8, 8), false);
}

}  // namespace

TagRead WavTagsFromSource(ByteSource& file, TextEncoding encoding) {
  ForwardReader reader(file, kRiffHeadBytes);
  std::span<const std::uint8_t> form = reader.At(0, kFormHeaderBytes);
  if (form.size() < kFormHeaderBytes || !(Is(form.first(4), "RIFF") || Is(form.first(4), "RF64")) ||
      !Is(form.subspan(8), "WAVE"))
    return {{}, "not a WAV file"};
  const bool rf64 = Is(form.first(4), "RF64");
  ChunkWalk walk(reader, SizeOf(file), false, rf64 ? Rf64DataSize(reader) : std::nullopt);
  TagValues fromId3, info, iprt;
  bool id3Read = false;
  while (const std::optional<Chunk> chunk = walk.Next()) {
    if (IsId3Chunk(*chunk) && !id3Read) {
      fromId3 = Id3ChunkValues(walk.Data(*chunk, kMostTagChunkBytes, Id3v2FramesEnd), encoding);
      id3Read = true;
    } else if (chunk->id == "LIST" && Is(walk.Data(*chunk, 4), "INFO")) {
      std::span<const std::uint8_t> list = walk.Data(*chunk, kMostTagChunkBytes, InfoItemsEnd);
      AddInfoValues(list.subspan(std::min<std::size_t>(list.size(), 4)), encoding, info, iprt);
    }
  }
  MergeMissing(info, iprt);
  return Merged(fromId3, info, walk);
}

TagRead AiffTagsFromSource(ByteSource& file, TextEncoding encoding) {
  ForwardReader reader(file, kRiffHeadBytes);
  std::span<const std::uint8_t> form = reader.At(0, kFormHeaderBytes);
  if (form.size() < kFormHeaderBytes || !Is(form.first(4), "FORM") ||
      !(Is(form.subspan(8), "AIFF") || Is(form.subspan(8), "AIFC")))
    return {{}, "not an AIFF file"};
  ChunkWalk walk(reader, SizeOf(file), true);
  TagValues fromId3, own;
  bool id3Read = false;
  while (const std::optional<Chunk> chunk = walk.Next()) {
    if (IsId3Chunk(*chunk) && !id3Read) {
      fromId3 = Id3ChunkValues(walk.Data(*chunk, kMostTagChunkBytes, Id3v2FramesEnd), encoding);
      id3Read = true;
    } else if (chunk->id == "NAME" || chunk->id == "AUTH") {
      std::span<const std::uint8_t> text = walk.Data(*chunk, kMostTagChunkBytes, TextEnds);
      // A text that the file cuts short would be clipped.
      if (!walk.cutAt())
        AddValue(own, chunk->id == "NAME" ? TagField::title : TagField::artist, ChunkText(text, encoding));
    }
  }
  return Merged(fromId3, own, walk);
}
