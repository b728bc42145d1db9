/*
 * Turns folders and single files into one sorted list of paths without copies. CollectFolder asks
 * the list callback for the folders of one depth after another, drops what the rules exclude and
 * appends the audio files; AddFile appends one given path. Both store a file with the index of the
 * folder added last, so a folder has to go in right before its files. ListOrder then sorts the
 * whole list and removes the paths added twice.
 */
#include "cli/run/walk.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <optional>
#include <string_view>

#include "cli/run/read_pool.h"
#include "rename/engine.h"
#include "text/list_box_order.h"
#include "text/path_parts.h"
#include "text/unicode_normalization.h"

namespace {

// A folder that ends with its separator, such as "/", gets no second one. An empty name gives the
// folder with its separator: "/music" becomes "/music/".
Text Join(const Text& folder, char separator, const Text& name) {
  return !folder.empty() && folder.back() == separator ? folder + name : folder + separator + name;
}

// Looks at the last folder only, so a folder that comes back after another is held twice, under
// two indexes.
void AddFolder(FileList& list, Text folder) {
  if (list.folders.empty() || list.folders.back() != folder) list.folders.push_back(std::move(folder));
}

// a1 + a2 against b1 + b2 in byte order, without joining them.
int CompareJoined(std::string_view a1, std::string_view a2, std::string_view b1, std::string_view b2) {
  // A side whose first part runs out goes on with its second, so the two may be split differently:
  // "a/" + "bc" and "a/b" + "c" agree on "a/", "b" and "c" in turn and give 0.
  for (;;) {
    if (a1.empty()) std::swap(a1, a2);
    if (b1.empty()) std::swap(b1, b2);
    if (a1.empty() || b1.empty()) return a1.empty() ? (b1.empty() ? 0 : -1) : 1;
    const std::size_t n = std::min(a1.size(), b1.size());
    if (const int c = a1.substr(0, n).compare(b1.substr(0, n)); c != 0) return c;
    a1.remove_prefix(n);
    b1.remove_prefix(n);
  }
}

}  // namespace

void AddFile(FileList& list, const Text& path, char separator, EntryKind kind) {
  AddFolder(list, FolderPartOf(path, separator));
  list.files.push_back({static_cast<std::uint32_t>(list.folders.size() - 1), NameOfPath(path, separator), kind});
}

void CollectFolder(const Text& folder, char separator, const ListFolder& list, const WalkRules& rules,
                   std::set<Text>& visited, Collected& collected) {
  // Each folder with its path below the PATH, for the globs; the folders of
  // one depth are listed at once, and taken in their order.
  std::vector<std::pair<Text, Text>> level{{folder, Text()}};
  // Set by the first listing that succeeds, which is the PATH's own: it stands alone on the first
  // level, and when it fails there is no next level.
  std::optional<Text> device;
  // rules.all lifts only the built-in names; the globs still apply.
  auto excluded = [&](const Text& name, const Text& relative) {
    if (!rules.all && IsNeverMusic(name)) return true;
    for (const Text& glob : rules.excludes) {
      const bool byPath = glob.find('/') != Text::npos || glob.find(separator) != Text::npos;
      if (GlobMatches(glob, byPath ? relative : name, separator)) return true;
    }
    return false;
  };
  while (!level.empty()) {
    ReadPool<Result<FolderListing>> reads(level.size(), rules.jobs, level.size(),
                                [&](std::size_t i, std::stop_token) { return list(level[i].first); });
    std::vector<std::pair<Text, Text>> next;
    for (const auto& [current, below] : level) {
      // Taken before any continue, so that each result stays with its folder.
      Result<FolderListing> read = reads.Take();
      if (!read) {
        collected.problems.push_back(current + ": " + read.reason());
        continue;
      }
      if (!device) device = read->device;
      // Tested before the insert: a folder left out for its device is not marked as visited, so a
      // later call may still enter it.
      if (rules.oneFileSystem && read->device != *device) continue;
      if (!visited.insert(read->identity).second) continue;
      FileList& files = collected.files;
      bool added = false;
      std::vector<Text> others;
      // Links and pipes are listed, to be skipped with their reason.
      auto take = [&](std::vector<Text>& names, EntryKind kind) {
        for (Text& name : names) {
          if (excluded(name, below + name)) continue;
          if (AudioExtension(name).empty()) {
            ++collected.otherFiles[ExtensionOf(name)];
            if (rules.otherNames && kind == EntryKind::regular) others.push_back(name);
            continue;
          }
          if (!added) AddFolder(files, Join(current, separator, Text()));
          added = true;
          files.files.push_back({static_cast<std::uint32_t>(files.folders.size() - 1), std::move(name), kind});
        }
      };
      take(read->files, EntryKind::regular);
      take(read->links, EntryKind::link);
      take(read->others, EntryKind::other);
      // Only when an audio file was added is the last folder this one; otherwise the index would
      // name another folder or none.
      if (added && !others.empty())
        collected.otherNames[static_cast<std::uint32_t>(files.folders.size() - 1)] = std::move(others);
      for (const Text& name : read->folders)
        if (!excluded(name, below + name)) next.emplace_back(Join(current, separator, name), below + name + separator);
    }
    level = std::move(next);
  }
}

