#include "tags/ogg_pages.h"

#include <algorithm>

namespace {

std::uint32_t LittleEndian32At(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

}  // namespace

std::optional<OggPage> ParseOggPage(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kOggPageHeaderBytes) return std::nullopt;
  if (!std::equal(bytes.begin(), bytes.begin() + 4, "OggS") || bytes[4] != 0) return std::nullopt;
  OggPage page;
  page.flags = bytes[5];
  page.serial = LittleEndian32At(bytes, 14);
  page.sequence = LittleEndian32At(bytes, 18);
  page.segments = bytes[26];
  page.headerBytes = kOggPageHeaderBytes + page.segments;
  if (bytes.size() < page.headerBytes) return std::nullopt;
  std::copy_n(bytes.begin() + kOggPageHeaderBytes, page.segments, page.lacing.begin());
  for (std::size_t i = 0; i < page.segments; ++i) page.bodyBytes += page.lacing[i];
  return page;
}

std::vector<std::uint8_t> OggCommentPacket(ForwardReader& file) {
  std::vector<std::uint8_t> packet;
  std::uint64_t position = 0;
  std::optional<OggPage> first;
  std::uint32_t nextSequence = 0;
  int packetIndex = 0;   // of the packet the next segment belongs to
  bool pending = false;  // a packet runs on into the next page of the stream
  for (;;) {
    std::optional<OggPage> page = ParseOggPage(file.At(position, kOggPageHeaderMaxBytes));
    if (!page) return packet;
    if (!first) {
      if (!(page->flags & kOggFirstPage)) return packet;
      first = page;
      nextSequence = page->sequence;
    }
    if (page->serial != first->serial) {
      position += page->headerBytes + page->bodyBytes;
      continue;
    }
    if (page->sequence != nextSequence++ || ((page->flags & kOggContinued) != 0) != pending) return packet;
    // Only the comment packet's part of the body is read: [from, offset).
    std::size_t offset = 0, from = 0;
    bool ends = false;
    for (std::size_t i = 0; i < page->segments && !ends; ++i) {
      std::uint8_t length = page->lacing[i];
      if (packetIndex == 0) from = offset + length;
      offset += length;
      pending = length == 255;
      ends = !pending && packetIndex++ == 1;
    }
    if (offset > from) {
      std::span<const std::uint8_t> part = file.At(position + page->headerBytes + from, offset - from);
      std::size_t take = std::min(part.size(), kMaxCommentPacketBytes - packet.size());
      packet.insert(packet.end(), part.begin(), part.begin() + static_cast<std::ptrdiff_t>(take));
      // The file ends inside the page, or the packet is at its limit.
      if (take < offset - from) return packet;
    }
    if (ends) return packet;
    position += page->headerBytes + page->bodyBytes;
  }
}
