// The input is a whole ASF file whose last 8 bytes, when there are that
// many, give the size that the file claims (a stub of a file of any size),
// as mp3_tags_fuzz takes it. Then once more after the Header Object's GUID,
// so that any input reaches the walk of the header's objects.
#include <vector>

#include "tags/asf_tags.h"
#include "tests/tags/fuzz/fuzz_file.h"
#include "tests/tags/read_fields.h"

namespace {

constexpr std::uint8_t kHeaderGuid[] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                        0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

void ReadBoth(std::span<const std::uint8_t> file, std::int64_t claimed) {
  MemoryByteSource exact(file);
  Finished(AsfTagsFromSource(exact, TextEncoding::cp1252), TextEncoding::cp1252);
  MemoryByteSource stub(file, claimed);
  Finished(AsfTagsFromSource(stub, TextEncoding::utf8), TextEncoding::utf8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [file, claimed] = FuzzFileOf(data, size);
  ReadBoth(file, claimed);
  std::vector<std::uint8_t> header(std::begin(kHeaderGuid), std::end(kHeaderGuid));
  header.insert(header.end(), file.begin(), file.end());
  ReadBoth(header, claimed);
  return 0;
}
