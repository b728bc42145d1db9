#pragma once
// The one byte search of the program: the tag parsers and ProSpeed.dll agree
// on every answer, the empty pattern included.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Offset of the first occurrence of pattern in bytes; -1 when it does not
// occur or the pattern is empty (an empty pattern is found nowhere).
std::ptrdiff_t FindPattern(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> pattern);

// Whether bytes hold expected (its characters as bytes) at offset at.
bool BytesAt(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view expected);
