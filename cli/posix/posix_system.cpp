// lirenno-cli's system calls on Linux.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "cli/journal.h"
#include "cli/native_system.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

Text ErrorText(int error) { return std::strerror(error); }

class FileSource : public ByteSource {
 public:
  explicit FileSource(int fd, std::int64_t size) : fd_(fd), size_(size) {}
  ~FileSource() override { close(fd_); }
  std::int64_t Size() override { return size_; }
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    std::size_t placed = 0;
    while (placed < out.size()) {
      const ssize_t got = pread(fd_, out.data() + placed, out.size() - placed, static_cast<off_t>(position + placed));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      placed += static_cast<std::size_t>(got);
    }
    return placed;
  }

 private:
  int fd_;
  std::int64_t size_;
};

constexpr const char* kNotRegular = "not a regular file";

struct OpenFile {
  int fd;
  std::int64_t size;
};

// Opens a regular file for reading; a pipe or device is not opened at all,
// so that reading its "tags" can neither block nor consume anything.
Result<OpenFile> OpenRegular(const Text& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Failure{ErrorText(errno)};
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return Failure{kNotRegular};
  }
  return OpenFile{fd, static_cast<std::int64_t>(info.st_size)};
}

int RenameNoReplace(const char* from, const char* to) {
  return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
}

class PosixFileSystem : public SystemFileSystem {
 public:
  std::unique_ptr<ByteSource> Open(const Text& path) override {
    const Result<OpenFile> file = OpenRegular(path);
    if (!file) return nullptr;
    return std::make_unique<FileSource>(file->fd, file->size);
  }

  ReadCheck CheckRead(const Text& path) override {
    const Result<OpenFile> file = OpenRegular(path);
    if (!file) return {file.reason() == kNotRegular, file.reason() == kNotRegular ? Text() : file.reason()};
    close(file->fd);
    return {};
  }

  // Anything lstat cannot rule out counts as taken: a name is only ever
  // given when it is surely free. A name too long to be one is tried, so
  // that the system's reason is what the user reads.
  bool Exists(const Text& path) override {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR && errno != ENAMETOOLONG);
  }

  // Renaming needs no write permission on the file itself; there is no mark
  // to lift.
  std::optional<bool> ReadOnly(const Text&) override { return false; }
  bool SetReadOnly(const Text&, bool) override { return true; }

  RenameResult Rename(const Text& from, const Text& to) override {
    if (RenameNoReplace(from.c_str(), to.c_str()) == 0) return {true, Text()};
    if (errno != EINVAL && errno != ENOSYS) return {false, ErrorText(errno)};
    // No such rename in this file system: a second link fails on a taken
    // name as well, and the first link goes once the second stands.
    if (link(from.c_str(), to.c_str()) == 0) {
      if (unlink(from.c_str()) == 0) return {true, Text()};
      const int error = errno;
      unlink(to.c_str());
      return {false, ErrorText(error)};
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return {false, ErrorText(errno)};
    // Neither (FAT, some network shares): the target is checked just before
    // a plain rename. Only a program that creates this very name in the
    // same instant could be replaced.
    if (Exists(to)) return {false, ErrorText(EEXIST)};
    if (rename(from.c_str(), to.c_str()) == 0) return {true, Text()};
    return {false, ErrorText(errno)};
  }

  bool IgnoresCase(const Text&) override { return false; }
};

class PosixJournal : public JournalFile {
 public:
  explicit PosixJournal(int fd) : fd_(fd) {}
  ~PosixJournal() override { close(fd_); }
  Result<> Append(const Text& lines) override {
    std::size_t written = 0;
    while (written < lines.size()) {
      const ssize_t put = write(fd_, lines.data() + written, lines.size() - written);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return Failure{ErrorText(put < 0 ? errno : ENOSPC)};
      written += static_cast<std::size_t>(put);
    }
    if (fsync(fd_) != 0) return Failure{ErrorText(errno)};
    return Done{};
  }

 private:
  int fd_;
};

volatile std::sig_atomic_t stopRequested = 0;

void OnStop(int) { stopRequested = 1; }

void Write(FILE* stream, const Text& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

PathInfo NativeSystem::InspectPath(const Text& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return {PathKind::missing, ErrorText(errno)};
  return {S_ISDIR(info.st_mode) ? PathKind::folder : PathKind::file, Text()};
}

Text NativeSystem::AbsolutePath(const Text& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
  Text text = absolute.string();
  // A folder given with a trailing slash is the same folder.
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

FolderRead NativeSystem::ReadFolder(const Text& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return {std::nullopt, ErrorText(errno)};
  FolderListing listing;
  struct stat self;
  if (fstat(dirfd(dir), &self) != 0) {
    const int error = errno;
    closedir(dir);
    return {std::nullopt, ErrorText(error)};
  }
  listing.identity = std::to_string(self.st_dev) + ":" + std::to_string(self.st_ino);
  listing.device = std::to_string(self.st_dev);
  while (const dirent* entry = readdir(dir)) {
    const Text name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Links are followed to what they name; a dangling one is listed as a
    // file, so that the run says it cannot be read. The entry's own type
    // spares the other entries a call each.
    bool isFolder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info;
      isFolder = fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    (isFolder ? listing.folders : listing.files).push_back(name);
  }
  closedir(dir);
  return {listing, Text()};
}

Result<std::unique_ptr<JournalFile>> NativeSystem::CreateJournal(const Text& path) {
  std::error_code made;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, made);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Failure{ErrorText(errno)};
  // The new entry in its folder reaches the disk too.
  auto journal = std::make_unique<PosixJournal>(fd);
  if (const Result<> header = journal->Append(kJournalHeader); !header) return Failure{header.reason()};
  const int dirFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return std::unique_ptr<JournalFile>(std::move(journal));
}

Result<std::unique_ptr<JournalFile>> NativeSystem::ReopenJournal(const Text& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return Failure{ErrorText(errno)};
  return std::unique_ptr<JournalFile>(std::make_unique<PosixJournal>(fd));
}

Result<Text> NativeSystem::ReadWholeFile(const Text& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure{ErrorText(errno)};
  Text bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      return Failure{ErrorText(error)};
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  return bytes;
}

bool NativeSystem::PathExists(const Text& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

Text NativeSystem::StateFolder() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') return Text(state) + "/lirenno";
  if (const char* home = std::getenv("HOME"); home && home[0]) return Text(home) + "/.local/state/lirenno";
  return Text();
}

std::vector<Text> NativeSystem::FileNamesIn(const Text& folder) {
  std::vector<Text> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) names.push_back(entry->d_name);
    closedir(dir);
  }
  return names;
}

Text NativeSystem::JournalNameNow(int number) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return JournalName(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                     number);
}

void NativeSystem::WatchForStop() {
  struct sigaction action{};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

NativeSystem::NativeSystem() : files_(std::make_unique<PosixFileSystem>()) {}

// 255 bytes a name, no limit on the whole path.
NameRules NativeSystem::Rules() const { return {'/', 0, 255, LengthUnit::bytes}; }

bool NativeSystem::StopRequested() { return stopRequested != 0; }

bool NativeSystem::ErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void NativeSystem::WriteOut(const Text& text) { Write(stdout, text); }

void NativeSystem::WriteError(const Text& text) { Write(stderr, text); }
