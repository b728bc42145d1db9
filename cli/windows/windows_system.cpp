// lirenno-cli's system calls on Windows: the wide calls with the long-path
// prefix, UTF-8 converted to UTF-16 and back at each of them.
#include <windows.h>

#include <cstdio>
#include <io.h>

#include "cli/journal.h"
#include "cli/native_system.h"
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
  // A relative path can't take the prefix, which turns off the resolving of relative parts.
  // InspectPath, ReopenJournal, ReadWholeFile and PathExists resolve theirs with AbsolutePath
  // first.
  return wide;
}

// Takes the error code as a value, since the calls made here may change GetLastError. Line ends,
// spaces and full stops are cut from the end of the message, so that it can stand inside a longer
// line.
Text ErrorText(DWORD error) {
  wchar_t* message = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in message, hence
  // the cast and the LocalFree. IGNORE_INSERTS leaves placeholders such as %1 alone, as there are
  // no arguments for them. If there is no English text, message stays null and the number is
  // reported, as in "Windows error 5".
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  Text text = message ? Utf8(message) : Text();
  if (message) LocalFree(message);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  return text.empty() ? "Windows error " + std::to_string(error) : text;
}

// Shares reading, writing and deleting, so that a file others hold open can still be read. A
// journal open for appending needs the write share: without it this open would be refused.
HANDLE OpenForReading(const Text& path) {
  return CreateFileW(Long(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Owns the handle from construction on and closes it at the end. The size is the one measured at
// opening.
class FileSource : public ByteSource {
 public:
  FileSource(HANDLE file, std::int64_t size) : file_(file), size_(size) {}
  ~FileSource() override { CloseHandle(file_); }
  std::int64_t Size() override { return size_; }
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    std::size_t placed = 0;
    while (placed < out.size()) {
      // The position goes with each read, so no read depends on where the one before it ended.
      OVERLAPPED at{};
      const std::uint64_t from = position + placed;
      // The 64-bit position is split into two halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
      at.Offset = static_cast<DWORD>(from);
      at.OffsetHigh = static_cast<DWORD>(from >> 32);
      DWORD got = 0;
      // At most 1 MiB a call, so the cast to DWORD can't cut the count: 2.5 MiB are read as 1, 1
      // and 0.5.
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(out.size() - placed, 1 << 20));
      // The end of the file and a read error both stop here; the caller sees only a count smaller
      // than out.
      if (!ReadFile(file_, out.data() + placed, want, &got, &at) || got == 0) break;
      placed += got;
    }
    return placed;
  }

 private:
  HANDLE file_;
  std::int64_t size_;
};

class WindowsFileSystem : public SystemFileSystem {
 public:
  std::unique_ptr<ByteSource> Open(const Text& path) override {
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) {
      // No FileSource owns the handle yet, so it is closed by hand.
      CloseHandle(file);
      return nullptr;
    }
    return std::make_unique<FileSource>(file, size.QuadPart);
  }

  ReadCheck CheckRead(const Text& path) override {
    const DWORD attributes = GetFileAttributesW(Long(path).c_str());
    // A folder is answered from its attributes: CreateFileW opens folders only with
    // FILE_FLAG_BACKUP_SEMANTICS, which OpenForReading doesn't pass.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {true, Text()};
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) return {false, ErrorText(GetLastError())};
    CloseHandle(file);
    return {};
  }

  bool Exists(const Text& path) override {
    if (GetFileAttributesW(Long(path).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    // Attributes can be unreadable although the name is in use, so the error code decides.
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
    // SetFileAttributesW replaces the whole set, so the present bits are read first and only this
    // one is changed: 0x21, archive and read-only, becomes 0x20 when read-only is lifted.
    const DWORD wanted = readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY;
    return SetFileAttributesW(Long(path).c_str(), wanted) != 0;
  }

  // Without MOVEFILE_REPLACE_EXISTING a taken name is refused.
  RenameResult Rename(const Text& from, const Text& to) override {
    // Flags of 0 also leave out MOVEFILE_COPY_ALLOWED, so a move to another volume fails instead
    // of turning into a copy.
    if (MoveFileExW(Long(from).c_str(), Long(to).c_str(), 0)) return {true, Text()};
    return {false, ErrorText(GetLastError())};
  }

  bool IgnoresCase(const Text&) override { return true; }
};

// Owns the handle of an open journal. Append reports success only after all bytes are written and
// flushed, so a caller that waits for it has its lines on file before its next step.
class WindowsJournal : public JournalFile {
 public:
  explicit WindowsJournal(HANDLE file) : file_(file) {}
  ~WindowsJournal() override { CloseHandle(file_); }
  Result<> Append(const Text& lines) override {
    DWORD written = 0;
    if (!WriteFile(file_, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr) ||
        written != lines.size())
      return Failure{ErrorText(written != lines.size() && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError())};
    if (!FlushFileBuffers(file_)) return Failure{ErrorText(GetLastError())};
    return Done{};
  }

 private:
  HANDLE file_;
};

// FILE_APPEND_DATA without general write access puts every write at the end of the file, whatever
// it held. Only reading is shared, so a second open for writing is refused while this one lasts.
// The disposition decides whether the file must be new or must exist.
Result<std::unique_ptr<JournalFile>> OpenJournal(const Text& path, DWORD disposition) {
  HANDLE file = CreateFileW(Long(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, disposition,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failure{ErrorText(GetLastError())};
  return std::unique_ptr<JournalFile>(std::make_unique<WindowsJournal>(file));
}

void MakeFolders(const Text& folder) {
  const std::size_t separator = folder.rfind('\\');
  if (separator == Text::npos || separator < 3) return;
  if (GetFileAttributesW(Long(folder).c_str()) != INVALID_FILE_ATTRIBUTES) return;
  // CreateDirectoryW makes only the last part of a path, so the parents come first: for C:\a\b\c
  // with C:\a present, b is made, then c.
  MakeFolders(folder.substr(0, separator));
  // A failure isn't reported here; opening the journal in the absent folder then fails and gives
  // the reason.
  CreateDirectoryW(Long(folder).c_str(), nullptr);
}

// Set on the thread that Windows starts for console events and read by the run, hence the
// interlocked calls on both sides.
volatile LONG stopRequested = 0;

BOOL WINAPI OnConsoleEvent(DWORD) {
  InterlockedExchange(&stopRequested, 1);
  // TRUE marks the event as handled: Ctrl+C then doesn't end the process, and the run can stop
  // where it asks StopRequested.
  return TRUE;
}

void Write(HANDLE handle, FILE* stream, const Text& text) {
  // A console takes UTF-16 whatever its code page; a pipe or file the UTF-8 bytes.
  DWORD mode;
  // Succeeds only for a console, which is how a redirected output is told apart.
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = Wide(text);
    DWORD written;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stream);
  // Flushed at once, so that the reader of a pipe doesn't wait for the buffer to fill.
  std::fflush(stream);
}

}  // namespace

// Resolves against the current folder, along with . and .. parts, which the prefix added by Long
// would take literally. The path need not exist.
Text NativeSystem::AbsolutePath(const Text& path) {
  const std::wstring wide = Wide(path);
  // Room for the longest path Windows takes, 32767 units, and its terminator.
  std::wstring full(32768, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // 0 means failure, and a length not below the buffer's size means that it didn't fit; either way
  // the path goes back unchanged.
  if (length == 0 || length >= full.size()) return path;
  full.resize(length);
  // A folder given with a trailing backslash is the same folder; a drive's
  // root keeps its own.
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return Utf8(full);
}

PathInfo NativeSystem::InspectPath(const Text& path) {
  const DWORD attributes = GetFileAttributesW(Long(AbsolutePath(path)).c_str());
  // Any failure to read the attributes counts as missing, a refused access too; the text tells
  // which it was.
  if (attributes == INVALID_FILE_ATTRIBUTES) return {PathKind::missing, ErrorText(GetLastError())};
  return {(attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::folder : PathKind::file, Text()};
}

// Reads the folder's identity through a handle first, then its entries by a search. A failure in
// either gives no listing, only the reason.
FolderRead NativeSystem::ReadFolder(const Text& folder) {
  // Folders open only with FILE_FLAG_BACKUP_SEMANTICS. Links are followed, so a link and its
  // target get the same identity, by which CollectFolder recognises a folder it has been in.
  HANDLE self = CreateFileW(Long(folder).c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (self == INVALID_HANDLE_VALUE) return {std::nullopt, ErrorText(GetLastError())};
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(self, &info);
  // Taken before CloseHandle, which may change it.
  const DWORD infoError = GetLastError();
  CloseHandle(self);
  if (!known) return {std::nullopt, ErrorText(infoError)};
  FolderListing listing;
  // The colons keep the numbers apart: 1, 23, 4 and 12, 3, 4 would otherwise both read 1234.
  listing.identity = std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
                     std::to_string(info.nFileIndexLow);
  listing.device = std::to_string(info.dwVolumeSerialNumber);
  const std::wstring pattern = Long(folder) + (folder.ends_with('\\') ? L"*" : L"\\*");
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // An empty drive root has no . and .. entries, so nothing matches; that is an empty folder,
    // not a failure.
    if (error == ERROR_FILE_NOT_FOUND) return {listing, Text()};
    return {std::nullopt, ErrorText(error)};
  }
  do {
    const std::wstring name = entry.cFileName;
    // Following .. would lead the walk out of the folder it was given. In a do loop, continue
    // still runs the condition, so the next entry is fetched.
    if (name == L"." || name == L"..") continue;
    ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? listing.folders : listing.files).push_back(Utf8(name));
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return {listing, Text()};
}

Result<std::unique_ptr<JournalFile>> NativeSystem::CreateJournal(const Text& path) {
  const std::size_t separator = path.rfind('\\');
  if (separator != Text::npos) MakeFolders(path.substr(0, separator));
  // CREATE_NEW refuses a name that exists, so an earlier journal is never written over.
  Result<std::unique_ptr<JournalFile>> journal = OpenJournal(path, CREATE_NEW);
  if (!journal) return journal;
  // A journal without its header isn't handed out; its handle closes on return.
  if (const Result<> header = (*journal)->Append(kJournalHeader); !header) return Failure{header.reason()};
  return journal;
}

// The file must exist, and no header is written again: new lines follow those already there.
Result<std::unique_ptr<JournalFile>> NativeSystem::ReopenJournal(const Text& path) {
  return OpenJournal(AbsolutePath(path), OPEN_EXISTING);
}

// A read that fails midway is a failure: a journal read short would be
// undone short.
Result<Text> NativeSystem::ReadWholeFile(const Text& path) {
  HANDLE file = OpenForReading(AbsolutePath(path));
  if (file == INVALID_HANDLE_VALUE) return Failure{ErrorText(GetLastError())};
  Text bytes;
  char chunk[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      const DWORD error = GetLastError();
      CloseHandle(file);
      return Failure{ErrorText(error)};
    }
    // A successful read of no bytes is the end of the file.
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  CloseHandle(file);
  return bytes;
}

// Unlike Exists of WindowsFileSystem, takes any error as absence.
bool NativeSystem::PathExists(const Text& path) {
  return GetFileAttributesW(Long(AbsolutePath(path)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Text NativeSystem::StateFolder() {
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (length == 0) return Text();
  std::wstring value(length, L'\0');
  value.resize(GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), length));
  return value.empty() ? Text() : Utf8(value) + "\\Lirenno";
}

// Returns the names of folders too, and . and .. as well. A folder that can't be searched gives an
// empty list, not an error.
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

void NativeSystem::WatchForStop() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

// Exchanging 0 for 0 changes nothing and only reads the flag atomically. Nothing here resets it,
// so a stop once requested stays requested.
bool NativeSystem::StopRequested() { return InterlockedCompareExchange(&stopRequested, 0, 0) != 0; }

bool NativeSystem::ErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

// Handle and stream must belong to the same output, since Write uses one or the other.
void NativeSystem::WriteOut(const Text& text) { Write(GetStdHandle(STD_OUTPUT_HANDLE), stdout, text); }

void NativeSystem::WriteError(const Text& text) { Write(GetStdHandle(STD_ERROR_HANDLE), stderr, text); }
