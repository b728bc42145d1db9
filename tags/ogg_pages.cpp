#include "tags/ogg_pages.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "tags/byte_order.h"
#include "tags/forward_reader.h"

namespace {

std::uint32_t Number32At(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(LittleEndian(bytes.subspan(at, 4)));
}

// What the first packet of each audio stream begins with.
struct AudioCodec {
  std::string_view firstPacket;
  OggCodec codec;
};
constexpr std::array<AudioCodec, 4> kAudioCodecs{{
    {"\x01vorbis", OggCodec::vorbis},
    {"OpusHead", OggCodec::opus},
    {"Speex   ", OggCodec::speex},
    {"\x7F" "FLAC", OggCodec::flac},
}};
constexpr std::size_t kLongestFirstPacketMagic = 8;

// In FLAC each header packet after the first is one metadata block: a byte
// of the last-block flag and the type, then three of length. An audio frame
// begins with 0xFF, no block's type.
constexpr std::uint8_t kFlacLastBlock = 0x80;
constexpr std::uint8_t kFlacCommentBlock = 4;
constexpr std::uint8_t kFlacLastDefinedBlock = 6;

// Places at most kMaxOggReadBytes in all, so that stepping over the pages
// of other streams and gathering a comment packet stay bounded together.
class ReadBudget : public ByteSource {
 public:
  explicit ReadBudget(ByteSource& file) : file_(file) {}
  std::int64_t Size() override { return file_.Size(); }
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    const bool clipped = out.size() > left_;
    out = out.first(std::min(out.size(), left_));
    const std::size_t n = out.empty() ? 0 : file_.ReadAt(position, out);
    left_ -= n;
    // The budget cut the read short, unless the file ended first.
    spent_ = spent_ || (clipped && n == out.size());
    return n;
  }
  Text ReadError() const override { return file_.ReadError(); }
  // A read was cut short by the budget, not by the file's end.
  bool spent() const { return spent_; }

 private:
  ByteSource& file_;
  std::size_t left_ = kMaxOggReadBytes;
  bool spent_ = false;
};

