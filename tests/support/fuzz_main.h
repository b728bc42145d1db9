#pragma once
// The one main of every fuzz program (fuzz_main.cpp, which lirenno_fuzzer
// links in): a program defines FuzzOne, which is called with each input.
// The forms a harness makes of its input (its parts, the input inside a
// made-up header) are built in buffers that the main keeps from input to
// input, so that once they have grown an input costs no allocation of the
// harness's own.
#include <cstdint>
#include <deque>
#include <span>
#include <string_view>
#include <vector>

#include "text/text.h"

using FuzzBytes = std::span<const std::uint8_t>;

// The input as a file: its bytes, and the size that the file claims, from
// its last 8 bytes when there are that many (a stub of a file of any size,
// as a reader sees a real one).
struct FuzzFile {
  FuzzBytes bytes;
  std::int64_t claimed;
};

class FuzzInput {
 public:
  FuzzBytes bytes() const { return bytes_; }
  std::string_view text() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }
  FuzzFile File() const;

  // The first count parts of the input, cut at separator; the first part
  // ends at firstSeparator instead. Parts the input lacks are empty.
  const std::vector<Text>& Parts(std::size_t count, char separator, char firstSeparator);
  const std::vector<Text>& Parts(std::size_t count, char separator) { return Parts(count, separator, separator); }

  // Buffer number which, empty, with the room it had for the last input.
  std::vector<std::uint8_t>& Bytes(std::size_t which);
  Text& Chars(std::size_t which);

  void Start(FuzzBytes bytes) { bytes_ = bytes; }

 private:
  FuzzBytes bytes_;
  std::vector<Text> parts_;
  // Deques, so that a buffer stays where it is as more are added.
  std::deque<std::vector<std::uint8_t>> bytesBuffers_;
  std::deque<Text> charBuffers_;
};

// A property of the program under test that an input broke: the fuzzer
// keeps the input.
inline void FuzzCheck(bool holds) {
  if (!holds) __builtin_trap();
}

void FuzzOne(FuzzInput& input);
