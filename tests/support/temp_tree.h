#pragma once
// A fresh folder under the Windows temp folder for tests on real files,
// removed with all it holds (read-only, hidden and over-long paths included)
// when the test ends. Paths are code page 1252 texts, relative ones below
// the folder.
#include <windows.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "text/text.h"

class TempTree {
 public:
  TempTree() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    CreateDirectoryA(temp, nullptr);  // the system names it but does not vouch that it exists
    // Process ids come round again, and a folder of an earlier process that
    // ended early may still be there: the next free name is taken.
    static int made = 0;
    for (;;) {
      root_ = Text(temp) + "lirenno-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made);
      if (CreateDirectoryW(Long(root_).c_str(), nullptr)) break;
      if (GetLastError() != ERROR_ALREADY_EXISTS) {
        ADD_FAILURE() << "cannot create " << root_;
        break;
      }
    }
  }
  ~TempTree() { Remove(Long(root_)); }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const Text& root() const { return root_; }
  Text Path(const Text& relative) const { return root_ + "\\" + relative; }

  Text AddFolder(const Text& relative) const {
    EXPECT_TRUE(CreateDirectoryW(Long(Path(relative)).c_str(), nullptr)) << relative;
    return Path(relative);
  }

  Text AddFile(const Text& relative, const Text& bytes) const {
    HANDLE file = CreateFileW(Long(Path(relative)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << relative;
    DWORD written = 0;
    if (!bytes.empty()) WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    EXPECT_EQ(written, bytes.size()) << relative;
    return Path(relative);
  }

  // The file's bytes; nothing when it cannot be opened.
  std::optional<Text> Bytes(const Text& relative) const {
    HANDLE file = CreateFileW(Long(Path(relative)).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    Text bytes;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
  }

 private:
  // The wide form with the prefix that lifts the length limit of paths.
  static std::wstring Long(const Text& path) {
    std::wstring wide(path.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return L"\\\\?\\" + wide;
  }

  static void Remove(const std::wstring& path) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring child = path + L"\\" + name;
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          Remove(child);
        else
          DeleteFileW(child.c_str());
      } while (FindNextFileW(find, &entry));
      FindClose(find);
    }
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(path.c_str());
  }

  Text root_;
};
