#pragma once
// Under Wine a test may run a Unix command for what no Windows call can set
// up: a file the system refuses to rename (chattr +i), a drive letter for a
// test folder. Wine starts Unix programs but hands out no process to wait
// for, so the command leaves its exit status in a marker file that is polled.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "text/text.h"

// The Unix path of a Windows path; empty when not running under Wine.
inline Text UnixPath(const Text& windowsPath) {
  using Convert = char*(CDECL*)(const WCHAR*);
  auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!convert) return Text();
  std::wstring wide(windowsPath.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_ACP, 0, windowsPath.data(), static_cast<int>(windowsPath.size()), wide.data(),
                                  static_cast<int>(wide.size())));
  char* unix = convert(wide.c_str());
  if (!unix) return Text();
  Text path = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  return path;
}

// Runs command with /bin/sh; its exit status, or -1 when it did not run or
// did not finish within ten seconds.
inline int RunUnixCommand(const Text& command) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  static int runs = 0;
  const Text marker =
      Text(temp) + "lirenno-unix-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs);
  const Text unixMarker = UnixPath(marker);
  if (unixMarker.empty()) return -1;
  // The status goes to the marker under another name first, so that the
  // marker never appears half written.
  const Text script =
      command + "; echo $? > '" + unixMarker + ".new' && mv '" + unixMarker + ".new' '" + unixMarker + "'";
  Text quoted;
  for (char c : script) quoted += c == '"' ? Text("\\\"") : Text(1, c);
  Text line = "/bin/sh -c \"" + quoted + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return -1;
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(5)) {
    HANDLE file = CreateFileA(marker.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    char status[16] = {};
    DWORD got = 0;
    ReadFile(file, status, sizeof status - 1, &got, nullptr);
    CloseHandle(file);
    DeleteFileA(marker.c_str());
    return std::atoi(status);
  }
  return -1;
}

// Makes the file at path size bytes long, its first bytes kept, without
// writing the bytes up to tail (truncate, sparse on the Unix side), and tail
// its last bytes: a file of gigabytes that takes no room. False on failure.
inline bool MakeSparse(const Text& path, std::int64_t size, const Text& tail) {
  const Text unixPath = UnixPath(path);
  const auto tailAt = size - static_cast<std::int64_t>(tail.size());
  if (unixPath.empty() || RunUnixCommand("truncate -s " + std::to_string(tailAt) + " '" + unixPath + "'") != 0)
    return false;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(tailAt);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(tailAt) >> 32);
  DWORD written = 0;
  const bool done = WriteFile(file, tail.data(), static_cast<DWORD>(tail.size()), &written, &at) &&
                    written == tail.size();
  CloseHandle(file);
  return done;
}

// A file made immutable for the guard's lifetime: renaming it fails with
// access denied although the test runs as root.
class ImmutableFile {
 public:
  explicit ImmutableFile(const Text& path) : unixPath_(UnixPath(path)) {
    locked_ = !unixPath_.empty() && RunUnixCommand("chattr +i '" + unixPath_ + "'") == 0;
  }
  // Undone whenever it was tried, also when its outcome went unseen: a file
  // left immutable could not be deleted, not even with the build tree.
  ~ImmutableFile() {
    if (unixPath_.empty()) return;
    const int status = RunUnixCommand("chattr -i '" + unixPath_ + "'");
    if (locked_) {
      EXPECT_EQ(status, 0) << unixPath_;
    }
  }
  ImmutableFile(const ImmutableFile&) = delete;
  ImmutableFile& operator=(const ImmutableFile&) = delete;
  bool locked() const { return locked_; }

 private:
  Text unixPath_;
  bool locked_ = false;
};

// A free drive letter mapped to a folder for the guard's lifetime, through a
// link in the Wine prefix's device folder.
class MappedDrive {
 public:
  explicit MappedDrive(const Text& folder) {
    const Text target = UnixPath(folder);
    if (target.empty()) return;
    for (char drive = 'Q'; drive < 'Z'; ++drive) {
      const Text root = Text(1, drive) + ":\\";
      if (GetFileAttributesA(root.c_str()) != INVALID_FILE_ATTRIBUTES) continue;  // taken
      // A free letter may still have a dangling link of an earlier run.
      link_ = "\"$WINEPREFIX/dosdevices/" + Text(1, static_cast<char>(drive - 'A' + 'a')) + ":\"";
      if (RunUnixCommand("ln -sfn '" + target + "' " + link_) == 0) root_ = root;
      return;
    }
  }
  ~MappedDrive() {
    if (!root_.empty()) {
      EXPECT_EQ(RunUnixCommand("rm -f " + link_), 0) << link_;
    }
  }
  MappedDrive(const MappedDrive&) = delete;
  MappedDrive& operator=(const MappedDrive&) = delete;
  // Such as Q:\, empty when no drive could be mapped.
  const Text& root() const { return root_; }

 private:
  Text link_;
  Text root_;
};
