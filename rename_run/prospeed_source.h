#pragma once
// A file on disk as the tag parsers read it in the rename run: through
// ProSpeed.dll, whose calls run on the window thread while the caller waits
// (CallLibrary), or right there when the window thread reads
// (CallLibraryInRequest).
#include <cstdint>
#include <optional>
#include <span>

#include "runtime/library_call.h"
#include "text/text.h"
#include "tags/byte_source.h"

class ProSpeedSource : public ByteSource {
 public:
  explicit ProSpeedSource(const Text& path, LibraryCaller call = CallLibrary) : path_(path), call_(call) {}

  // Asked once, silently: a file that vanished shows no box.
  std::int64_t Size() override;
  // The library places the bytes straight into out. Its positions are 32-bit
  // integers, so a piece that ends beyond them (in a file of 2 GiB or more)
  // is read here with a 64-bit position instead.
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override;

 private:
  Text path_;
  LibraryCaller call_;
  std::optional<std::int64_t> size_;
};

// The byte search of ProSpeed.dll, for Mp3TagsFromSource, through CallLibrary
// and through CallLibraryInRequest.
std::int32_t FindBytesInLibrary(std::span<const std::uint8_t> window, std::span<const std::uint8_t> pattern);
std::int32_t FindBytesInLibraryInRequest(std::span<const std::uint8_t> window, std::span<const std::uint8_t> pattern);
