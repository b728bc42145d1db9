// Ogg: the identification headers of the first audio stream, its header
// pages and its last page.
#include "tags/ogg_facts.h"
#include "tests/tags/fuzz/stream_facts_fuzz.h"

void FuzzOne(FuzzInput& input) { FuzzStreamFacts(input, OggStreamFacts); }
