// The input is a whole WAV or AIFF file whose last 8 bytes, when there are
// that many, give the size that the file claims (a stub of a file of any
// size), read by both readers: the chunk walk, the INFO list, NAME and AUTH,
// and the ID3v2 tag of an ID3 chunk.

#include "tags/riff_tags.h"
#include "tests/tags/fuzz/fuzz_file.h"
#include "tests/tags/read_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [file, claimed] = FuzzFileOf(data, size);
  for (TextEncoding encoding : {TextEncoding::cp1252, TextEncoding::utf8}) {
    MemoryByteSource exact(file);
    Finished(WavTagsFromSource(exact, encoding), encoding);
    Finished(AiffTagsFromSource(exact, encoding), encoding);
    MemoryByteSource stub(file, claimed);
    Finished(WavTagsFromSource(stub, encoding), encoding);
    Finished(AiffTagsFromSource(stub, encoding), encoding);
  }
  return 0;
}
