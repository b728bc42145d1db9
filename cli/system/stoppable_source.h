#pragma once
// A file read in pieces, with a look for a stop request before each: a long
// read (a slow network file, a tag that claims gigabytes) ends soon after
// Ctrl+C instead of when its bytes are in. What was read by then is all the
// reader gets; the run drops what it decided from it.
#include <functional>
#include <memory>

#include "tags/byte_source.h"

class StoppableSource : public ByteSource {
 public:
  static constexpr std::size_t kPieceBytes = 1 << 20;

  StoppableSource(std::unique_ptr<ByteSource> file, std::function<bool()> stopping)
      : file_(std::move(file)), stopping_(std::move(stopping)) {}

  std::int64_t Size() override { return file_->Size(); }
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override;
  // A stop is no failure: the run drops what was read.
  Text ReadError() const override { return file_->ReadError(); }

 private:
  std::unique_ptr<ByteSource> file_;
  std::function<bool()> stopping_;
};
