// WAV and AIFF: the chunks up to fmt, ds64 and data, or COMM and SSND.
#include "tags/riff_facts.h"
#include "tests/tags/fuzz/stream_facts_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzStreamFacts(data, size, WavStreamFacts);
  FuzzStreamFacts(data, size, AiffStreamFacts);
  return 0;
}
