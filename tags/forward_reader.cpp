#include "tags/forward_reader.h"

#include <algorithm>

namespace {

constexpr std::size_t kWindowBytes = 64 * 1024;

}  // namespace

ForwardReader::ForwardReader(ByteSource& file, std::size_t headBytes) : file_(file), window_(headBytes) {
  window_.resize(file_.ReadAt(0, window_));
  endsInWindow_ = window_.size() < headBytes;
}

std::span<const std::uint8_t> ForwardReader::At(std::uint64_t position, std::size_t n, const HoldsEnough& enough) {
  const std::uint64_t end = start_ + window_.size();
  if (position >= start_ && position <= end) {
    auto offset = static_cast<std::size_t>(position - start_);
    const auto held =
        std::span<const std::uint8_t>(window_).subspan(offset, std::min<std::size_t>(n, window_.size() - offset));
    if (n <= end - position || endsInWindow_ || (enough && enough(held))) return held;
  }
  if (endsInWindow_ && position > end) return {};
  // A length read from the file may claim far more than the file holds.
  if (!size_) size_ = file_.Size();
  std::size_t asked = std::max(n, kWindowBytes);
  if (*size_ >= 0) {
    auto rest = static_cast<std::uint64_t>(*size_) - std::min(position, static_cast<std::uint64_t>(*size_));
    asked = static_cast<std::size_t>(std::min<std::uint64_t>(asked, rest));
  }
  window_.clear();
  bool heldEnough = false;
  ReadInPieces(file_, position, asked, window_, [&](std::span<const std::uint8_t> bytes) {
    heldEnough = enough && enough(bytes.first(std::min(n, bytes.size())));
    return heldEnough;
  });
  start_ = position;
  // Fewer bytes than asked: the file ends with the window, unless they held
  // enough before it did.
  endsInWindow_ = window_.size() < std::max(n, kWindowBytes) && !heldEnough;
  return std::span<const std::uint8_t>(window_).first(std::min(n, window_.size()));
}
