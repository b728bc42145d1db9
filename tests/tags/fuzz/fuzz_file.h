#pragma once
// A tag fuzzer's input as a file: its bytes, and the size that the file
// claims, from its last 8 bytes when there are that many (a stub of a file
// of any size, as a reader sees a real one).
#include <cstdint>
#include <cstring>
#include <span>

struct FuzzFile {
  std::span<const std::uint8_t> bytes;
  std::int64_t claimed;
};

inline FuzzFile FuzzFileOf(const std::uint8_t* data, std::size_t size) {
  FuzzFile file{std::span<const std::uint8_t>(data, size), static_cast<std::int64_t>(size)};
  if (size >= sizeof file.claimed) {
    std::memcpy(&file.claimed, data + size - sizeof file.claimed, sizeof file.claimed);
    file.bytes = file.bytes.first(size - sizeof file.claimed);
  }
  return file;
}
