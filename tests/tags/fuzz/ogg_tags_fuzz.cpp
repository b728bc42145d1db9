// The input is a whole Ogg file; the reader gets its first bytes.
#include "runtime/numbers.h"
#include "tags/vorbis_comments.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetDecimalPlaces(0);  // as in the rename run
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  OggTagsFromBytes(std::span<const std::uint8_t>(data, size));
  return 0;
}
