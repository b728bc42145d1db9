#pragma once
// Memory areas: zero-filled byte blocks, each owned by one program variable;
// their addresses go to outside library functions and to BytesAt and CStringAt.
#include <cstdint>
#include <memory>

struct MemoryArea {
  std::unique_ptr<std::uint8_t[]> block;  // none until allocated
  std::int32_t size = 0;                  // bytes in block
};

// Releases the block held before, then allocates size bytes (size >= 0), all zero.
void AllocArea(MemoryArea& area, std::int32_t size);
// Releases the block; the area's address becomes 0.
void FreeArea(MemoryArea& area);
// The block's first byte; nullptr when the area holds none.
std::uint8_t* AreaAddress(const MemoryArea& area);
