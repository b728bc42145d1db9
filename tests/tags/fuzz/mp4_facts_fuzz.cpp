// MP4: the boxes down to the first sound track's sample entry and its esds,
// alac, dfLa or dOps; mvhd, mdhd and iTunSMPB.
#include "tags/mp4_facts.h"
#include "tests/tags/fuzz/stream_facts_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzStreamFacts(data, size, Mp4StreamFacts);
}
