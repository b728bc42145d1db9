// Whole reads that fail midway, and reads a stop cuts short.
#include <gtest/gtest.h>

#include "cli/system/read_all.h"
#include "cli/system/stoppable_source.h"

namespace {

TEST(CliReadAll, AFailureMidwayFailsTheWholeRead) {
  const Text bytes(200000, 'x');
  for (const std::size_t failAt : {std::size_t{0}, std::size_t{65536}, std::size_t{150000}, bytes.size() + 1}) {
    std::size_t at = 0;
    const Result<Text> read = ReadAll([&](std::span<char> piece) -> Result<std::size_t> {
      if (at >= failAt) return Failure{"Input/output error"};
      const std::size_t n = std::min({piece.size(), bytes.size() - at, std::size_t{40000}});
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, piece.begin());
      at += n;
      return n;
    });
    if (failAt > bytes.size()) {
      ASSERT_TRUE(read);
      EXPECT_EQ(*read, bytes);
    } else {
      EXPECT_FALSE(read) << failAt;
      EXPECT_EQ(read.reason(), "Input/output error");
    }
  }
}

// A file that delivers its bytes slowly, a piece per call, and counts them.
class SlowFile : public ByteSource {
 public:
  explicit SlowFile(std::int64_t size) : size_(size) {}
  std::int64_t Size() override { return size_; }
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    ++calls;
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), size_ - position));
    std::fill_n(out.begin(), n, 0);
    delivered += n;
    return n;
  }
  Text ReadError() const override { return Text(); }
  int calls = 0;
  std::uint64_t delivered = 0;

 private:
  std::int64_t size_;
};

TEST(CliStoppableSource, AStopLandsInsideALongRead) {
  auto file = std::make_unique<SlowFile>(std::int64_t{64} << 20);
  SlowFile& slow = *file;
  // The stop arrives while the third piece is read.
  StoppableSource source(std::move(file), [&] { return slow.calls >= 3; });
  std::vector<std::uint8_t> buffer(std::size_t{64} << 20);
  const std::size_t got = source.ReadAt(0, buffer);
  EXPECT_EQ(got, 3 * StoppableSource::kPieceBytes);
  EXPECT_EQ(slow.delivered, got);
  EXPECT_LT(got, buffer.size());
  // Without a stop the whole read is done, to the file's end.
  StoppableSource whole(std::make_unique<SlowFile>(5'000'000), [] { return false; });
  EXPECT_EQ(whole.ReadAt(0, buffer), 5'000'000u);
}

}  // namespace
