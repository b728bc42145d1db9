// WAV and AIFF: the chunks up to fmt, ds64 and data, or COMM and SSND.
#include "tags/riff_facts.h"
#include "tests/tags/fuzz/stream_facts_fuzz.h"

void FuzzOne(FuzzInput& input) {
  FuzzStreamFacts(input, WavStreamFacts);
  FuzzStreamFacts(input, AiffStreamFacts);
}
