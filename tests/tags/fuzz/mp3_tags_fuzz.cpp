// The input is a whole MP3 file: the reader gets its first bytes and its last
// 128. Then once more with an outside search that answers any offset, as a
// library might.
#include <cstring>

#include "runtime/numbers.h"
#include "tags/id3_tags.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetDecimalPlaces(0);  // as in the rename run
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> file(data, size);
  Mp3TagsFromBytes(file, file);

  std::int32_t offset = -1;
  if (size >= sizeof offset) std::memcpy(&offset, data + size - sizeof offset, sizeof offset);
  Mp3TagsFromBytes(file, file, [offset](std::span<const std::uint8_t>, std::span<const std::uint8_t>) { return offset; });
  return 0;
}
