/*
 * Matches a refusal or settled mark to its rename through a hash table whose chains run through
 * links_ by rename number. Add puts a rename at the head of its chain; Answer walks the chain, has
 * ofThePair confirm a matching key and unlinks the rename. Links are never erased, so a position
 * in links_ stays the rename's number.
 */
#include "cli/journal/open_renames.h"

#include "cli/journal/record_lines.h"

std::uint32_t KeyOfPair(const Text& from, const Text& to) { return Crc32(from) * 0x9E3779B1u ^ Crc32(to); }

OpenRenames::OpenRenames(PairKey key) : key_(key), heads_(1024, kEnd) {}

void OpenRenames::Add(const Text& from, const Text& to) {
  // About one open rename a bucket.
  if (open_ == heads_.size()) Rebucket(2 * heads_.size());
  const std::uint32_t key = key_(from, to);
  // Taken after any Rebucket, which replaces the heads this refers into.
  std::uint32_t& head = Head(key);
  links_.push_back({key, head});
  head = static_cast<std::uint32_t>(links_.size() - 1);
  ++open_;
}

Result<std::optional<std::size_t>> OpenRenames::Answer(const Text& from, const Text& to, const OfThePair& ofThePair) {
  const std::uint32_t key = key_(from, to);
  for (std::uint32_t* at = &Head(key); *at != kEnd; at = &links_[*at].next) {
    Link& link = links_[*at];
    if (link.key != key) continue;
    const Result<bool> same = ofThePair(*at);
    if (!same) return Failure{same.reason()};
    if (!*same) continue;
    const std::size_t answered = *at;
    *at = link.next;
    // Rebucket walks links_, not the chains, and skips answered renames by this mark.
    link.next = kAnswered;
    --open_;
    return std::optional(answered);
  }
  return std::optional<std::size_t>();
}

void OpenRenames::Rebucket(std::size_t buckets) {
  heads_.assign(buckets, kEnd);
  // The earliest first, so that each chain gets the latest first again.
  for (std::size_t rename = 0; rename < links_.size(); ++rename) {
    Link& link = links_[rename];
    if (link.next == kAnswered) continue;
    std::uint32_t& head = Head(link.key);
    link.next = head;
    head = static_cast<std::uint32_t>(rename);
  }
}
