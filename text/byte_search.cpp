/*
 * Finds a byte pattern or checks for one at a known offset, keeping no state between calls.
 */
#include "text/byte_search.h"

#include <algorithm>

std::ptrdiff_t FindPattern(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> pattern) {
  // std::search would report an empty pattern at offset 0.
  if (pattern.empty()) return -1;
  auto found = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
  return found == bytes.end() ? -1 : found - bytes.begin();
}

bool BytesAt(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view expected) {
  // Testing at first keeps the unsigned subtraction from wrapping.
  return at <= bytes.size() && bytes.size() - at >= expected.size() &&
         std::equal(expected.begin(), expected.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}
