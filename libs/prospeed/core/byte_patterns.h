#pragma once
// Byte searches and the search-and-replace copy behind ProSpeed.dll, over
// spans so that they run anywhere. Matches are taken left to right without
// overlap, as a replacement pass consumes them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "text/byte_search.h"

using Bytes = std::span<const std::uint8_t>;

// Occurrences of pattern in bytes; 0 for an empty pattern.
std::ptrdiff_t CountPattern(Bytes bytes, Bytes pattern);

// Writes source with every occurrence of search replaced into target, which
// must hold the result; returns the bytes written. An empty search copies
// source unchanged.
std::size_t ReplacePattern(Bytes source, Bytes search, Bytes replacement, std::uint8_t* target);
