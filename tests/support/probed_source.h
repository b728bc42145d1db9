#pragma once
// Bytes in memory that show what a reader asks of a file, and that fail
// where a test says: the read of number failingRead (1 for the first) places
// half of what it would and fails as a disk does, "Input/output error". Only
// that read fails, so a reader that read on and took what came would still
// be caught. A size claimed beyond the bytes is a file cut short, or with
// holes a sparse file: zeros up to that size.
#include <algorithm>
#include <cstdint>
#include <span>

#include "tags/byte_source.h"

class ProbedSource : public MemoryByteSource {
 public:
  using MemoryByteSource::MemoryByteSource;

  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    ++reads;
    askedBytes += out.size();
    mostAsked = std::max(mostAsked, out.size());
    if (reads == failingRead) {
      error_ = "Input/output error";
      return MemoryByteSource::ReadAt(position, out.first(out.size() / 2));
    }
    const std::size_t placed = MemoryByteSource::ReadAt(position, out);
    if (!holes || position + placed >= static_cast<std::uint64_t>(Size())) return placed;
    const auto zeros = static_cast<std::size_t>(
        std::min<std::uint64_t>(out.size() - placed, static_cast<std::uint64_t>(Size()) - position - placed));
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(placed), zeros, 0);
    return placed + zeros;
  }
  Text ReadError() const override { return error_; }

  int failingRead = 0;
  bool holes = false;
  int reads = 0;
  // All the reads asked for together, and the most one asked for.
  std::uint64_t askedBytes = 0;
  std::size_t mostAsked = 0;

 private:
  Text error_;
};
