/*
 * Counts and replaces byte sequences from left to right, stepping over each match as a whole.
 */
#include "libs/prospeed/core/byte_patterns.h"

#include <algorithm>
#include <cstring>

std::ptrdiff_t CountPattern(Bytes bytes, Bytes pattern) {
  std::ptrdiff_t count = 0;
  std::ptrdiff_t at;
  while ((at = FindPattern(bytes, pattern)) >= 0) {
    ++count;
    // Goes on behind the whole match, so "aa" in "aaaa" counts 2, not 3.
    bytes = bytes.subspan(static_cast<std::size_t>(at) + pattern.size());
  }
  return count;
}

std::size_t ReplacePattern(Bytes source, Bytes search, Bytes replacement, std::uint8_t* target) {
  std::uint8_t* out = target;
  std::size_t at = 0;
  while (at < source.size()) {
    // The length test must come before the compare, which would otherwise read past the end of
    // source.
    if (!search.empty() && source.size() - at >= search.size() &&
        std::memcmp(source.data() + at, search.data(), search.size()) == 0) {
      out = std::copy(replacement.begin(), replacement.end(), out);
      at += search.size();
    } else {
      *out++ = source[at++];
    }
  }
  return static_cast<std::size_t>(out - target);
}
