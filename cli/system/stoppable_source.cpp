/*
 * Forwards one read as consecutive smaller ones and returns the total placed.
 */
#include "cli/system/stoppable_source.h"

#include <algorithm>

std::size_t StoppableSource::ReadAt(std::uint64_t position, std::span<std::uint8_t> out) {
  std::size_t placed = 0;
  while (placed < out.size() && !stopping_()) {
    const std::size_t want = std::min(out.size() - placed, kPieceBytes);
    const std::size_t got = file_->ReadAt(position + placed, out.subspan(placed, want));
    placed += got;
    // The file ended or a read failed; a failure shows in ReadError.
    if (got < want) break;
  }
  return placed;
}
