#pragma once
// The renames of a journal still open as it is read: a refusal or a settled
// mark answers the latest open rename of its pair of names. Only a key of
// each pair is held, not its names; a rename of the mark's key has its
// names read again before it is answered, so that pairs of one key, however
// a journal written by hand makes them, never answer each other's renames.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "text/result.h"

using PairKey = std::uint32_t (*)(const Text& from, const Text& to);
std::uint32_t KeyOfPair(const Text& from, const Text& to);

class OpenRenames {
 public:
  // Renames are numbered from 0 in the order added; fewer than this many.
  static constexpr std::size_t kMostRenames = 0xFFFFFFFE;

  explicit OpenRenames(PairKey key = KeyOfPair);

  // The next rename of the journal, open.
  void Add(const Text& from, const Text& to);

  // Whether the rename of that number is of the mark's pair, its names read
  // again.
  using OfThePair = std::function<Result<bool>(std::size_t rename)>;
  // The latest open rename of the pair, now answered; none when no open
  // rename is of that pair. Fails as ofThePair fails.
  Result<std::optional<std::size_t>> Answer(const Text& from, const Text& to, const OfThePair& ofThePair);

  std::size_t Open() const { return open_; }

 private:
  static constexpr std::uint32_t kEnd = 0xFFFFFFFF;       // of a chain
  static constexpr std::uint32_t kAnswered = 0xFFFFFFFE;  // in no chain
  // Each rename in the chain of its bucket of keys, open ones only, the
  // latest first.
  struct Link {
    std::uint32_t key;
    std::uint32_t next;
  };

  std::uint32_t& Head(std::uint32_t key) { return heads_[key & (heads_.size() - 1)]; }
  void Rebucket(std::size_t buckets);

  PairKey key_;
  std::deque<Link> links_;            // by rename
  std::vector<std::uint32_t> heads_;  // by bucket, a power of two of them
  std::size_t open_ = 0;
};
