// FLAC: the metadata blocks after an ID3v2 tag, STREAMINFO first.
#include "tags/flac_facts.h"
#include "tests/tags/fuzz/stream_facts_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzStreamFacts(data, size, FlacStreamFacts);
}
