// lirenno-cli's system calls on Linux.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "cli/journal/journal.h"
#include "cli/system/last_opened.h"
#include "cli/system/native_system.h"
#include "cli/system/read_all.h"
#include "cli/system/stoppable_source.h"
#include "text/path_parts.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

Text ErrorText(int error) { return std::strerror(error); }

// Set by the signal handlers and by a failed write, read by the reading
// threads too: an atomic that needs no lock, so a handler may set it.
std::atomic<bool> stopRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free);
bool outputGone = false;

void OnStop(int) { stopRequested = true; }

bool Stopping() { return stopRequested; }

class FileSource : public ByteSource {
 public:
  explicit FileSource(int fd, std::int64_t size) : fd_(fd), size_(size) {}
  ~FileSource() override { close(fd_); }
  std::int64_t Size() override { return size_; }
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    std::size_t placed = 0;
    while (placed < out.size()) {
      const ssize_t got = pread(fd_, out.data() + placed, out.size() - placed, static_cast<off_t>(position + placed));
      // A stop request interrupts a slow read (the handlers do not restart it).
      if (got < 0 && errno == EINTR && !Stopping()) continue;
      if (got < 0 && errno != EINTR && error_.empty()) error_ = ErrorText(errno);
      if (got <= 0) break;
      placed += static_cast<std::size_t>(got);
    }
    return placed;
  }
  Text ReadError() const override { return error_; }

 private:
  int fd_;
  std::int64_t size_;
  Text error_;
};

constexpr const char* kNotRegular = "not a regular file";

struct OpenFile {
  int fd;
  struct statx info;
};

// What a file is, its birth time where the file system keeps one.
int StatOf(int folder, const char* path, int flags, struct statx& info) {
  return statx(folder, path, flags | AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &info);
}

// Opens a regular file for reading, never through a link. The walk has
// told pipes and devices apart before, so that they are never opened; one
// that took a file's place since is closed again unread.
Result<OpenFile> OpenRegular(const Text& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Failure{errno == ELOOP ? Text("a link") : ErrorText(errno)};
  OpenFile file{fd, {}};
  if (StatOf(fd, "", AT_EMPTY_PATH, file.info) != 0 || !S_ISREG(file.info.stx_mode)) {
    close(fd);
    return Failure{kNotRegular};
  }
  return file;
}

int RenameNoReplace(const char* from, const char* to) {
  return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
}

