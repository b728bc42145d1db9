#include "runtime/directories.h"

#include <windows.h>

#include <vector>

#include "runtime/errors.h"
#include "runtime/io_result.h"
#include "runtime/pending_list.h"
#include "runtime/scan_paths.h"

namespace {

struct Entry {
  Text name;
  bool directory;
};

// The current directory's entries matching pattern, without "." and "..".
std::vector<Entry> ListEntries(const Text& pattern) {
  std::vector<Entry> entries;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    const Text name = data.cFileName;
    if (name != "." && name != "..") entries.push_back({name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return entries;
}

// Appends every directory below folder to folders, each before those below it.
void CollectFolders(const Text& folder, std::vector<Text>& folders) {
  if (!SetCurrentDirectoryA(folder.c_str())) return;
  for (const Entry& entry : ListEntries("*.*")) {
    if (!entry.directory) continue;
    const Text path = JoinPath(folder, entry.name);
    folders.push_back(path);
    CollectFolders(path, folders);
  }
}

}  // namespace

std::int32_t FileSize(const Text& fileName) {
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
  return static_cast<std::int32_t>(data.nFileSizeLow);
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

void ScanFiles(const Text& pattern, bool recursive) {
  const Text start = CurrentDirectory();
  std::vector<Text> folders{start};
  if (recursive) CollectFolders(start, folders);
  for (const Text& folder : folders) {
    if (!SetCurrentDirectoryA(folder.c_str())) continue;
    for (const Entry& entry : ListEntries(pattern))
      if (!entry.directory) AppendPending(JoinPath(folder, entry.name));
  }
  SetCurrentDirectoryA(start.c_str());
}

bool NameTaken(const Text& path) {
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  // Only a name that is not there is free; an entry that cannot be looked
  // at (access denied, in use) is still there.
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME;
}
