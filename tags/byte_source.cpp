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
  for (std::size_t piece = 64 * 1024; bytes.size() - start < want; piece = piece <= want / 2 ? 2 * piece : want) {
    const std::size_t have = bytes.size();
    bytes.resize(have + std::min(piece, want - (have - start)));
    const std::size_t got = file.ReadAt(position + (have - start), std::span(bytes).subspan(have));
    const bool ended = have + got < bytes.size();
    bytes.resize(have + got);
    if (ended || (enough && enough(bytes))) return;
  }
}
