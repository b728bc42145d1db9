#pragma once
// What a tag parser reads from: a file on disk, or bytes in memory for the
// tests. The parsers ask for the few pieces they need (the head, the rest of
// a tag, the trailer) and check every answer against what they asked for.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "text/text.h"

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The size in bytes; -1 when it cannot be had (the file vanished).
  virtual std::int64_t Size() = 0;
  // Places up to out.size() bytes from position into out and gives how many
  // it placed: fewer at the end, 0 at or past the end or when reading fails.
  virtual std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) = 0;
  // Why a read failed, in the system's words ("Input/output error"), kept
  // from the first failed read on; empty while none has. A failed read
  // places no more than the end would: only this tells them apart.
  virtual Text ReadError() const = 0;
};

// Bytes in memory; the size may claim more than the bytes held (a stub of a
// large file), reads beyond the bytes held place nothing.
class MemoryByteSource : public ByteSource {
 public:
  explicit MemoryByteSource(std::span<const std::uint8_t> bytes) : bytes_(bytes), size_(bytes.size()) {}
  MemoryByteSource(std::span<const std::uint8_t> bytes, std::int64_t claimedSize)
      : bytes_(bytes), size_(claimedSize) {}

  std::int64_t Size() override { return size_; }
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override;
  // Bytes in memory are always there.
  Text ReadError() const override { return Text(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::int64_t size_;
};

// Whether the bytes read so far hold all that a reader needs of them: its
// walk over them ended within them, by its own lengths or at bytes that are
// no part of what it walks.
using HoldsEnough = std::function<bool(std::span<const std::uint8_t> bytes)>;

// Appends to bytes up to want bytes of the file from position on, read in
// growing pieces, each as large as the bytes read before it (64 KiB at
// least), so that a length a file claims costs no more memory than twice
// the bytes it really holds. Fewer where the bytes end or
// a read fails, and where enough (if given) says that bytes, all of them,
// hold enough.
void ReadInPieces(ByteSource& file, std::uint64_t position, std::size_t want, std::vector<std::uint8_t>& bytes,
                  const HoldsEnough& enough = {});
