#pragma once
// Reads a file front to back in windows, so that a walk over many small
// pieces (Ogg pages, FLAC blocks) costs few reads of the file. The first
// window is the file's head: a walk that ends within it reads nothing more.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tags/byte_source.h"

class ForwardReader {
 public:
  ForwardReader(ByteSource& file, std::size_t headBytes);

  // Up to n bytes at position, fewer where the file ends; valid until the
  // next call. What is not in the window is read in pieces (ReadInPieces),
  // also fewer where enough says the bytes from position hold enough.
  std::span<const std::uint8_t> At(std::uint64_t position, std::size_t n, const HoldsEnough& enough = {});

 private:
  ByteSource& file_;
  std::vector<std::uint8_t> window_;
  std::uint64_t start_ = 0;
  // The last read placed fewer bytes than asked: the file ends with the window.
  bool endsInWindow_ = false;
  // Asked for only when the head is not enough.
  std::optional<std::int64_t> size_;
};
