// The input is a whole MP3 file whose last 8 bytes, when there are that
// many, give the size that the file claims (a stub of a file of any size):
// the reader reads its head, the rest of its tag and its trailer through a
// byte source. Then the head-only path, once with an outside search that
// answers any offset, as a library might.
#include <cstring>

#include "tags/id3_tags.h"
#include "tags/mp3_tags.h"
#include "tests/tags/fuzz/fuzz_file.h"
#include "tests/tags/read_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [file, claimed] = FuzzFileOf(data, size);
  MemoryByteSource exact(file);
  Finished(Mp3TagsFromSource(exact, TextEncoding::cp1252), TextEncoding::cp1252);
  MemoryByteSource stub(file, claimed);
  Finished(Mp3TagsFromSource(stub, TextEncoding::cp1252), TextEncoding::cp1252);

  Finished(Mp3TagsFromBytes(file, file, TextEncoding::cp1252), TextEncoding::cp1252);
  std::int32_t offset = -1;
  if (size >= sizeof offset) std::memcpy(&offset, data + size - sizeof offset, sizeof offset);
  ByteSearch anyOffset = [offset](std::span<const std::uint8_t>, std::span<const std::uint8_t>) { return offset; };
  Finished(Mp3TagsFromBytes(file, file, TextEncoding::cp1252, anyOffset), TextEncoding::cp1252);
  Finished(Mp3TagsFromSource(stub, TextEncoding::cp1252, anyOffset), TextEncoding::cp1252);
  return 0;
}
