// The input is a whole Ogg or FLAC file, read as the readers read it: the
// pages or blocks through a byte source. Then once more as a bare comment
// packet, so that the comment list is reached without the walk around it.
#include "tags/flac_comments.h"
#include "tags/vorbis_comments.h"
#include "tests/tags/read_fields.h"
#include "text/numbers.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetDecimalPlaces(0);  // as in the rename run
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> file(data, size);
  MemoryByteSource ogg(file);
  Finished(OggTagsFromSource(ogg, TextEncoding::cp1252), TextEncoding::cp1252);
  MemoryByteSource flac(file);
  Finished(FlacTagsFromSource(flac, TextEncoding::cp1252), TextEncoding::cp1252);
  FirstValues(OggCommentPacketValues(file, TextEncoding::cp1252));
  return 0;
}
