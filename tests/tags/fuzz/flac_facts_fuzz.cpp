// FLAC: the metadata blocks after an ID3v2 tag, STREAMINFO first.
#include "tags/flac_facts.h"
#include "tests/tags/fuzz/stream_facts_fuzz.h"

void FuzzOne(FuzzInput& input) { FuzzStreamFacts(input, FlacStreamFacts); }
