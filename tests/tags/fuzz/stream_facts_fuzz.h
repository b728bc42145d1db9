#pragma once
// The body of each stream-fact fuzzer: the input as a whole file whose last
// 8 bytes, when there are that many, give the size that it claims (a stub
// of a file of any size), read by the family's parser as it is and as the
// stub, and finished as ReadStreamFacts finishes them.
#include <cstdint>

#include "tags/stream_facts.h"
#include "tests/tags/fuzz/fuzz_file.h"

template <typename Parser>
int FuzzStreamFacts(const std::uint8_t* data, std::size_t size, Parser parse) {
  const auto [file, claimed] = FuzzFileOf(data, size);
  MemoryByteSource exact(file);
  (void)FinishedFacts(parse(exact));
  MemoryByteSource stub(file, claimed);
  (void)FinishedFacts(parse(stub));
  return 0;
}
