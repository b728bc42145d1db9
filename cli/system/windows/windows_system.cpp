// lirenno-cli's system calls on Windows: the wide calls with the long-path
// prefix, UTF-8 converted to UTF-16 and back at each of them.
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

#include "cli/journal/journal.h"
#include "cli/system/last_opened.h"
#include "cli/system/native_system.h"
#include "cli/system/read_all.h"
#include "cli/system/stoppable_source.h"
#include "text/path_parts.h"
#include "win32/taken_name.h"
#include "win32/wide_text.h"

namespace {

std::wstring Wide(const Text& text) { return ToWide(text, CP_UTF8); }

Text Utf8(std::wstring_view wide) { return FromWide(wide, CP_UTF8); }

// An absolute path in the form that lifts the length limit and takes the
// name exactly as given: C:\x as \\?\C:\x, \\server\share as \\?\UNC\server\share.
std::wstring Long(const Text& path) {
  const std::wstring wide = Wide(path);
  if (wide.starts_with(L"\\\\?\\")) return wide;
  if (wide.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + wide.substr(2);
  if (wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\') return L"\\\\?\\" + wide;
  return wide;
}

Text ErrorText(DWORD error) {
  wchar_t* message = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  Text text = message ? Utf8(message) : Text();
  if (message) LocalFree(message);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  return text.empty() ? "Windows error " + std::to_string(error) : text;
}

HANDLE OpenForReading(const Text& path) {
  return CreateFileW(Long(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A folder's new, renamed and removed entries reach the disk: NTFS flushes
// a folder's handle opened for writing. A file system that cannot flush a
// folder (ERROR_INVALID_FUNCTION) keeps nothing to flush.
Result<> FlushFolderOf(const Text& folder) {
  const Text root = folder.ends_with(':') ? folder + "\\" : folder;
  HANDLE handle = CreateFileW(Long(root).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failure{ErrorText(GetLastError())};
  const bool flushed = FlushFileBuffers(handle);
  const DWORD error = GetLastError();
  CloseHandle(handle);
  if (!flushed && error != ERROR_INVALID_FUNCTION) return Failure{ErrorText(error)};
  return Done{};
}

volatile LONG stopRequested = 0;

bool Stopping() { return InterlockedCompareExchange(&stopRequested, 0, 0) != 0; }

// Reads bytes from position on into out until it is full or the file ends,
// adding to placed; the error of a read that failed, 0 when none did. Past
// the end a read at an offset fails with its own error, which is the end.
DWORD ReadFileAt(HANDLE file, std::uint64_t position, void* out, std::size_t bytes, std::size_t& placed) {
  while (placed < bytes) {
    OVERLAPPED at{};
    const std::uint64_t from = position + placed;
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes - placed, 1 << 20));
    if (!ReadFile(file, static_cast<char*>(out) + placed, want, &got, &at))
      return GetLastError() == ERROR_HANDLE_EOF ? 0 : GetLastError();
    if (got == 0) return 0;
    placed += got;
  }
  return 0;
}

class FileSource : public ByteSource {
 public:
  FileSource(HANDLE file, std::int64_t size) : file_(file), size_(size) {}
  ~FileSource() override { CloseHandle(file_); }
  std::int64_t Size() override { return size_; }
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    std::size_t placed = 0;
    const DWORD error = ReadFileAt(file_, position, out.data(), out.size(), placed);
    if (error != 0 && error_.empty()) error_ = ErrorText(error);
    return placed;
  }
  Text ReadError() const override { return error_; }

 private:
  HANDLE file_;
  std::int64_t size_;
  Text error_;
};

// 100-nanosecond ticks since 1601 to nanoseconds since 1970.
std::int64_t Nanoseconds(const FILETIME& time) {
  const std::int64_t ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                                       time.dwLowDateTime);
  return (ticks - 116444736000000000) * 100;
}

// File systems whose file numbers are not kept across mounts.
bool NumbersUnstable(HANDLE file) {
  wchar_t name[MAX_PATH + 1] = {};
  if (!GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH)) return false;
  const std::wstring_view kind = name;
  return kind == L"FAT" || kind == L"FAT32" || kind == L"exFAT";
}

class WindowsFileSystem : public SystemFileSystem {
 public:
  // The stamp of the file opened last answers the next Stamp of its path.
  std::unique_ptr<ByteSource> Open(const Text& path) override {
    std::optional<FileStamp> stamp;
    std::unique_ptr<ByteSource> source = OpenStamped(path, stamp);
    if (source) opened_.Keep(path, *stamp);
    return source;
  }

  std::unique_ptr<ByteSource> OpenStamped(const Text& path, std::optional<FileStamp>& stamp) override {
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      CloseHandle(file);
      return nullptr;
    }
    stamp = Of(file, info);
    return std::make_unique<StoppableSource>(
        std::make_unique<FileSource>(file, static_cast<std::int64_t>(stamp->size)), Stopping);
  }

  ReadCheck CheckRead(const Text& path) override {
    const DWORD attributes = GetFileAttributesW(Long(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {true, Text()};
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) return {false, ErrorText(GetLastError())};
    CloseHandle(file);
    return {};
  }

  // The entry itself, a link too: it is not followed.
  std::optional<FileStamp> Stamp(const Text& path) override {
    if (std::optional<FileStamp> opened = opened_.StampOf(path)) return opened;
    HANDLE file = CreateFileW(Long(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(file, &info);
    const std::optional<FileStamp> stamp = known ? std::optional(Of(file, info)) : std::nullopt;
    CloseHandle(file);
    return stamp;
  }

  bool Exists(const Text& path) override {
    if (GetFileAttributesW(Long(path).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    return NameTakenAfterError(GetLastError());
  }

  std::optional<bool> ReadOnly(const Text& path) override {
    const DWORD attributes = GetFileAttributesW(Long(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  }

  bool SetReadOnly(const Text& path, bool readOnly) override {
    const DWORD attributes = GetFileAttributesW(Long(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    const DWORD wanted = readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY;
    return SetFileAttributesW(Long(path).c_str(), wanted) != 0;
  }

  // Without MOVEFILE_REPLACE_EXISTING a taken name is refused.
  Result<> Rename(const Text& from, const Text& to) override {
    opened_.Forget();
    if (MoveFileExW(Long(from).c_str(), Long(to).c_str(), 0)) return Done{};
    return Failure{ErrorText(GetLastError())};
  }

  Result<> RemoveName(const Text& path) override {
    if (DeleteFileW(Long(path).c_str())) return Done{};
    return Failure{ErrorText(GetLastError())};
  }

  // The folder is in its parent on the disk before a rename into it is made.
  Result<> MakeFolder(const Text& path) override {
    if (!CreateDirectoryW(Long(path).c_str(), nullptr)) return Failure{ErrorText(GetLastError())};
    return FlushFolderOf(FolderOfPath(path, '\\'));
  }

  Result<> RemoveFolder(const Text& path) override {
    if (RemoveDirectoryW(Long(path).c_str())) return Done{};
    return Failure{ErrorText(GetLastError())};
  }

  // The system's copy keeps the times and attributes; the copy is opened
  // again to reach the disk.
  Result<> CopyNew(const Text& from, const Text& to) override {
    opened_.Forget();
    if (!CopyFileExW(Long(from).c_str(), Long(to).c_str(), nullptr, nullptr, nullptr,
                     COPY_FILE_FAIL_IF_EXISTS | COPY_FILE_COPY_SYMLINK))
      return Failure{ErrorText(GetLastError())};
    // A read-only copy is opened for its flush without its mark.
    const DWORD attributes = GetFileAttributesW(Long(to).c_str());
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    if (readOnly) SetFileAttributesW(Long(to).c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    HANDLE copy = CreateFileW(Long(to).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool flushed = copy != INVALID_HANDLE_VALUE && FlushFileBuffers(copy);
    const DWORD error = flushed ? 0 : GetLastError();
    if (copy != INVALID_HANDLE_VALUE) CloseHandle(copy);
    if (readOnly) SetFileAttributesW(Long(to).c_str(), attributes);
    if (!flushed) {
      DeleteFileW(Long(to).c_str());
      return Failure{ErrorText(error)};
    }
    return Done{};
  }

  std::optional<std::uint64_t> FreeSpace(const Text& folder) override {
    ULARGE_INTEGER free;
    if (!GetDiskFreeSpaceExW(Long(folder).c_str(), &free, nullptr, nullptr)) return std::nullopt;
    return free.QuadPart;
  }

  Result<> FlushFolder(const Text& folder) override { return FlushFolderOf(folder); }

  // Found out per folder, as a folder may be made case-sensitive: the
  // file's own name with its case turned names the same file where the
  // folder ignores case.
  bool IgnoresCase(const Text& path) override {
    const Text folder = FolderPartOf(path, '\\');
    const std::lock_guard<std::mutex> guard(caseGuard_);
    if (auto known = ignoresCase_.find(folder); known != ignoresCase_.end()) return known->second;
    const Text name = NameOfPath(path, '\\');
    Text turned = name;
    for (char& c : turned)
      c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    const std::optional<FileStamp> own = Stamp(path);
    if (!own) return true;  // asked of a file only; the default of the system
    const bool ignores = turned == name || Stamp(folder + turned) == own;
    ignoresCase_[folder] = ignores;
    return ignores;
  }

 private:
  FileStamp Of(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info) {
    bool numbersUnstable;
    {
      // Asked from the threads that read ahead too.
      const std::lock_guard<std::mutex> guard(unstableGuard_);
      auto unstable = unstable_.find(info.dwVolumeSerialNumber);
      if (unstable == unstable_.end())
        unstable = unstable_.emplace(info.dwVolumeSerialNumber, NumbersUnstable(file)).first;
      numbersUnstable = unstable->second;
    }
    const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    const std::int64_t time = Nanoseconds(info.ftLastWriteTime);
    const std::uint64_t index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    const FileIdentity identity =
        numbersUnstable ? FileIdentity{FileIdentity::Kind::sizeAndTime, size, static_cast<std::uint64_t>(time)}
                         : FileIdentity{FileIdentity::Kind::inode, info.dwVolumeSerialNumber, index};
    std::optional<std::uint64_t> born;
    if (info.ftCreationTime.dwHighDateTime != 0 || info.ftCreationTime.dwLowDateTime != 0)
      born = static_cast<std::uint64_t>(Nanoseconds(info.ftCreationTime));
    return {identity, size, time, info.dwVolumeSerialNumber, born};
  }

  // The renames of a run are made on many threads at once.
  LastOpened opened_;
  std::mutex caseGuard_;
  std::mutex unstableGuard_;
  std::map<DWORD, bool> unstable_;
  std::map<Text, bool> ignoresCase_;
};

// The byte locked in a lock file, past the holder's number, which stays
// readable; and in a journal, past what it holds.
constexpr DWORD kLockedByte = 0x7FFFFFFF;

class WindowsJournal : public JournalFile {
 public:
  explicit WindowsJournal(HANDLE file) : file_(file) {}
  ~WindowsJournal() override { CloseHandle(file_); }
  Result<> Append(const Text& lines) override {
    if (const Result<> written = Write(lines); !written) return written;
    if (!FlushFileBuffers(file_)) return Failure{ErrorText(GetLastError())};
    return Done{};
  }

  Result<> Write(const Text& lines) override {
    DWORD written = 0;
    if (!WriteFile(file_, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr) ||
        written != lines.size())
      return Failure{ErrorText(written != lines.size() && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError())};
    return Done{};
  }

  Result<> HoldForRun() override {
    OVERLAPPED at{};
    at.Offset = kLockedByte;
    if (!LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
      return Failure{ErrorText(GetLastError())};
    return Done{};
  }

 private:
  HANDLE file_;
};

class WindowsPieces : public PieceReader {
 public:
  explicit WindowsPieces(HANDLE file) : file_(file) {}
  ~WindowsPieces() override { CloseHandle(file_); }
  Result<std::size_t> ReadAt(std::uint64_t offset, std::span<char> piece) override {
    std::size_t placed = 0;
    if (const DWORD error = ReadFileAt(file_, offset, piece.data(), piece.size(), placed); error != 0)
      return Failure{ErrorText(error)};
    return placed;
  }

 private:
  HANDLE file_;
};

// A file appended to. One whose last line was cut off as it was written
// gets its line end first, so that no record is joined to a cut one.
Result<std::unique_ptr<JournalFile>> OpenJournal(const Text& path, DWORD disposition) {
  HANDLE file = CreateFileW(Long(path).c_str(), FILE_APPEND_DATA | GENERIC_READ, FILE_SHARE_READ, nullptr,
                            disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failure{ErrorText(GetLastError())};
  auto journal = std::make_unique<WindowsJournal>(file);
  LARGE_INTEGER size;
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
    OVERLAPPED at{};
    const std::uint64_t last = static_cast<std::uint64_t>(size.QuadPart) - 1;
    at.Offset = static_cast<DWORD>(last);
    at.OffsetHigh = static_cast<DWORD>(last >> 32);
    char byte = '\n';
    DWORD got = 0;
    if (ReadFile(file, &byte, 1, &got, &at) && got == 1 && byte != '\n')
      if (const Result<> ended = journal->Append("\n"); !ended) return Failure{ended.reason()};
  }
  return std::unique_ptr<JournalFile>(std::move(journal));
}

// The folder and those above it, as far as they are missing.
Result<> MakeFolders(const Text& folder) {
  const DWORD attributes = GetFileAttributesW(Long(folder).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Result<>(Done{}) : Failure{ErrorText(ERROR_DIRECTORY)};
  const Text above = FolderOfPath(folder, '\\');
  if (above.size() > 3)
    if (const Result<> made = MakeFolders(above); !made) return made;
  if (!CreateDirectoryW(Long(folder).c_str(), nullptr))
    return GetLastError() == ERROR_ALREADY_EXISTS ? Result<>(Done{}) : Failure{ErrorText(GetLastError())};
  // A state folder made lies in its parent on the disk before anything is put in it.
  return FlushFolderOf(above);
}

bool outputGone = false;

BOOL WINAPI OnConsoleEvent(DWORD) {
  InterlockedExchange(&stopRequested, 1);
  return TRUE;
}

// False when the text could not be written: a pipe whose reader left.
bool Write(HANDLE handle, FILE* stream, const Text& text) {
  // A console takes UTF-16 whatever its code page; a pipe or file the UTF-8 bytes.
  DWORD mode;
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = Wide(text);
    DWORD written;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
  }
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

class WindowsLock : public TreeLock {
 public:
  explicit WindowsLock(HANDLE file) : file_(file) {}
  ~WindowsLock() override { CloseHandle(file_); }

 private:
  HANDLE file_;
};


// A variable of the environment in UTF-8; empty when it is not set.
Text EnvironmentValue(const wchar_t* name) {
  const DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
  if (length == 0) return Text();
  std::wstring value(length, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), length));
  return Utf8(value);
}

}  // namespace

Text NativeSystem::AbsolutePath(const Text& path) {
  const std::wstring wide = Wide(path);
  std::wstring full(32768, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return path;
  full.resize(length);
  // A folder given with a trailing backslash is the same folder; a drive's
  // root keeps its own.
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return Utf8(full);
}

PathInfo NativeSystem::InspectPath(const Text& path) {
  const DWORD attributes = GetFileAttributesW(Long(AbsolutePath(path)).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {PathKind::missing, ErrorText(GetLastError())};
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {PathKind::folder, Text()};
  return {(attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? PathKind::link : PathKind::file, Text()};
}

Result<FolderListing> NativeSystem::ReadFolder(const Text& folder) {
  HANDLE self = CreateFileW(Long(folder).c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (self == INVALID_HANDLE_VALUE) return Failure{ErrorText(GetLastError())};
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(self, &info);
  const DWORD infoError = GetLastError();
  CloseHandle(self);
  if (!known) return Failure{ErrorText(infoError)};
  FolderListing listing;
  listing.identity = std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
                     std::to_string(info.nFileIndexLow);
  listing.device = std::to_string(info.dwVolumeSerialNumber);
  const std::wstring pattern = Long(folder) + (folder.ends_with('\\') ? L"*" : L"\\*");
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return listing;
    return Failure{ErrorText(error)};
  }
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    // A link to a folder is walked as the folder; one to a file is listed
    // as a link, never read.
    const DWORD attributes = entry.dwFileAttributes;
    ((attributes & FILE_ATTRIBUTE_DIRECTORY)       ? listing.folders
     : (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? listing.links
                                                   : listing.files)
        .push_back(Utf8(name));
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return listing;
}

// A file just made reaches the disk with its name in its folder; where it
// cannot, it goes again.
Result<std::unique_ptr<JournalFile>> Made(const Text& path, Result<std::unique_ptr<JournalFile>> file) {
  if (!file) return file;
  if (const Result<> flushed = FlushFolderOf(FolderOfPath(path, '\\')); !flushed) {
    file->reset();
    DeleteFileW(Long(path).c_str());
    return Failure{flushed.reason()};
  }
  return file;
}

Result<std::unique_ptr<JournalFile>> NativeSystem::CreateNewFile(const Text& path) {
  if (const Result<> made = MakeFolders(FolderOfPath(path, '\\')); !made) return Failure{made.reason()};
  return Made(path, OpenJournal(path, CREATE_NEW));
}

Result<std::unique_ptr<JournalFile>> NativeSystem::AppendTo(const Text& path, bool create) {
  const Text absolute = AbsolutePath(path);
  if (!create || PathExists(absolute)) return OpenJournal(absolute, OPEN_EXISTING);
  if (const Result<> made = MakeFolders(FolderOfPath(absolute, '\\')); !made) return Failure{made.reason()};
  // Another run that made it in the meantime made it whole.
  Result<std::unique_ptr<JournalFile>> file = OpenJournal(absolute, CREATE_NEW);
  if (!file) return PathExists(absolute) ? OpenJournal(absolute, OPEN_EXISTING) : std::move(file);
  return Made(absolute, std::move(file));
}

Result<Text> NativeSystem::ReadWholeFile(const Text& path) {
  HANDLE file = OpenForReading(AbsolutePath(path));
  if (file == INVALID_HANDLE_VALUE) return Failure{ErrorText(GetLastError())};
  Result<Text> bytes = ReadAll([file](std::span<char> piece) -> Result<std::size_t> {
    DWORD got = 0;
    if (!ReadFile(file, piece.data(), static_cast<DWORD>(std::min<std::size_t>(piece.size(), 1 << 20)), &got,
                  nullptr))
      return Failure{ErrorText(GetLastError())};
    return static_cast<std::size_t>(got);
  });
  CloseHandle(file);
  return bytes;
}

Result<std::unique_ptr<PieceReader>> NativeSystem::OpenToRead(const Text& path) {
  HANDLE file = OpenForReading(AbsolutePath(path));
  if (file == INVALID_HANDLE_VALUE) return Failure{ErrorText(GetLastError())};
  return std::unique_ptr<PieceReader>(std::make_unique<WindowsPieces>(file));
}

bool NativeSystem::PathExists(const Text& path) {
  return GetFileAttributesW(Long(AbsolutePath(path)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool NativeSystem::RunHolds(const Text& journal) {
  HANDLE file = OpenForReading(AbsolutePath(journal));
  if (file == INVALID_HANDLE_VALUE) return false;
  OVERLAPPED at{};
  at.Offset = kLockedByte;
  const bool free = LockFileEx(file, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
  if (free) UnlockFileEx(file, 0, 1, 0, &at);
  CloseHandle(file);
  return !free;
}

Text NativeSystem::StateFolder() {
  const Text folder = EnvironmentValue(L"LOCALAPPDATA");
  return folder.empty() ? Text() : folder + "\\Lirenno";
}

Text NativeSystem::ConfigPath() {
  const Text folder = EnvironmentValue(L"APPDATA");
  return folder.empty() ? Text() : folder + "\\Lirenno\\config.toml";
}

Text NativeSystem::HomeFolder() {
  const DWORD length = GetEnvironmentVariableW(L"USERPROFILE", nullptr, 0);
  if (length == 0) return Text();
  std::wstring value(length, L'\0');
  value.resize(GetEnvironmentVariableW(L"USERPROFILE", value.data(), length));
  return Utf8(value);
}

std::vector<Text> NativeSystem::FileNamesIn(const Text& folder) {
  std::vector<Text> names;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((Long(folder) + L"\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do names.push_back(Utf8(entry.cFileName));
  while (FindNextFileW(find, &entry));
  FindClose(find);
  return names;
}

Text NativeSystem::JournalNameNow(int number) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return JournalName(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, number);
}

NativeSystem::NativeSystem() : files_(std::make_unique<WindowsFileSystem>()) {}

// Long paths through the wide calls; 255 UTF-16 units a name.
NameRules NativeSystem::Rules() const { return {'\\', 0, 255, LengthUnit::utf16Units}; }

Text NativeSystem::UtcNow() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond, now.wMilliseconds);
  return stamp;
}

Result<std::unique_ptr<TreeLock>> NativeSystem::LockTree(const Text& root,
                                                       const std::function<void(const Text& holder)>* waiting) {
  if (StateFolder().empty()) return std::unique_ptr<TreeLock>();
  HANDLE folder = CreateFileW(Long(AbsolutePath(root)).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return Failure{root + ": " + ErrorText(GetLastError())};
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(folder, &info);
  CloseHandle(folder);
  if (!known) return Failure{root + ": " + ErrorText(GetLastError())};
  const Text locks = StateFolder() + "\\locks";
  if (const Result<> made = MakeFolders(locks); !made)
    return Failure{"cannot lock " + root + " in " + locks + ": " + made.reason()};
  const Text path = locks + "\\" + std::to_string(info.dwVolumeSerialNumber) + "-" +
                    std::to_string((static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow) +
                    ".lock";
  HANDLE file = CreateFileW(Long(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return Failure{"cannot lock " + root + " in " + locks + ": " + ErrorText(GetLastError())};
  // The lock goes with its holder's process: one left by a killed run is free.
  auto tryLock = [&] {
    OVERLAPPED at{};
    at.Offset = kLockedByte;
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
  };
  if (!tryLock()) {
    char number[32] = {};
    DWORD got = 0;
    OVERLAPPED start{};
    ReadFile(file, number, sizeof number - 1, &got, &start);
    const Text holder = "process " + (got > 0 ? Text(number, got) : Text("?"));
    if (!waiting) {
      CloseHandle(file);
      return Failure{"another run (" + holder + ") works on " + root};
    }
    (*waiting)(holder);
    // Looked at again and again, so that Ctrl+C ends the wait.
    while (!tryLock()) {
      if (Stopping()) {
        CloseHandle(file);
        return Failure{"stopped while waiting for the run of " + holder};
      }
      Sleep(100);
    }
  }
  // The holder's number is for the message of a run that finds it taken.
  const Text pid = std::to_string(GetCurrentProcessId());
  DWORD written = 0;
  OVERLAPPED start{};
  WriteFile(file, pid.data(), static_cast<DWORD>(pid.size()), &written, &start);
  return std::unique_ptr<TreeLock>(std::make_unique<WindowsLock>(file));
}

void NativeSystem::WatchForStop() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

bool NativeSystem::StopRequested() { return Stopping(); }

bool NativeSystem::ErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

// A write to an output that is gone is a stop request.
void NativeSystem::WriteOut(const Text& text) {
  if (outputGone) return;
  if (!Write(GetStdHandle(STD_OUTPUT_HANDLE), stdout, text)) {
    outputGone = true;
    InterlockedExchange(&stopRequested, 1);
  }
}

bool NativeSystem::OutputGone() { return outputGone; }

void NativeSystem::WriteError(const Text& text) { Write(GetStdHandle(STD_ERROR_HANDLE), stderr, text); }