// The codec of a stream from the first bytes of its first packet, which
// begins its first page.
OggCodec CodecOfFirstPage(ForwardReader& file, std::uint64_t position, const OggPage& page) {
  std::size_t packetBytes = 0;
  for (std::size_t i = 0; i < page.segments && packetBytes < kLongestFirstPacketMagic; ++i) {
    packetBytes += page.lacing[i];
    if (page.lacing[i] < 255) break;
  }
  std::span<const std::uint8_t> head =
      file.At(position + page.headerBytes, std::min(packetBytes, kLongestFirstPacketMagic));
  for (const AudioCodec& audio : kAudioCodecs)
    if (head.size() >= audio.firstPacket.size() &&
        std::equal(audio.firstPacket.begin(), audio.firstPacket.end(), head.begin(),
                   [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
      return audio.codec;
  return OggCodec::none;
}

// What a packet of the stream is, by its index and its first byte (none
// for an empty packet): Vorbis, Opus and Speex keep their comments in the
// second packet; FLAC in one metadata block among the header packets.
enum class PacketKind { other, comments, pastHeaders };

PacketKind KindOf(OggCodec codec, std::uint32_t index, std::span<const std::uint8_t> first) {
  if (index == 0) return PacketKind::other;
  if (codec != OggCodec::flac) return PacketKind::comments;
  if (first.empty()) return PacketKind::pastHeaders;
  const auto type = static_cast<std::uint8_t>(first[0] & ~kFlacLastBlock);
  if (type == kFlacCommentBlock) return PacketKind::comments;
  return (first[0] & kFlacLastBlock) || type > kFlacLastDefinedBlock ? PacketKind::pastHeaders : PacketKind::other;
}

// The bytes end before the page header at their start does.
bool HeaderCutShort(std::span<const std::uint8_t> bytes) {
  return bytes.size() < kOggPageHeaderBytes || bytes.size() < kOggPageHeaderBytes + bytes[26];
}

// Where the bytes end, known to lie between from and to: the walk steps
// over what it does not need without reading it.
std::uint64_t BytesEnd(ForwardReader& file, std::uint64_t from, std::uint64_t to) {
  return from + file.At(from, static_cast<std::size_t>(to - from)).size();
}

}  // namespace

std::optional<OggPage> ParseOggPage(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kOggPageHeaderBytes) return std::nullopt;
  if (!std::equal(bytes.begin(), bytes.begin() + 4, "OggS") || bytes[4] != 0) return std::nullopt;
  OggPage page;
  page.flags = bytes[5];
  page.serial = Number32At(bytes, 14);
  page.sequence = Number32At(bytes, 18);
  page.segments = bytes[26];
  page.headerBytes = kOggPageHeaderBytes + page.segments;
  if (bytes.size() < page.headerBytes) return std::nullopt;
  std::copy_n(bytes.begin() + kOggPageHeaderBytes, page.segments, page.lacing.begin());
  for (std::size_t i = 0; i < page.segments; ++i) page.bodyBytes += page.lacing[i];
  return page;
}

std::optional<OggComments> OggStreamComments(ByteSource& source, std::size_t headBytes) {
  ReadBudget budget(source);
  ForwardReader file(budget, headBytes);
  OggComments comments;
  std::uint32_t serial = 0;
  std::uint32_t nextSequence = 0;
  std::uint32_t packetIndex = 0;  // of the packet the stream's next segment belongs to
  bool pending = false;           // a packet runs on into the stream's next page
  bool gathering = false;         // that packet is the comment packet
  int otherPages = 0;
  // The bytes ran out between from and to before the comment packet was complete.
  auto markCut = [&](std::uint64_t from, std::uint64_t to) {
    if (comments.codec != OggCodec::none && !budget.spent()) comments.cutAt = BytesEnd(file, from, to);
  };
  for (std::uint64_t position = 0, previous = 0;;) {
    std::span<const std::uint8_t> header = file.At(position, kOggPageHeaderMaxBytes);
    const std::optional<OggPage> page = ParseOggPage(header);
    if (!page) {
      if (position == 0) return std::nullopt;
      if (HeaderCutShort(header)) markCut(previous, position + header.size());
      return comments;
    }
    const std::uint64_t body = position + page->headerBytes;
    if (comments.codec == OggCodec::none) {
      // The first pages of all streams come before any other page.
      if (!(page->flags & kOggFirstPage)) return comments;
      comments.codec = CodecOfFirstPage(file, position, *page);
      serial = page->serial;
      nextSequence = page->sequence;
    }
    if (comments.codec == OggCodec::none || page->serial != serial) {
      if (++otherPages > kMostOtherPages) return comments;
      previous = std::exchange(position, body + page->bodyBytes);
      continue;
    }
    if (page->sequence != nextSequence++ || ((page->flags & kOggContinued) != 0) != pending) return comments;
    // Only the comment packet's part of the body is read: [from, offset).
    std::optional<std::size_t> from;
    if (gathering) from = 0;
    std::size_t offset = 0;
    bool complete = false;
    for (std::size_t i = 0; i < page->segments && !complete; ++i) {
      const std::uint8_t length = page->lacing[i];
      if (!pending) {
        std::span<const std::uint8_t> first;
        if (comments.codec == OggCodec::flac && length > 0) {
          first = file.At(body + offset, 1);
          if (first.empty()) {
            markCut(position, body + offset);
            return comments;
          }
        }
        const PacketKind kind = KindOf(comments.codec, packetIndex, first);
        if (kind == PacketKind::pastHeaders) return comments;
        gathering = kind == PacketKind::comments;
        if (gathering) from = offset;
      }
      offset += length;
      pending = length == 255;
      if (!pending) {
        ++packetIndex;
        complete = gathering;
      }
    }
    if (from && offset > *from) {
      std::span<const std::uint8_t> part = file.At(body + *from, offset - *from);
      comments.packet.insert(comments.packet.end(), part.begin(), part.end());
      if (part.size() < offset - *from) {
        markCut(body + *from, body + offset);
        return comments;
      }
    }
    if (complete || (page->flags & kOggLastPage)) return comments;
    previous = std::exchange(position, body + page->bodyBytes);
  }
}
