/*
 * Climbs from the folders that files were moved out of towards their roots, as long as each folder
 * turns out empty. The waiting set is the work list: a folder taken from it puts its parent in,
 * and RootAbove keeps the roots themselves out. The disk is reached only through list, movedOut
 * and take.
 */
#include "cli/run/emptied_folders.h"

#include <algorithm>
#include <set>

namespace {

std::size_t Depth(const Text& path, char separator) {
  return static_cast<std::size_t>(std::ranges::count(path, separator));
}

// The root the folder lies strictly below, or nullptr.
const Text* RootAbove(const Text& folder, const std::vector<Text>& roots, char separator) {
  for (const Text& root : roots) {
    // The root "/m/" is cut to "/m"; "/m/a" then lies below it, but "/m" and "/mx/a" do not.
    const Text base = root.ends_with(separator) ? root.substr(0, root.size() - 1) : root;
    if (folder.size() > base.size() + 1 && folder.starts_with(base) && folder[base.size()] == separator) return &root;
  }
  return nullptr;
}

}  // namespace

void EachEmptiedFolder(std::vector<Text> folders, const std::vector<Text>& roots, char separator,
                       const ListFolder& list, const std::function<std::size_t(const Text&)>& movedOut,
                       const std::function<bool(const Text&)>& take) {
  // The deepest first, so that a parent is looked at after all its folders.
  auto deeper = [separator](const Text& a, const Text& b) {
    const std::size_t da = Depth(a, separator), db = Depth(b, separator);
    return da != db ? da > db : a < b;
  };
  std::set<Text, decltype(deeper)> waiting(deeper);
  for (Text& folder : folders)
    if (RootAbove(folder, roots, separator)) waiting.insert(std::move(folder));
  std::set<Text> taken;
  while (!waiting.empty()) {
    const Text folder = *waiting.begin();
    waiting.erase(waiting.begin());
    const Result<FolderListing> read = list(folder);
    if (!read) continue;
    const FolderListing& l = *read;
    // A folder taken is still listed where taking it removed nothing yet.
    const auto left = std::ranges::count_if(l.folders, [&](const Text& name) {
      return !taken.contains(folder + separator + name);
    });
    // With two files about to move and one subfolder already taken but still listed, this gives 2,
    // equal to movedOut; one stray file or link makes it 3, and the folder stays.
    const std::size_t entries = l.files.size() + static_cast<std::size_t>(left) + l.links.size() + l.others.size();
    if (entries != movedOut(folder) || !take(folder)) continue;
    taken.insert(folder);
    const Text parent = folder.substr(0, folder.rfind(separator));
    if (RootAbove(parent, roots, separator)) waiting.insert(parent);
  }
}
