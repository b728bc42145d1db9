// MPEG audio: the first frames after an ID3v2 tag, Xing, Info, VBRI and
// LAME's header, the tags at the end.
#include "tags/mpeg_facts.h"
#include "tests/tags/fuzz/stream_facts_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzStreamFacts(data, size, MpegStreamFacts);
}
