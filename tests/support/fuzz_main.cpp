/*
 * Passes each fuzzer input to FuzzOne through one long-lived FuzzInput, which views the bytes in
 * place and lends out reused buffers.
 */
#include "tests/support/fuzz_main.h"

#include <cstring>

FuzzFile FuzzInput::File() const {
  FuzzFile file{bytes_, static_cast<std::int64_t>(bytes_.size())};
  if (bytes_.size() >= sizeof file.claimed) {
    // Copied bytewise, as the tail may be unaligned; any value can result, even a negative one.
    std::memcpy(&file.claimed, bytes_.data() + bytes_.size() - sizeof file.claimed, sizeof file.claimed);
    file.bytes = bytes_.first(bytes_.size() - sizeof file.claimed);
  }
  return file;
}

const std::vector<Text>& FuzzInput::Parts(std::size_t count, char separator, char firstSeparator) {
  parts_.resize(count);
  std::string_view rest = text();
  for (std::size_t i = 0; i < count; ++i) {
    // The last part is cut too: "a:b:c" with count 2 gives "a" and "b", and "c" is dropped.
    const std::size_t end = rest.find(i == 0 ? firstSeparator : separator);
    parts_[i].assign(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return parts_;
}

std::vector<std::uint8_t>& FuzzInput::Bytes(std::size_t which) {
  if (which >= bytesBuffers_.size()) bytesBuffers_.resize(which + 1);
  // Clearing keeps the capacity, but a second call with the same number empties what the first one
  // built.
  bytesBuffers_[which].clear();
  return bytesBuffers_[which];
}

Text& FuzzInput::Chars(std::size_t which) {
  if (which >= charBuffers_.size()) charBuffers_.resize(which + 1);
  charBuffers_[which].clear();
  return charBuffers_[which];
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzInput input;
  input.Start(FuzzBytes(data, size));
  FuzzOne(input);
  return 0;
}
