#include "runtime/directories.h"

#include <windows.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "runtime/errors.h"
#include "runtime/io_result.h"
#include "runtime/listed_names.h"
#include "runtime/pending_list.h"
#include "runtime/scan_paths.h"

namespace {

struct Entry {
  Text name;
  bool directory;
};

struct Listing {
  std::vector<Entry> entries;
  // Entries without a name that the ANSI calls can open.
  std::int32_t filesLeftOut = 0;
  std::int32_t foldersLeftOut = 0;
};

std::wstring Wide(const Text& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                  static_cast<int>(wide.size())));
  return wide;
}

// The current directory's entries matching pattern, without "." and "..",
// each under its listed name. The wide search sees every name as it is; the
// ANSI one would hand out names with "?" in place of what it cannot convert.
Listing ListEntries(const Text& pattern) {
  Listing listing;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(Wide(pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return listing;
  do {
    const std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (std::optional<Text> listed = ListedName(data))
      listing.entries.push_back({*listed, directory});
    else
      ++(directory ? listing.foldersLeftOut : listing.filesLeftOut);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return listing;
}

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

// Marks folder as visited; false when it was visited before. A folder that
// cannot be identified counts as new: the path length limit still ends any
// loop through it.
bool FirstVisit(const Text& folder, std::set<FolderId>& visited) {
  const std::optional<FolderId> id = IdOf(folder);
  return !id || visited.insert(*id).second;
}

// Appends every folder below folder that was not visited before to folders,
// each before those below it, so that links (junctions, symbolic links) to
// a folder already taken, to itself or to a parent, add nothing.
void CollectFolders(const Text& folder, std::set<FolderId>& visited, std::vector<Text>& folders,
                    std::int32_t& leftOut) {
  if (!SetCurrentDirectoryA(folder.c_str())) return;
  const Listing listing = ListEntries("*");
  leftOut += listing.foldersLeftOut;
  for (const Entry& entry : listing.entries) {
    if (!entry.directory) continue;
    const Text path = JoinPath(folder, entry.name);
    if (!FirstVisit(path, visited)) continue;
    folders.push_back(path);
    CollectFolders(path, visited, folders, leftOut);
  }
}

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
  std::vector<Text> folders{start};
  std::int32_t leftOut = 0;
  if (recursive) {
    std::set<FolderId> visited;
    FirstVisit(start, visited);
    CollectFolders(start, visited, folders, leftOut);
  }
  for (const Text& pattern : patterns) {
    for (const Text& folder : folders) {
      if (!SetCurrentDirectoryA(folder.c_str())) continue;
      const Listing listing = ListEntries(pattern);
      leftOut += listing.filesLeftOut;
      for (const Entry& entry : listing.entries)
        if (!entry.directory) AppendPending(JoinPath(folder, entry.name));
    }
  }
  SetCurrentDirectoryA(start.c_str());
  return leftOut;
}

bool NameTaken(const Text& path) {
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  // Only a name that is not there is free; an entry that cannot be looked
  // at (access denied, in use) is still there.
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME;
}
