#pragma once
// The body of each stream-fact fuzzer: the input as a whole file whose last
// 8 bytes, when there are that many, give the size that it claims (a stub
// of a file of any size), read by the family's parser as it is and as the
// stub, and finished as ReadStreamFacts finishes them.
#include "tags/stream_facts.h"
#include "tests/support/fuzz_main.h"

template <typename Parser>
void FuzzStreamFacts(FuzzInput& input, Parser parse) {
  const auto [file, claimed] = input.File();
  MemoryByteSource exact(file);
  (void)FinishedFacts(parse(exact));
  MemoryByteSource stub(file, claimed);
  (void)FinishedFacts(parse(stub));
}
