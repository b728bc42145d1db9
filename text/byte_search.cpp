/*
 * Searches front to back with std::search, which alone would match an empty pattern at the start.
 */
#include "text/byte_search.h"

#include <algorithm>

std::ptrdiff_t FindPattern(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> pattern) {
  if (pattern.empty()) return -1;
  auto found = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
  return found == bytes.end() ? -1 : found - bytes.begin();
}
