#pragma once
// The lines of a file of lirenno-cli's own read a block at a time: once in
// order, and again each at its place, as undo comes to it. Never is more
// held than a block and the line that spans its end.
#include <cstdint>
#include <functional>
#include <string_view>

#include "cli/system/system.h"

inline constexpr std::size_t kLineBlock = 1 << 16;

// Called with each line (without its line end), its offset in the file, and
// whether a line end follows it: only the last line may lack one.
using EachLine = std::function<Result<>(std::string_view line, std::uint64_t offset, bool ended)>;

// Every line from offset from on, however many blocks it spans. Fails with
// the first read, or call of each, that fails.
Result<> ForEachLineIn(PieceReader& file, std::uint64_t from, const EachLine& each, std::size_t block = kLineBlock);

// Lines read again at their place. A block is read around a line not held:
// ending with it going backwards, beginning with it going forwards, so that
// going through the lines either way reads each block once.
class LinesAgain {
 public:
  explicit LinesAgain(PieceReader& file, std::size_t block = kLineBlock) : file_(file), block_(block) {}

  // The length bytes at offset, held until the next call; fails when the
  // file cannot be read or no longer holds them.
  Result<std::string_view> Line(std::uint64_t offset, std::size_t length);

 private:
  PieceReader& file_;
  std::size_t block_;
  Text held_;
  std::uint64_t heldAt_ = 0;
};
