#pragma once
// The tags at a file's end, in this order, each of them may be missing:
// [audio] [an appended ID3v2 tag, ending in its "3DI" footer] [an APEv2 tag]
// [an ID3v1 trailer]. They are found from the end backwards, each one by the
// footer that ends it.
#include <cstdint>
#include <optional>
#include <vector>

#include "tags/byte_source.h"
#include "tags/tag_values.h"
#include "text/text_encoding.h"

// How much of the file's end is read first: the footers of all three tags,
// and in most files the tags themselves.
inline constexpr std::size_t kEndTailBytes = 4096;
// A tag at the end is read up to this size at most.
inline constexpr std::size_t kMaxEndTagBytes = 16 * 1024 * 1024;

struct ByteRange {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// The items of an APEv2 or APEv1 tag, as its footer gives them.
struct ApeItems {
  ByteRange bytes;
  std::uint32_t count = 0;
};

struct EndTags {
  // "TAG" and its 125 bytes.
  std::optional<ByteRange> id3v1;
  std::optional<ApeItems> ape;
  // From its "ID3" header to the end of its footer, as the footer gives it.
  std::optional<ByteRange> id3v2;
  // The file's last bytes, as read to find the tags.
  std::uint64_t tailOffset = 0;
  std::vector<std::uint8_t> tail;
};

// Where the tags at the file's end lie; none of them begins before notBefore
// (the end of a tag at the file's start: a file that is all tag has no
// trailer). One read of the file's last kEndTailBytes, and one of 10 bytes
// for the footer of an ID3v2 tag before an APEv2 tag larger than that.
// Every size is checked against the file: a tag that would reach before
// notBefore is none.
EndTags LocateEndTags(ByteSource& file, std::uint64_t notBefore);

// The bytes of a range of where (at most kMaxEndTagBytes): from its tail when
// they lie there, else read in pieces (ReadInPieces); fewer where the file's
// bytes end or enough says they hold enough. An appended ID3v2 tag's are
// what Id3v2TagFrames reads.
std::vector<std::uint8_t> EndTagBytes(ByteSource& file, const EndTags& where, ByteRange range,
                                      const HoldsEnough& enough = {});

// The values of the APEv2 tag of where, and the ID3v1 trailer's for the
// fields it lacks; "tag cut short at byte N" when the file's bytes end
// within the APEv2 items and no title was found.
TagRead EndTagValues(ByteSource& file, const EndTags& where, TextEncoding encoding);
