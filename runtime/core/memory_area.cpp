/*
 * An area owns one block at a time, so allocating again or freeing invalidates addresses handed
 * out before.
 */
#include "runtime/core/memory_area.h"

void AllocArea(MemoryArea& area, std::int32_t size) {
  FreeArea(area);
  area.block = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size));
  area.size = size;
}

void FreeArea(MemoryArea& area) {
  area.block.reset();
  area.size = 0;
}

std::uint8_t* AreaAddress(const MemoryArea& area) { return area.block.get(); }
