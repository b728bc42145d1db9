// ASF: the File and Stream Properties Objects in the Header Object, and the
// Data Object after it.
#include "tags/asf_facts.h"
#include "tests/tags/fuzz/stream_facts_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzStreamFacts(data, size, AsfStreamFacts);
}
