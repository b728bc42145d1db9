// ASF: the File and Stream Properties Objects in the Header Object, and the
// Data Object after it.
#include "tags/asf_facts.h"
#include "tests/tags/fuzz/stream_facts_fuzz.h"

void FuzzOne(FuzzInput& input) { FuzzStreamFacts(input, AsfStreamFacts); }
