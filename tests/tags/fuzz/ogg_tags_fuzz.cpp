// The input is a whole Ogg or FLAC file whose last 8 bytes, when there are
// that many, give the size that the file claims (a stub of a file of any
// size): the pages or blocks are read through a byte source. Then once more
// as a bare comment packet, so that the comment list is reached without the
// walk around it.

#include "tags/flac_comments.h"
#include "tags/vorbis_comments.h"
#include "tests/tags/fuzz/fuzz_file.h"
#include "tests/tags/read_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [file, claimed] = FuzzFileOf(data, size);
  MemoryByteSource exact(file);
  Finished(OggTagsFromSource(exact, TextEncoding::cp1252), TextEncoding::cp1252);
  MemoryByteSource stub(file, claimed);
  Finished(OggTagsFromSource(stub, TextEncoding::utf8), TextEncoding::utf8);
  MemoryByteSource flac(file, claimed);
  Finished(FlacTagsFromSource(flac, TextEncoding::cp1252), TextEncoding::cp1252);
  FirstValues(OggCommentPacketValues(file, TextEncoding::cp1252));
  return 0;
}
