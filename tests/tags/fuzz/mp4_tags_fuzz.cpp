// The input is read three ways: as a whole MP4 file; as the contents of a
// moov box after an ftyp, so that the walk down to ilst starts at once; and
// as the items of an ilst inside a well-formed moov, so that the items and
// their data boxes are reached from any seed. Each in both encodings.
#include <string_view>
#include <vector>

#include "tags/genres.h"
#include "tags/mp4_tags.h"
#include "tests/support/fuzz_main.h"
#include "tests/tags/read_fields.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& out, std::string_view bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// The header of a box of that type around inner bytes that follow.
void BoxHead(Bytes& out, std::string_view type, std::size_t inner) {
  const auto size = static_cast<std::uint32_t>(inner + 8);
  out.insert(out.end(), {static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                         static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
  Append(out, type);
}

// An ftyp box, then the input inside the boxes of path, outermost first;
// meta has its version and flags before its boxes.
FuzzBytes Inside(Bytes& out, std::initializer_list<std::string_view> path, FuzzBytes input) {
  BoxHead(out, "ftyp", 8);
  Append(out, std::string_view("M4A \0\0\2\0", 8));
  std::size_t inner = input.size();
  for (std::string_view type : path) inner += 8 + (type == "meta" ? 4 : 0);
  for (std::string_view type : path) {
    inner -= 8 + (type == "meta" ? 4 : 0);
    BoxHead(out, type, inner + (type == "meta" ? 4 : 0));
    if (type == "meta") out.insert(out.end(), 4, 0);
  }
  out.insert(out.end(), input.begin(), input.end());
  return out;
}

void ReadBoth(FuzzBytes file) {
  for (TextEncoding encoding : {TextEncoding::cp1252, TextEncoding::utf8}) {
    MemoryByteSource source(file);
    Finished(Mp4TagsFromSource(source, encoding), encoding);
  }
}

}  // namespace

void FuzzOne(FuzzInput& input) {
  ReadBoth(input.bytes());
  ReadBoth(Inside(input.Bytes(0), {"moov"}, input.bytes()));
  ReadBoth(Inside(input.Bytes(0), {"moov", "udta", "meta", "ilst"}, input.bytes()));
  if (!input.bytes().empty()) GenreName(static_cast<int>(input.bytes()[0]) - 1);
}
