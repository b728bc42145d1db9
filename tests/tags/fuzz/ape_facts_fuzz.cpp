// WavPack, Musepack SV7 and SV8, Monkey's Audio: their headers, and the tags
// at the end.
#include "tags/ape_facts.h"
#include "tests/tags/fuzz/stream_facts_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzStreamFacts(data, size, ApeFileStreamFacts);
}
