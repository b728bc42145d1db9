#pragma once
// A file on disk as the tag parsers read it in the rename run: through
// ProSpeed.dll. Its failures are values: a call that fails (the library
// cannot be loaded, a function is missing) gives no bytes and is kept for
// the run, which raises it on the program thread when the entry is done.
#include <cstdint>
#include <optional>
#include <span>

#include "runtime/library_call.h"
#include "tags/byte_source.h"
#include "text/text.h"

class ProSpeedLibrary {
 public:
  // call: CallLibraryHere when the window thread reads, as the run does;
  // CallLibraryOnWindowThread from the program thread.
  explicit ProSpeedLibrary(LibraryCaller call) : call_(call) {}

  // The function's result; -1 when this or an earlier call failed. Silenced
  // (error mode -1), a failure is recorded as its run-time error at once and
  // not kept, so the run goes on as before.
  std::int32_t Call(const Text& function, std::span<const std::int32_t> arguments);
  const std::optional<LibraryCallResult>& failure() const { return failure_; }

 private:
  LibraryCaller call_;
  std::optional<LibraryCallResult> failure_;
};

class ProSpeedSource : public ByteSource {
 public:
  ProSpeedSource(const Text& path, ProSpeedLibrary& library) : path_(path), library_(library) {}

  // Asked once, silently: a file that vanished shows no box.
  std::int64_t Size() override;
  // The library places the bytes straight into out. Its positions are 32-bit
  // integers, so a piece that ends beyond them (in a file of 2 GiB or more)
  // is read here with a 64-bit position instead.
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override;
  // Always empty: a failed call of the library is kept by it and ends the
  // run, and a read that places nothing is the end of the file, as the
  // window program has always taken it.
  Text ReadError() const override { return Text(); }

 private:
  Text path_;
  ProSpeedLibrary& library_;
  std::optional<std::int64_t> size_;
};

// The byte search of ProSpeed.dll, for the MP3 reader.
std::int32_t FindBytesIn(ProSpeedLibrary& library, std::span<const std::uint8_t> window,
                         std::span<const std::uint8_t> pattern);
