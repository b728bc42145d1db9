#pragma once
// Bytes in memory that show what a reader asks of a file, and that fail
// where a test says: the read of number failingRead (1 for the first) places
// half of what it would and fails as a disk does, "Input/output error". Only
// that read fails, so a reader that read on and took what came would still
// be caught.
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
    if (reads != failingRead) return MemoryByteSource::ReadAt(position, out);
    error_ = "Input/output error";
    return MemoryByteSource::ReadAt(position, out.first(out.size() / 2));
  }
  Text ReadError() const override { return error_; }

  int failingRead = 0;
  int reads = 0;
  // All the reads asked for together, and the most one asked for.
  std::uint64_t askedBytes = 0;
  std::size_t mostAsked = 0;

 private:
  Text error_;
};
