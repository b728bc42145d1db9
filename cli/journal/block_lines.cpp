/*
 * Reads a file in blocks and hands out its lines, either all in order or one at a given place.
 * ForEachLineIn carries the unfinished end of a block over to the next, and LinesAgain keeps its
 * last block for nearby requests.
 */
#include "cli/journal/block_lines.h"

#include <algorithm>
#include <span>

Result<> ForEachLineIn(PieceReader& file, std::uint64_t from, const EachLine& each, std::size_t block) {
  Text held;  // from offset from on: the start of a line that a later block ends
  for (;;) {
    const std::size_t had = held.size();
    held.resize(had + block);
    const Result<std::size_t> got = file.ReadAt(from + had, std::span<char>(held).subspan(had));
    if (!got) return Failure{got.reason()};
    held.resize(had + *got);
    const std::string_view bytes = held;
    std::size_t start = 0;
    // The search starts at had: the carried bytes were searched in the round before and hold no
    // line end.
    for (std::size_t end = bytes.find('\n', had); end != std::string_view::npos; end = bytes.find('\n', start)) {
      if (Result<> done = each(bytes.substr(start, end - start), from + start, true); !done) return done;
      start = end + 1;
    }
    // A read short of its block has reached the file's end.
    if (*got < block) return start < bytes.size() ? each(bytes.substr(start), from + start, false) : Result<>(Done{});
    held.erase(0, start);
    from += start;
  }
}

Result<std::string_view> LinesAgain::Line(std::uint64_t offset, std::size_t length) {
  const bool held =
      offset >= heldAt_ && offset - heldAt_ <= held_.size() && held_.size() - (offset - heldAt_) >= length;
  if (!held) {
    const std::size_t size = std::max(block_, length);
    const std::uint64_t end = offset + length;
    // With a size of 100, a 40-byte line at 960 and heldAt_ at 1000, end is 1000 and reading
    // starts at 900. The min keeps a start near the file's beginning from going below 0.
    const std::uint64_t from = offset >= heldAt_ ? offset : end - std::min<std::uint64_t>(end, size);
    held_.resize(size);
    const Result<std::size_t> got = file_.ReadAt(from, held_);
    held_.resize(got ? *got : 0);
    heldAt_ = from;
    if (!got) return Failure{got.reason()};
    if (held_.size() < end - from) return Failure{"the file is shorter than when it was read"};
  }
  return std::string_view(held_).substr(static_cast<std::size_t>(offset - heldAt_), length);
}
