/*
 * Answers whether a name is taken by searching sorted hashes. Add stores an exact and a
 * case-folded hash for each name under its folder's number, Seal sorts them and creates the flags,
 * and only then may Taken and Changed be called. Add must not follow Seal, since new hashes would
 * be unsorted and new folders without a flag.
 */
#include "cli/run/listed_names.h"

#include <algorithm>

#include "text/case_folding.h"
#include "text/path_parts.h"

namespace {

// FNV-1a over the folder's number and the name: the same on every build,
// 64 bits also where size_t has 32.
std::uint64_t HashOf(std::uint32_t folder, std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  for (int shift = 0; shift < 32; shift += 8) add(static_cast<unsigned char>(folder >> shift));
  for (const char c : name) add(static_cast<unsigned char>(c));
  return hash;
}

}  // namespace

void ListedNames::Add(const Text& folder, const FolderListing& listing) {
  const std::lock_guard<std::mutex> guard(adding_);
  // Numbers run from 0 in order of arrival and later index changed_; a folder listed twice keeps
  // its first listing.
  const auto [at, added] = folders_.try_emplace(folder, static_cast<std::uint32_t>(folders_.size()));
  if (!added) return;
  for (const std::vector<Text>* names : {&listing.files, &listing.folders, &listing.links, &listing.others})
    for (const Text& name : *names) {
      exact_.push_back(HashOf(at->second, name));
      folded_.push_back(HashOf(at->second, SimpleFoldedCase(name)));
    }
}

void ListedNames::Seal() {
  std::ranges::sort(exact_);
  std::ranges::sort(folded_);
  changed_ = std::make_unique<std::atomic<bool>[]>(folders_.size());
}

std::optional<std::uint32_t> ListedNames::FolderIndex(const Text& path) const {
  const auto folder = folders_.find(FolderOfPath(path, separator_));
  if (folder == folders_.end()) return std::nullopt;
  return folder->second;
}

std::optional<bool> ListedNames::Taken(const Text& path) const {
  const std::optional<std::uint32_t> folder = FolderIndex(path);
  if (!folder || changed_[*folder].load(std::memory_order_relaxed)) return std::nullopt;
  const Text name = NameOfPath(path, separator_);
  if (std::ranges::binary_search(exact_, HashOf(*folder, name))) return true;
  // With "Song.mp3" listed, "Song.mp3" gives true, "song.mp3" gives none, and an unrelated name
  // gives false unless its hash collides.
  if (std::ranges::binary_search(folded_, HashOf(*folder, SimpleFoldedCase(name)))) return std::nullopt;
  return false;
}

void ListedNames::Changed(const Text& path) {
  if (const std::optional<std::uint32_t> folder = FolderIndex(path))
    changed_[*folder].store(true, std::memory_order_relaxed);
}
