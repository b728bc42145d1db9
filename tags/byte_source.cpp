/*
 * Copies from the bytes held, whatever size is claimed, so reads reaching past them come back
 * short or empty.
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
