#include "tags/mp3_tags.h"

#include <algorithm>
#include <array>

#include "tags/end_tags.h"

namespace {

// Whether a field of needs has no whole value: none of its frames was found
// whole.
bool Lacks(const Id3v2Frames& frames, FieldSet needs) {
  FieldSet whole = 0;
  for (std::size_t i = 0; i < kWantedFrames.size(); ++i)
    if (frames.found[i] && !frames.clipped[i]) whole |= FieldBit(kWantedFrames[i].field);
  return (needs & ~whole) != 0;
}

bool NeedsRest(const Id3v2Frames& frames, FieldSet needs) { return frames.cut && Lacks(frames, needs); }

bool MissesAny(const TagValues& tags, FieldSet needs) {
  for (std::size_t i = 0; i < kTagFieldCount; ++i)
    if ((needs & (1u << i)) && tags.values[i].empty()) return true;
  return false;
}

}  // namespace

TagRead Mp3TagsFromBytes(std::span<const std::uint8_t> head, std::span<const std::uint8_t> trailer,
                         TextEncoding encoding, const ByteSearch& search) {
  head = head.first(std::min(head.size(), kMp3HeadBytes));
  TagRead read{Id3v2Values(Id3v2TagFrames(head, search, encoding, kAllFields)), Text()};
  MergeMissing(read.values, Id3v1Values(trailer, encoding));
  return read;
}

TagRead Mp3TagsFromSource(ByteSource& file, TextEncoding encoding, const ByteSearch& search, FieldSet needs) {
  // The head on the stack: nearly every tag's wanted frames lie in it.
  std::array<std::uint8_t, kMp3HeadBytes> head;
  std::span<const std::uint8_t> tag = std::span(head).first(file.ReadAt(0, head));
  Id3v2Frames frames = Id3v2TagFrames(tag, search, encoding, needs);
  const std::int64_t size = file.Size();
  const std::size_t tagBytes = Id3v2TagBytes(tag);
  std::vector<std::uint8_t> whole;
  if (NeedsRest(frames, needs) && size > static_cast<std::int64_t>(tag.size())) {
    // A cover picture often comes first: the text frames lie further in.
    // Read on only until they are there, or the frames end.
    whole.assign(tag.begin(), tag.end());
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(size, static_cast<std::int64_t>(tagBytes)));
    const ByteSearch none = [](std::span<const std::uint8_t>, std::span<const std::uint8_t>) { return -1; };
    ReadInPieces(file, whole.size(), want - std::min(want, whole.size()), whole,
                 [&](std::span<const std::uint8_t> bytes) {
                   return !NeedsRest(Id3v2TagFrames(bytes, none, encoding, needs), needs);
                 });
    tag = whole;
    frames = Id3v2TagFrames(tag, search, encoding, needs);
  }
  TagRead read{Id3v2Values(frames), Text()};
  if (!MissesAny(read.values, needs)) return read;
  // The tags at the end follow the tag at the start (and its footer): in a
  // file too short for more, their footers would be bytes of that tag.
  const bool footer = HasId3v2Header(tag) && (tag[5] & 0x10) != 0;
  const EndTags where = LocateEndTags(file, tagBytes + (footer ? 10 : 0));
  // An appended ID3v2 tag stands in for a missing one at the start; then
  // APEv2, then ID3v1 fill what is still missing.
  if (where.id3v2 && !HasId3v2Header(tag))
    MergeMissing(read.values,
                 Id3v2Values(Id3v2TagFrames(EndTagBytes(file, where, *where.id3v2), search, encoding, needs)));
  TagRead end = EndTagValues(file, where, encoding);
  MergeMissing(read.values, end.values);
  if (read.values[TagField::title].empty()) read.problem = end.problem;
  return read;
}
