/*
 * Copies from memory, and reads any source in growing pieces until enough is had or a read comes
 * back short.
 */
#include "tags/byte_source.h"

#include <algorithm>

std::size_t MemoryByteSource::ReadAt(std::uint64_t position, std::span<std::uint8_t> out) {
  if (position >= bytes_.size()) return 0;
  auto from = bytes_.subspan(static_cast<std::size_t>(position));
  std::size_t n = std::min(from.size(), out.size());
  std::copy_n(from.begin(), n, out.begin());
  return n;
}

void ReadInPieces(ByteSource& file, std::uint64_t position, std::size_t want, std::vector<std::uint8_t>& bytes,
                  const HoldsEnough& enough) {
  const std::size_t start = bytes.size();
  while (bytes.size() - start < want) {
    const std::size_t have = bytes.size(), read = have - start;
    // The pieces run 64, 64, 128, 256 KiB and so on, the last cut to what is still wanted.
    bytes.resize(have + std::min(std::max<std::size_t>(read, 64 * 1024), want - read));
    const std::size_t got = file.ReadAt(position + (have - start), std::span(bytes).subspan(have));
    const bool ended = have + got < bytes.size();
    // Drops the room the read did not fill, before enough sees the bytes.
    bytes.resize(have + got);
    if (ended || (enough && enough(bytes))) return;
  }
}
