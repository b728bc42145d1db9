// The input is a whole file whose last 8 bytes, when there are that many,
// give the size that the file claims (a stub of a file of any size). It is
// read as a WavPack, Musepack or Monkey's Audio file, and its end tags are
// located and read as an MP3 file's would be, after a leading ID3v2 tag: the
// tags found must lie within the file, after that tag, in their order. Then
// the whole input as the items of an APEv2 tag.
#include <optional>

#include "tags/ape_files.h"
#include "tags/ape_tags.h"
#include "tags/end_tags.h"
#include "tags/id3_tags.h"
#include "tests/tags/fuzz/fuzz_file.h"
#include "tests/tags/read_fields.h"

namespace {

void CheckOrder(const EndTags& where, std::uint64_t notBefore, std::int64_t size) {
  std::uint64_t at = notBefore;
  auto follows = [&at, size](const std::optional<ByteRange>& range) {
    if (!range) return;
    if (size < 0 || range->offset < at || range->offset > static_cast<std::uint64_t>(size) ||
        range->size > static_cast<std::uint64_t>(size) - range->offset)
      __builtin_trap();
    at = range->offset + range->size;
  };
  follows(where.id3v2);
  follows(where.ape ? std::optional<ByteRange>(where.ape->bytes) : std::nullopt);
  follows(where.id3v1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [file, claimed] = FuzzFileOf(data, size);
  MemoryByteSource exact(file);
  Finished(ApeFileTagsFromSource(exact, TextEncoding::cp1252), TextEncoding::cp1252);
  MemoryByteSource stub(file, claimed);
  Finished(ApeFileTagsFromSource(stub, TextEncoding::utf8), TextEncoding::utf8);

  const std::uint64_t notBefore = Id3v2TagBytes(file);
  for (ByteSource* source : {static_cast<ByteSource*>(&exact), static_cast<ByteSource*>(&stub)}) {
    const EndTags where = LocateEndTags(*source, notBefore);
    CheckOrder(where, notBefore, source->Size());
    Finished(EndTagValues(*source, where, TextEncoding::cp1252), TextEncoding::cp1252);
    if (where.id3v2)
      FirstValues(Id3v2Values(Id3v2TagFrames(EndTagBytes(*source, where, *where.id3v2), FindFirstBytes,
                                             TextEncoding::cp1252, kAllFields)));
  }
  FirstValues(ApeTagValues(file, 0xFFFFFFFF, TextEncoding::cp1252));
  return 0;
}
