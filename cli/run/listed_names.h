#pragma once
// The names of the folders the walk listed: a name in one of them is known
// taken or free from the listing, without a look-up on the disk (a round
// trip on a share), until the run changes something in that folder. A name
// another program takes meanwhile is caught by the rename, which never
// replaces a file.
// The names are held as 64-bit hashes, 16 bytes a name: two names that
// share one only make a free name count as taken.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "cli/system/folder_listing.h"
#include "text/text.h"

class ListedNames {
 public:
  explicit ListedNames(char separator) : separator_(separator) {}

  // From the walk's threads: what a folder held when it was listed.
  void Add(const Text& folder, const FolderListing& listing);
  // Once the walk is done, before the first question.
  void Seal();

  // From any thread: whether the name is taken, by the listing; none where
  // its folder was not listed or the run changed something in it since, or
  // where a listed name differs from it in letter case only, which the
  // folder may or may not tell apart.
  std::optional<bool> Taken(const Text& path) const;
  // The run changed a name in the folder of path: its names are asked of
  // the disk from now on.
  void Changed(const Text& path);

 private:
  std::optional<std::uint32_t> FolderIndex(const Text& path) const;

  char separator_;
  std::mutex adding_;
  std::unordered_map<Text, std::uint32_t> folders_;
  std::vector<std::uint64_t> exact_, folded_;  // sorted once sealed
  std::unique_ptr<std::atomic<bool>[]> changed_;
};
