// The input is read three ways: as a whole MP4 file; as the contents of a
// moov box after an ftyp, so that the walk down to ilst starts at once; and
// as the items of an ilst inside a well-formed moov, so that the items and
// their data boxes are reached from any seed. Each in both encodings.
#include <string_view>
#include <vector>

#include "tags/genres.h"
#include "tags/mp4_tags.h"
#include "tests/tags/read_fields.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Box(std::string_view type, const Bytes& payload) {
  const auto size = static_cast<std::uint32_t>(payload.size() + 8);
  Bytes out{static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
            static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)};
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

Bytes Joined(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void ReadBoth(std::span<const std::uint8_t> file) {
  for (TextEncoding encoding : {TextEncoding::cp1252, TextEncoding::utf8}) {
    MemoryByteSource source(file);
    Finished(Mp4TagsFromSource(source, encoding), encoding);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes input(data, data + size);
  ReadBoth(input);
  const Bytes ftyp = Box("ftyp", {'M', '4', 'A', ' ', 0, 0, 2, 0});
  ReadBoth(Joined(ftyp, Box("moov", input)));
  ReadBoth(Joined(ftyp, Box("moov", Box("udta", Box("meta", Joined(Bytes(4, 0), Box("ilst", input)))))));
  if (size >= 1) GenreName(static_cast<int>(data[0]) - 1);
  return 0;
}
