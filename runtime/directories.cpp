#include "runtime/directories.h"

#include <windows.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "runtime/core/errors.h"
#include "runtime/core/pending_list.h"
#include "runtime/core/scan_paths.h"
#include "runtime/io_result.h"
#include "runtime/listed_names.h"
#include "win32/taken_name.h"
#include "win32/wide_text.h"

namespace {

// A folder as the file system knows it, whatever path leads to it.
using FolderId = std::tuple<DWORD, DWORD, DWORD>;  // volume serial, file index high and low

std::optional<FolderId> IdOf(const Text& folder) {
  HANDLE handle = CreateFileA(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!known) return std::nullopt;
  return FolderId{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// One walk of the folder tree, each folder listed once.
class Walk {
 public:
  Walk(const std::vector<Text>& patterns, bool recursive)
      : recursive_(recursive), found_(patterns.size()) {
    for (const Text& pattern : patterns) patterns_.push_back(ToWide(pattern, 1252));
  }

  // Lists folder and, when recursive, the folders below it that were not
  // visited before, each before those below it, so that links (junctions,
  // symbolic links) to a folder already taken, to itself or to a parent,
  // add nothing.
  void Visit(const Text& folder) {
    visited_.push_back(folder);
    if (!SetCurrentDirectoryA(folder.c_str())) return;
    // Each is identified only when its turn comes, after the folders before
    // it, so that a folder goes to the first path in the walk that reaches it.
    std::vector<std::pair<Text, DWORD>> below;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(L"*", &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
      const std::wstring_view name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::optional<Text> listed = ListedName(data);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (!recursive_) continue;
        if (listed)
          below.emplace_back(JoinPath(folder, *listed), data.dwFileAttributes);
        else
          ++leftOut_;
        continue;
      }
      for (std::size_t p = 0; p < patterns_.size(); ++p) {
        if (!Matches(data, patterns_[p])) continue;
        if (listed)
          found_[p].push_back(JoinPath(folder, *listed));
        else
          ++leftOut_;
      }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    for (const auto& [path, attributes] : below)
      if (FirstVisit(path, attributes)) Visit(path);
  }

  // The files found, pattern by pattern, each in the order of the walk.
  std::vector<std::vector<Text>>& found() { return found_; }
  std::int32_t leftOut() const { return leftOut_; }

 private:
  // The system's search matches the entry's own name or its short name.
  static bool Matches(const WIN32_FIND_DATAW& entry, const std::wstring& pattern) {
    return WildcardMatch(entry.cFileName, pattern) ||
           (entry.cAlternateFileName[0] != L'\0' && WildcardMatch(entry.cAlternateFileName, pattern));
  }

  // Whether the folder is seen for the first time. Without links a tree
  // reaches every folder once, so folders are identified only from the
  // first link on (Wine shows Unix symbolic links as reparse points), those
  // visited before it then all at once. A folder that cannot be identified
  // counts as new: the path length limit still ends any loop through it.
  bool FirstVisit(const Text& folder, DWORD attributes) {
    if (!identifying_ && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
    if (!identifying_) {
      identifying_ = true;
      for (const Text& earlier : visited_)
        if (const std::optional<FolderId> id = IdOf(earlier)) ids_.insert(*id);
    }
    const std::optional<FolderId> id = IdOf(folder);
    return !id || ids_.insert(*id).second;
  }

  bool recursive_;
  std::vector<std::wstring> patterns_;
  std::vector<std::vector<Text>> found_;
  std::int32_t leftOut_ = 0;
  std::vector<Text> visited_;
  bool identifying_ = false;
  std::set<FolderId> ids_;
};

}  // namespace

std::int64_t FileSize(const Text& fileName) {
  SetIoResult(0);
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(fileName.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) {
    SetIoResult(103);
    Warning(209, fileName.c_str());
    return -1;
  }
  FindClose(find);
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
  return static_cast<std::int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

Text CurrentDirectory() {
  for (DWORD size = MAX_PATH;;) {
    Text path(size, '\0');
    const DWORD length = GetCurrentDirectoryA(size, path.data());
    if (length < size) {
      path.resize(length);
      return path;
    }
    size = length;  // too small: length is the size needed
  }
}

void ChangeDirectory(const Text& path) {
  SetIoResult(0);
  if (!SetCurrentDirectoryA(path.c_str())) SetIoResult(2);
}

std::int32_t ScanFiles(const std::vector<Text>& patterns, bool recursive) {
  const Text start = CurrentDirectory();
  Walk walk(patterns, recursive);
  walk.Visit(start);
  for (std::vector<Text>& files : walk.found())
    for (Text& file : files) AppendPending(std::move(file));
  SetCurrentDirectoryA(start.c_str());
  return walk.leftOut();
}

bool NameTaken(const Text& path) {
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  return NameTakenAfterError(GetLastError());
}
