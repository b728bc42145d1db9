#pragma once
// The one byte search of the program: the tag parsers and ProSpeed.dll agree
// on every answer, the empty pattern included.
#include <cstddef>
#include <cstdint>
#include <span>

// Offset of the first occurrence of pattern in bytes; -1 when it does not
// occur or the pattern is empty (an empty pattern is found nowhere).
std::ptrdiff_t FindPattern(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> pattern);
