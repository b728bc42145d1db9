#pragma once
// A text read as lirenno-cli reads a file of its own, a piece at a time.
#include <algorithm>

#include "cli/system/system.h"

// The text as it is at each read, as a file is that grows while it is read.
class TextPieces : public PieceReader {
 public:
  explicit TextPieces(const Text& text) : text_(text) {}
  Result<std::size_t> ReadAt(std::uint64_t offset, std::span<char> piece) override {
    if (offset >= text_.size()) return std::size_t{0};
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), text_.size() - offset));
    std::copy_n(text_.begin() + static_cast<std::ptrdiff_t>(offset), n, piece.begin());
    return n;
  }

 private:
  const Text& text_;
};
