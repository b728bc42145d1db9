// WavPack, Musepack SV7 and SV8, Monkey's Audio: their headers, and the tags
// at the end.
#include "tags/ape_facts.h"
#include "tests/tags/fuzz/stream_facts_fuzz.h"

void FuzzOne(FuzzInput& input) { FuzzStreamFacts(input, ApeFileStreamFacts); }