// File systems whose inode numbers change when they are mounted again.
bool NumbersUnstable(const Text& path) {
  struct statfs info;
  if (statfs(path.c_str(), &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0x4d44:      // FAT
    case 0x2011BAB0:  // exFAT
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE: exFAT and NTFS drivers among them
      return true;
    default:
      return false;
  }
}

// The bytes of source into target, then its mode and times, then the disk;
// the error of the first step that failed, 0 when none did.
int CopyBytes(int source, int target, const struct statx& info) {
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t got = read(source, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    for (ssize_t put = 0; put < got;) {
      const ssize_t wrote = write(target, buffer.data() + put, static_cast<std::size_t>(got - put));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return wrote < 0 ? errno : ENOSPC;
      put += wrote;
    }
  }
  const struct timespec times[2] = {{info.stx_atime.tv_sec, info.stx_atime.tv_nsec},
                                     {info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec}};
  if (fchmod(target, info.stx_mode & 07777) != 0 || futimens(target, times) != 0) return errno;
  if (fsync(target) != 0) return errno;
  return 0;
}

// A folder's new, renamed and removed entries reach the disk with the
// folder. A file system that cannot flush a folder (EINVAL) keeps nothing
// to flush.
Result<> SyncFolder(const Text& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure{ErrorText(errno)};
  const int synced = fsync(fd);
  const int error = errno;
  close(fd);
  if (synced != 0 && error != EINVAL) return Failure{ErrorText(error)};
  return Done{};
}

Text FolderOf(const Text& path) {
  return path.find('/') == Text::npos ? Text(".") : FolderOfPath(path, '/');
}

class PosixFileSystem : public SystemFileSystem {
 public:
  // The stamp of the file opened last answers the next Stamp of its path.
  std::unique_ptr<ByteSource> Open(const Text& path) override {
    std::optional<FileStamp> stamp;
    std::unique_ptr<ByteSource> source = OpenStamped(path, stamp);
    if (source) opened_.Keep(path, *stamp);
    return source;
  }

  std::unique_ptr<ByteSource> OpenStamped(const Text& path, std::optional<FileStamp>& stamp) override {
    const Result<OpenFile> file = OpenRegular(path);
    if (!file) return nullptr;
    stamp = Of(path, file->info);
    return std::make_unique<StoppableSource>(
        std::make_unique<FileSource>(file->fd, static_cast<std::int64_t>(file->info.stx_size)), Stopping);
  }

  ReadCheck CheckRead(const Text& path) override {
    const Result<OpenFile> file = OpenRegular(path);
    if (!file) return {file.reason() == kNotRegular, file.reason() == kNotRegular ? Text() : file.reason()};
    close(file->fd);
    return {};
  }

  std::optional<FileStamp> Stamp(const Text& path) override {
    if (std::optional<FileStamp> opened = opened_.StampOf(path)) return opened;
    struct statx info;
    if (StatOf(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, info) != 0) return std::nullopt;
    return Of(path, info);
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

  Result<> Rename(const Text& from, const Text& to) override {
    opened_.Forget();
    const unsigned refused = Refusals(to);
    if (!(refused & kNoFlag)) {
      if (RenameNoReplace(from.c_str(), to.c_str()) == 0) return Done{};
      if (errno != EINVAL && errno != ENOSYS) return Failure{ErrorText(errno)};
      Refuses(to, kNoFlag);
    }
    // No such rename in this file system: a second link fails on a taken
    // name as well, and the first link goes once the second stands.
    if (!(refused & kNoLink)) {
      if (link(from.c_str(), to.c_str()) == 0) {
        if (unlink(from.c_str()) == 0) return Done{};
        const int error = errno;
        unlink(to.c_str());
        return Failure{ErrorText(error)};
      }
      if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return Failure{ErrorText(errno)};
      Refuses(to, kNoLink);
    }
    // Neither (FAT, some network shares): the target is checked just before
    // a plain rename. Only a program that creates this very name in the
    // same instant could be replaced.
    if (Exists(to)) return Failure{ErrorText(EEXIST)};
    if (rename(from.c_str(), to.c_str()) == 0) return Done{};
    return Failure{ErrorText(errno)};
  }

  Result<> RemoveName(const Text& path) override {
    if (unlink(path.c_str()) == 0) return Done{};
    return Failure{ErrorText(errno)};
  }

  // The folder is in its parent on the disk before a rename into it is made.
  Result<> MakeFolder(const Text& path) override {
    if (mkdir(path.c_str(), 0777) != 0) return Failure{ErrorText(errno)};
    return SyncFolder(FolderOf(path));
  }

  Result<> RemoveFolder(const Text& path) override {
    if (rmdir(path.c_str()) == 0) return Done{};
    return Failure{ErrorText(errno)};
  }

  Result<> CopyNew(const Text& from, const Text& to) override {
    const Result<OpenFile> source = OpenRegular(from);
    if (!source) return Failure{source.reason()};
    const int target = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (target < 0) {
      const int error = errno;
      close(source->fd);
      return Failure{ErrorText(error)};
    }
    const int error = CopyBytes(source->fd, target, source->info);
    close(source->fd);
    if (close(target) != 0 || error != 0) {
      unlink(to.c_str());
      return Failure{ErrorText(error != 0 ? error : EIO)};
    }
    return Done{};
  }

  std::optional<std::uint64_t> FreeSpace(const Text& folder) override {
    struct statvfs info;
    if (statvfs(folder.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
  }

  Result<> FlushFolder(const Text& folder) override { return SyncFolder(folder); }

  // Found out per folder: the file's own name with its case turned names
  // the same file where the folder ignores case. Asked for every name the
  // engine looks at: the folder of the last answer is compared in place.
  bool IgnoresCase(const Text& path) override {
    const std::size_t slash = path.rfind('/');
    const std::size_t cut = slash == Text::npos ? 0 : slash;
    const std::string_view folder(path.data(), cut);
    const std::lock_guard<std::mutex> guard(caseGuard_);
    if (lastFolder_ && folder == *lastFolder_) return lastIgnores_;
    const Text folderText(folder);
    auto known = ignoresCase_.find(folderText);
    if (known == ignoresCase_.end()) {
      const std::optional<bool> probed = Probe(path, slash);
      // A folder is known only from a file of it at hand.
      if (!probed) return false;
      known = ignoresCase_.emplace(folderText, *probed).first;
    }
    lastFolder_ = known->first;
    lastIgnores_ = known->second;
    return lastIgnores_;
  }

 private:
  FileStamp Of(const Text& path, const struct statx& info) {
    const dev_t device = makedev(info.stx_dev_major, info.stx_dev_minor);
    bool numbersUnstable;
    {
      // Asked from the threads that read ahead too.
      const std::lock_guard<std::mutex> guard(unstableGuard_);
      auto unstable = unstable_.find(device);
      if (unstable == unstable_.end()) unstable = unstable_.emplace(device, NumbersUnstable(path)).first;
      numbersUnstable = unstable->second;
    }
    auto nanoseconds = [](const struct statx_timestamp& at) {
      return static_cast<std::int64_t>(at.tv_sec) * 1'000'000'000 + at.tv_nsec;
    };
    const std::int64_t time = nanoseconds(info.stx_mtime);
    const auto size = static_cast<std::uint64_t>(info.stx_size);
    const FileIdentity identity =
        numbersUnstable ? FileIdentity{FileIdentity::Kind::sizeAndTime, size, static_cast<std::uint64_t>(time)}
                        : FileIdentity{FileIdentity::Kind::inode, static_cast<std::uint64_t>(device),
                                       static_cast<std::uint64_t>(info.stx_ino)};
    std::optional<std::uint64_t> born;
    if (info.stx_mask & STATX_BTIME) born = static_cast<std::uint64_t>(nanoseconds(info.stx_btime));
    return {identity, size, time, static_cast<std::uint64_t>(device), born};
  }

  // Whether the folder of path ignores case; none when path names no entry.
  static std::optional<bool> Probe(const Text& path, std::size_t slash) {
    const std::size_t start = slash == Text::npos ? 0 : slash + 1;
    Text turned = path;
    bool changed = false;
    for (std::size_t i = start; i < turned.size(); ++i) {
      char& c = turned[i];
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        c = static_cast<char>(c ^ 0x20);
        changed = true;
      }
    }
    struct stat own, other;
    if (lstat(path.c_str(), &own) != 0) return std::nullopt;
    // A name without letters tells nothing; such folders are taken as most are.
    if (!changed) return false;
    return lstat(turned.c_str(), &other) == 0 && other.st_dev == own.st_dev && other.st_ino == own.st_ino;
  }

  // What a file system refused of the safe renames, found out once for
  // each: on a share every refusal is a round trip.
  static constexpr unsigned kNoFlag = 1;  // renameat2's RENAME_NOREPLACE
  static constexpr unsigned kNoLink = 2;  // a second link

  // Where nothing was refused yet, no folder is looked at.
  unsigned Refusals(const Text& path) {
    const std::lock_guard<std::mutex> guard(refusedGuard_);
    if (refused_.empty()) return 0;
    const std::optional<dev_t> device = DeviceOfFolder(path);
    const auto found = device ? refused_.find(*device) : refused_.end();
    return found == refused_.end() ? 0 : found->second;
  }

  void Refuses(const Text& path, unsigned what) {
    const std::lock_guard<std::mutex> guard(refusedGuard_);
    if (const std::optional<dev_t> device = DeviceOfFolder(path)) refused_[*device] |= what;
  }

  // The device of path's folder, each folder looked at once.
  std::optional<dev_t> DeviceOfFolder(const Text& path) {
    const Text folder = FolderOf(path);
    if (const auto known = folderDevices_.find(folder); known != folderDevices_.end()) return known->second;
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) return std::nullopt;
    folderDevices_.emplace(folder, info.st_dev);
    return info.st_dev;
  }

  // The renames of a run are made on many threads at once.
  std::mutex refusedGuard_;
  std::map<dev_t, unsigned> refused_;
  std::map<Text, dev_t> folderDevices_;
  LastOpened opened_;
  std::mutex caseGuard_;
  std::mutex unstableGuard_;
  std::map<dev_t, bool> unstable_;
  std::map<Text, bool> ignoresCase_;
  std::optional<std::string_view> lastFolder_;  // a key of ignoresCase_
  bool lastIgnores_ = false;
};

class PosixJournal : public JournalFile {
 public:
  explicit PosixJournal(int fd) : fd_(fd) {}
  ~PosixJournal() override { close(fd_); }
  Result<> Append(const Text& lines) override {
    if (const Result<> written = Write(lines); !written) return written;
    if (fsync(fd_) != 0) return Failure{ErrorText(errno)};
    return Done{};
  }

  Result<> Write(const Text& lines) override {
    std::size_t written = 0;
    while (written < lines.size()) {
      const ssize_t put = write(fd_, lines.data() + written, lines.size() - written);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return Failure{ErrorText(put < 0 ? errno : ENOSPC)};
      written += static_cast<std::size_t>(put);
    }
    return Done{};
  }

  Result<> HoldForRun() override {
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) return Failure{ErrorText(errno)};
    return Done{};
  }

 private:
  int fd_;
};

class PosixPieces : public PieceReader {
 public:
  explicit PosixPieces(int fd) : fd_(fd) {}
  ~PosixPieces() override { close(fd_); }
  Result<std::size_t> ReadAt(std::uint64_t offset, std::span<char> piece) override {
    std::size_t placed = 0;
    while (placed < piece.size()) {
      const ssize_t got = pread(fd_, piece.data() + placed, piece.size() - placed, static_cast<off_t>(offset + placed));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return Failure{ErrorText(errno)};
      if (got == 0) break;
      placed += static_cast<std::size_t>(got);
    }
    return placed;
  }

 private:
  int fd_;
};

// Opens a file to append to. A file whose last line was cut off (a run
// killed while writing it, a disk that was full) gets its line end first,
// so that no record is joined to a cut one.
Result<std::unique_ptr<JournalFile>> Appending(const Text& path, int flags) {
  const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | flags, 0600);
  if (fd < 0) return Failure{ErrorText(errno)};
  auto journal = std::make_unique<PosixJournal>(fd);
  char last = '\n';
  const off_t size = lseek(fd, 0, SEEK_END);
  if (size > 0 && pread(fd, &last, 1, size - 1) == 1 && last != '\n')
    if (const Result<> ended = journal->Append("\n"); !ended) return Failure{ended.reason()};
  return std::unique_ptr<JournalFile>(std::move(journal));
}