bool GlobMatches(std::string_view glob, std::string_view text, char separator) {
  auto isSeparator = [separator](char c) { return c == '/' || c == separator; };
  if (glob.empty()) return text.empty();
  if (glob.starts_with("**")) {
    std::string_view rest = glob.substr(2);
    // "**/" also matches no folder at all.
    if (!rest.empty() && isSeparator(rest[0]) && GlobMatches(rest.substr(1), text, separator)) return true;
    for (std::size_t i = 0; i <= text.size(); ++i)
      if (GlobMatches(rest, text.substr(i), separator)) return true;
    return false;
  }
  if (glob[0] == '*') {
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (GlobMatches(glob.substr(1), text.substr(i), separator)) return true;
      if (i < text.size() && isSeparator(text[i])) break;
    }
    return false;
  }
  if (text.empty()) return false;
  const bool same =
      glob[0] == '?' ? !isSeparator(text[0]) : glob[0] == text[0] || (isSeparator(glob[0]) && isSeparator(text[0]));
  return same && GlobMatches(glob.substr(1), text.substr(1), separator);
}

bool IsNeverMusic(const Text& name) {
  auto folded = [](Text text) {
    for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
  };
  const Text lower = folded(name);
  return lower == "@eadir" || lower.starts_with(".trash-") || lower == "$recycle.bin" ||
         lower == "system volume information" || lower == ".appledouble" || name.starts_with("._");
}

Text ExtensionOf(const Text& name) {
  const std::size_t dot = name.rfind('.');
  // A dot at the start makes no extension: ".jpg" gives "", "a.tar.gz" gives ".gz".
  if (dot == Text::npos || dot == 0) return Text();
  Text extension = name.substr(dot);
  for (char& c : extension) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return extension;
}

FileList ListOrder(FileList files) {
  // The window program's list order (its word sort) on the names in NFC,
  // so that both programs number files of the same tags alike.
  // The keys are the names themselves where they are in NFC already, as
  // nearly all are: a list of a million files is not copied for its sort.
  std::deque<Text> normalized;
  // The views point into files or into normalized, and both must stay put until the sort is done.
  // A deque keeps its elements in place as it grows at the end; a vector would move them.
  auto key = [&normalized](const Text& text) -> std::string_view {
    if (IsNfc(text)) return text;
    return normalized.emplace_back(NfcText(text));
  };
  std::vector<std::string_view> folderKeys, nameKeys;
  folderKeys.reserve(files.folders.size());
  for (const Text& folder : files.folders) folderKeys.push_back(key(folder));
  nameKeys.reserve(files.size());
  for (const FileList::File& file : files.files) nameKeys.push_back(key(file.name));
  auto comparePaths = [&](std::uint32_t a, std::uint32_t b) {
    const FileList::File &fa = files.files[a], &fb = files.files[b];
    return CompareJoined(files.folders[fa.folder], fa.name, files.folders[fb.folder], fb.name);
  };
  std::vector<std::uint32_t> order(files.size());
  std::iota(order.begin(), order.end(), 0);
  // Paths the list takes as equal come in byte order, so that exact copies
  // stand together.
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const std::uint32_t fa = files.files[a].folder, fb = files.files[b].folder;
    const int listed = fa == fb ? ListBoxComparePaths({"", nameKeys[a]}, {"", nameKeys[b]})
                                : ListBoxComparePaths({folderKeys[fa], nameKeys[a]}, {folderKeys[fb], nameKeys[b]});
    return listed != 0 ? listed < 0 : comparePaths(a, b) < 0;
  });
  // The loop below moves names out of files, which ends the views into them. folderKeys may point
  // into normalized and must not be read from here on.
  nameKeys = {};
  normalized = {};
  FileList ordered;
  ordered.files.reserve(order.size());
  for (const std::uint32_t i : order) {
    FileList::File& file = files.files[i];
    // Equal paths are neighbours after the sort, so the last one kept is enough to compare with.
    // Bytes count here, not the NFC keys: two spellings of one name both stay.
    const bool copy =
        !ordered.files.empty() && CompareJoined(files.folders[ordered.files.back().folder], ordered.files.back().name,
                                                files.folders[file.folder], file.name) == 0;
    if (!copy) ordered.files.push_back(std::move(file));
  }
  // The folders keep their order, so that each file's index and those in Collected::otherNames
  // still hold.
  ordered.folders = std::move(files.folders);
  return ordered;
}
