// Ogg: the identification headers of the first audio stream, its header
// pages and its last page.
#include "tags/ogg_facts.h"
#include "tests/tags/fuzz/stream_facts_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzStreamFacts(data, size, OggStreamFacts);
}
