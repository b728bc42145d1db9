/*
 * Walks folders through a caller's callback and sorts the paths found. The walk uses its own stack
 * in place of recursion, so folder depth costs no call stack. A folder that can't be read becomes
 * a problem line, and the walk goes on.
 */
#include "cli/walk.h"

#include <algorithm>

#include "rename/engine.h"
#include "tags/text_encoding.h"

namespace {

struct Keyed {
  Text key;
  Text path;
  // Paths the same but for letter case come in byte order, so that exact
  // copies stand together.
  auto operator<=>(const Keyed&) const = default;
};

Text Join(const Text& folder, char separator, const Text& name) {
  return !folder.empty() && folder.back() == separator ? folder + name : folder + separator + name;
}

}  // namespace

void CollectFolder(const Text& folder, char separator, const ListFolder& list, std::set<Text>& visited,
                   Collected& collected) {
  std::vector<Text> pending{folder};
  while (!pending.empty()) {
    const Text current = pending.back();
    pending.pop_back();
    FolderRead read = list(current);
    if (!read.listing) {
      collected.problems.push_back(current + ": " + read.error);
      continue;
    }
    if (!visited.insert(read.listing->identity).second) continue;
    for (const Text& name : read.listing->files)
      if (!AudioExtension(name).empty()) collected.files.push_back(Join(current, separator, name));
    // Pushed last to first, as the stack returns its newest entry first: of A and B, A is walked
    // to its bottom before B.
    for (auto it = read.listing->folders.rbegin(); it != read.listing->folders.rend(); ++it)
      pending.push_back(Join(current, separator, *it));
  }
}

std::vector<Text> ListOrder(std::vector<Text> files) {
  std::vector<Keyed> keyed;
  keyed.reserve(files.size());
  // Braces evaluate left to right, so the key is made before path is moved away.
  for (Text& path : files) keyed.push_back({FoldedCase(path, TextEncoding::utf8), std::move(path)});
  std::sort(keyed.begin(), keyed.end());
  std::vector<Text> ordered;
  for (Keyed& k : keyed)
    if (ordered.empty() || ordered.back() != k.path) ordered.push_back(std::move(k.path));
  return ordered;
}