void Write(FILE* stream, const Text& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

class PosixLock : public TreeLock {
 public:
  explicit PosixLock(int fd) : fd_(fd) {}
  ~PosixLock() override { close(fd_); }

 private:
  int fd_;
};

// The folder and those above it, as far as they are missing.
Result<> MakeFolders(const Text& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? Result<>(Done{}) : Failure{ErrorText(ENOTDIR)};
  if (folder != FolderOf(folder))
    if (const Result<> above = MakeFolders(FolderOf(folder)); !above) return above;
  if (mkdir(folder.c_str(), 0700) != 0) return errno == EEXIST ? Result<>(Done{}) : Failure{ErrorText(errno)};
  // A state folder made lies in its parent on the disk before anything is put in it.
  return SyncFolder(FolderOf(folder));
}

}  // namespace

NativeSystem::NativeSystem() : files_(std::make_unique<PosixFileSystem>()) {}

// 255 bytes a name, no limit on the whole path.
NameRules NativeSystem::Rules() const { return {'/', 0, 255, LengthUnit::bytes}; }

PathInfo NativeSystem::InspectPath(const Text& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return {PathKind::missing, ErrorText(errno)};
  if (S_ISLNK(info.st_mode)) {
    // A link to a folder is walked as the folder; any other link is one.
    const bool folder = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    return {folder ? PathKind::folder : PathKind::link, Text()};
  }
  return {S_ISDIR(info.st_mode) ? PathKind::folder : S_ISREG(info.st_mode) ? PathKind::file : PathKind::other, Text()};
}

