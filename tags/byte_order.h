#pragma once
// Numbers as the formats store them: big-endian (ID3, MP4, FLAC) or
// little-endian (Ogg, APE, ASF, RIFF), of as many bytes as the span holds
// (at most 8). Callers pass exactly the bytes of the number, checked against
// what was really read.
#include <cstdint>
#include <span>

inline std::uint64_t BigEndian(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  for (std::uint8_t b : bytes) value = value << 8 | b;
  return value;
}

inline std::uint64_t LittleEndian(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  for (auto b = bytes.rbegin(); b != bytes.rend(); ++b) value = value << 8 | *b;
  return value;
}
