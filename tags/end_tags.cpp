/*
 * Finds the tags at the end of a file by working backwards from its last byte, then reads their
 * values. LocateEndTags looks for an ID3v1 trailer, an APEv2 footer before it and an ID3v2 footer
 * before that, moving its end down past the first two as it finds them. The tail it read stays in
 * EndTags, so that EndTagBytes can serve ranges within it without another read. EndTagValues takes
 * the APE values and merges those of ID3v1 into them; the ID3v2 tag is only located here.
 */
#include "tags/end_tags.h"

#include <algorithm>
#include <span>
#include <string>

#include "tags/ape_tags.h"
#include "tags/id3_tags.h"
#include "text/cp1252.h"
#include "text/text.h"

namespace {

constexpr std::size_t kId3v2FooterBytes = 10;
constexpr std::uint8_t kId3v2FooterFlag = 0x10;

// "TAG" in any letter case, as Id3v1Values takes it.
bool IsId3v1(std::span<const std::uint8_t> trailer) { return UpperText(BytesText(trailer.first(3))) == "TAG"; }

// The size of the ID3v2 tag that footer ends, header and footer included:
// "3DI", version 4 (only ID3v2.4 has a footer), the footer flag and a
// synchsafe size; nothing for other bytes.
std::optional<std::uint64_t> Id3v2TagBytesOfFooter(std::span<const std::uint8_t> footer) {
  if (footer.size() < kId3v2FooterBytes || footer[0] != '3' || footer[1] != 'D' || footer[2] != 'I' ||
      footer[3] != 4 || footer[4] == 0xFF || !(footer[5] & kId3v2FooterFlag))
    return std::nullopt;
  // Seven bits from each byte: 00 00 02 01 gives 2 * 128 + 1 = 257, and with header and footer the
  // tag takes 277 bytes.
  std::uint64_t size = 0;
  for (const std::uint8_t b : footer.subspan(6, 4)) {
    if (b & 0x80) return std::nullopt;
    size = size << 7 | b;
  }
  return 2 * kId3v2FooterBytes + size;
}

}  // namespace

EndTags LocateEndTags(ByteSource& file, std::uint64_t notBefore) {
  EndTags where;
  const std::int64_t size = file.Size();
  // The subtractions of notBefore below rely on end being greater; a size of -1 stops here too.
  if (size <= 0 || static_cast<std::uint64_t>(size) <= notBefore) return where;
  std::uint64_t end = static_cast<std::uint64_t>(size);
  const auto tailBytes = static_cast<std::size_t>(std::min<std::uint64_t>(end - notBefore, kEndTailBytes));
  where.tailOffset = end - tailBytes;
  where.tail.resize(tailBytes);
  if (file.ReadAt(where.tailOffset, where.tail) != tailBytes) {
    // The file's bytes end before its size: its end, with the tags, is not there.
    where.tail.clear();
    return where;
  }
  // The trailer and the APEv2 footer always lie within the tail.
  auto inTail = [&where](std::uint64_t position, std::size_t n) {
    return std::span<const std::uint8_t>(where.tail).subspan(static_cast<std::size_t>(position - where.tailOffset), n);
  };
  if (end - notBefore >= kId3v1Bytes && IsId3v1(inTail(end - kId3v1Bytes, kId3v1Bytes))) {
    where.id3v1 = ByteRange{end - kId3v1Bytes, kId3v1Bytes};
    end -= kId3v1Bytes;
  }
  if (end - notBefore >= kApeFooterBytes) {
    if (const std::optional<ApeFooter> footer = ParseApeFooter(inTail(end - kApeFooterBytes, kApeFooterBytes))) {
      // The footer's tagBytes counts the items and the footer but not the header. With a footer of
      // 32 bytes, a tagBytes of 232 and a header, the tag takes 264 bytes and its 200 bytes of
      // items start 232 before end.
      const std::uint64_t tagBytes = std::uint64_t{footer->tagBytes} + (footer->hasHeader ? kApeFooterBytes : 0);
      // A tag that claims to reach before notBefore is passed over, and end stays where it was.
      if (tagBytes <= end - notBefore) {
        where.ape = ApeItems{{end - footer->tagBytes, footer->tagBytes - kApeFooterBytes}, footer->itemCount};
        end -= tagBytes;
      }
    }
  }
  if (end - notBefore >= 2 * kId3v2FooterBytes) {
    // Not taken by inTail: a large APE tag can move end to before the tail, and then this needs a
    // read of its own.
    const std::vector<std::uint8_t> footer = EndTagBytes(file, where, {end - kId3v2FooterBytes, kId3v2FooterBytes});
    const std::optional<std::uint64_t> tagBytes = Id3v2TagBytesOfFooter(footer);
    if (tagBytes && *tagBytes <= end - notBefore) where.id3v2 = ByteRange{end - *tagBytes, *tagBytes};
  }
  return where;
}

std::vector<std::uint8_t> EndTagBytes(ByteSource& file, const EndTags& where, ByteRange range,
                                      const HoldsEnough& enough) {
  const std::uint64_t want = std::min<std::uint64_t>(range.size, kMaxEndTagBytes);
  // Each test keeps the subtraction after it from wrapping. A range served from the tail comes
  // whole, without asking enough.
  if (range.offset >= where.tailOffset && range.offset - where.tailOffset <= where.tail.size() &&
      want <= where.tail.size() - (range.offset - where.tailOffset)) {
    auto from = where.tail.begin() + static_cast<std::ptrdiff_t>(range.offset - where.tailOffset);
    return std::vector<std::uint8_t>(from, from + static_cast<std::ptrdiff_t>(want));
  }
  const std::int64_t size = file.Size();
  // An offset at or past the end, or a size that cannot be had, leaves nothing to read.
  const std::uint64_t there =
      size > 0 && range.offset < static_cast<std::uint64_t>(size) ? static_cast<std::uint64_t>(size) - range.offset : 0;
  std::vector<std::uint8_t> bytes;
  ReadInPieces(file, range.offset, static_cast<std::size_t>(std::min(want, there)), bytes, enough);
  return bytes;
}

TagRead EndTagValues(ByteSource& file, const EndTags& where, TextEncoding encoding) {
  TagRead read;
  std::optional<std::uint64_t> cutAt;
  if (where.ape) {
    // A tag that claims far more than its items take is read only as far
    // as they go.
    bool itemsEnded = false;
    const std::vector<std::uint8_t> items =
        EndTagBytes(file, where, where.ape->bytes, [&](std::span<const std::uint8_t> bytes) {
          return itemsEnded = ApeItemsEnd(bytes, where.ape->count);
        });
    read.values = ApeTagValues(items, where.ape->count, encoding);
    // Fewer bytes than wanted are a cut only when the items did not end within them. Items served
    // from the tail leave itemsEnded false, but they are not short.
    if (items.size() < std::min<std::uint64_t>(where.ape->bytes.size, kMaxEndTagBytes) && !itemsEnded)
      cutAt = where.ape->bytes.offset + items.size();
  }
  if (where.id3v1) MergeMissing(read.values, Id3v1Values(EndTagBytes(file, where, *where.id3v1), encoding));
  // Told only after the merge, as a title from ID3v1 also keeps the cut from being reported.
  if (cutAt && read.values[TagField::title].empty()) read.problem = "tag cut short at byte " + std::to_string(*cutAt);
  return read;
}