Text NativeSystem::AbsolutePath(const Text& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // ".." is the system's: the parent of where a link leads, as ls and the
  // kernel take it, not the folder that holds the link. The part up to the
  // last ".." is resolved by the system, the rest only tidied.
  std::filesystem::path resolved, rest;
  bool afterParent = false;
  for (const std::filesystem::path& part : absolute) {
    if (part == "..") afterParent = true;
  }
  if (afterParent) {
    std::filesystem::path upTo;
    std::vector<std::filesystem::path> parts(absolute.begin(), absolute.end());
    std::size_t last = 0;
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (parts[i] == "..") last = i;
    for (std::size_t i = 0; i <= last; ++i) upTo /= parts[i];
    for (std::size_t i = last + 1; i < parts.size(); ++i) rest /= parts[i];
    resolved = std::filesystem::weakly_canonical(upTo, error);
    if (error) resolved = upTo.lexically_normal();
  }
  Text text = (afterParent ? (resolved / rest).lexically_normal() : absolute.lexically_normal()).string();
  // A folder given with a trailing slash is the same folder.
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

Result<FolderListing> NativeSystem::ReadFolder(const Text& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return Failure{ErrorText(errno)};
  FolderListing listing;
  struct stat self;
  if (fstat(dirfd(dir), &self) != 0) {
    const int error = errno;
    closedir(dir);
    return Failure{ErrorText(error)};
  }
  listing.identity = std::to_string(self.st_dev) + ":" + std::to_string(self.st_ino);
  listing.device = std::to_string(self.st_dev);
  while (const dirent* entry = readdir(dir)) {
    const Text name = entry->d_name;
    if (name == "." || name == "..") continue;
    // The entry's own type spares the other entries a call each. Links are
    // followed to what they name: a link to a folder is walked, a link to
    // anything else is listed as a link, never read.
    unsigned char type = entry->d_type;
    struct stat info;
    if (type == DT_UNKNOWN && fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
      type = S_ISLNK(info.st_mode) ? DT_LNK : S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_FIFO;
    if (type == DT_LNK)
      type = fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode) ? DT_DIR : DT_LNK;
    if (type == DT_DIR)
      listing.folders.push_back(name);
    else if (type == DT_LNK)
      listing.links.push_back(name);
    else if (type == DT_REG || type == DT_UNKNOWN)
      listing.files.push_back(name);
    else
      listing.others.push_back(name);
  }
  closedir(dir);
  return listing;
}

Result<std::unique_ptr<JournalFile>> NativeSystem::CreateNewFile(const Text& path) {
  const Text folder = FolderOf(path);
  if (const Result<> made = MakeFolders(folder); !made) return Failure{made.reason()};
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Failure{ErrorText(errno)};
  auto file = std::make_unique<PosixJournal>(fd);
  if (const Result<> synced = SyncFolder(folder); !synced) {
    file.reset();
    unlink(path.c_str());
    return Failure{synced.reason()};
  }
  return std::unique_ptr<JournalFile>(std::move(file));
}

Result<std::unique_ptr<JournalFile>> NativeSystem::AppendTo(const Text& path, bool create) {
  if (!create || PathExists(path)) return Appending(path, 0);
  if (const Result<> made = MakeFolders(FolderOf(path)); !made) return Failure{made.reason()};
  // Made here (the index's first record): its name reaches the disk with
  // its folder. Another run that made it in the meantime made it whole.
  Result<std::unique_ptr<JournalFile>> file = Appending(path, O_CREAT | O_EXCL);
  if (!file) return PathExists(path) ? Appending(path, 0) : std::move(file);
  if (const Result<> synced = SyncFolder(FolderOf(path)); !synced) return Failure{synced.reason()};
  return file;
}

Result<Text> NativeSystem::ReadWholeFile(const Text& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure{ErrorText(errno)};
  Result<Text> bytes = ReadAll([fd](std::span<char> chunk) -> Result<std::size_t> {
    for (;;) {
      const ssize_t got = read(fd, chunk.data(), chunk.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return Failure{ErrorText(errno)};
      return static_cast<std::size_t>(got);
    }
  });
  close(fd);
  return bytes;
}

Result<std::unique_ptr<PieceReader>> NativeSystem::OpenToRead(const Text& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure{ErrorText(errno)};
  return std::unique_ptr<PieceReader>(std::make_unique<PosixPieces>(fd));
}

bool NativeSystem::PathExists(const Text& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

bool NativeSystem::RunHolds(const Text& journal) {
  const int fd = open(journal.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

Text NativeSystem::StateFolder() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') return Text(state) + "/lirenno";
  if (const char* home = std::getenv("HOME"); home && home[0]) return Text(home) + "/.local/state/lirenno";
  return Text();
}

Text NativeSystem::HomeFolder() {
  const char* home = std::getenv("HOME");
  return home ? Text(home) : Text();
}

Text NativeSystem::ConfigPath() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
    return Text(config) + "/lirenno/config.toml";
  if (const char* home = std::getenv("HOME"); home && home[0]) return Text(home) + "/.config/lirenno/config.toml";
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

Text NativeSystem::UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return stamp;
}

Result<std::unique_ptr<TreeLock>> NativeSystem::LockTree(const Text& root,
                                                       const std::function<void(const Text& holder)>* waiting) {
  if (StateFolder().empty()) return std::unique_ptr<TreeLock>();
  struct stat info;
  if (stat(root.c_str(), &info) != 0) return Failure{root + ": " + ErrorText(errno)};
  const Text folder = StateFolder() + "/locks";
  if (const Result<> made = MakeFolders(folder); !made)
    return Failure{"cannot lock " + root + " in " + folder + ": " + made.reason()};
  const Text path = folder + "/" + std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino) + ".lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Failure{"cannot lock " + root + " in " + folder + ": " + ErrorText(errno)};
  // The lock goes with its holder's process: one left by a killed run is free.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    char number[32] = {};
    const ssize_t got = pread(fd, number, sizeof number - 1, 0);
    const Text holder = "process " + (got > 0 ? Text(number, static_cast<std::size_t>(got)) : Text("?"));
    if (!waiting) {
      close(fd);
      return Failure{"another run (" + holder + ") works on " + root};
    }
    (*waiting)(holder);
    while (flock(fd, LOCK_EX) != 0) {
      if (errno != EINTR || Stopping()) {
        close(fd);
        return Failure{"stopped while waiting for the run of " + holder};
      }
    }
  }
  // The holder's number is for the message of a run that finds it taken.
  const Text pid = std::to_string(getpid());
  if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
  return std::unique_ptr<TreeLock>(std::make_unique<PosixLock>(fd));
}

void NativeSystem::WatchForStop() {
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a slow read returns at once.
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A closed output is a failed write and a stop request, not the end.
  signal(SIGPIPE, SIG_IGN);
}

bool NativeSystem::StopRequested() { return Stopping(); }

bool NativeSystem::ErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void NativeSystem::WriteOut(const Text& text) {
  if (outputGone) return;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    outputGone = true;
    stopRequested = true;
  }
}

bool NativeSystem::OutputGone() { return outputGone; }

void NativeSystem::WriteError(const Text& text) { Write(stderr, text); }
