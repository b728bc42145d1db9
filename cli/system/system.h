#pragma once
// What lirenno-cli needs of the system it runs on: posix/ on Linux, windows/
// on Windows, and a system in memory for the tests. Texts are UTF-8; the
// Windows side converts to UTF-16 at its calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "cli/system/identity.h"
#include "text/result.h"
#include "cli/system/folder_listing.h"
#include "rename/engine.h"

// Why a file gave no tags when the file system was asked for it.
struct ReadCheck {
  bool notRegular = false;  // a pipe, a device, a folder: not opened at all
  Text error;               // the system's words for why it could not be opened
};

class SystemFileSystem : public FileSystem {
 public:
  virtual ReadCheck CheckRead(const Text& path) = 0;
  // A file opened for reading its tags, from any thread, with what it is
  // (its stamp); nothing when it cannot be opened, never through a link.
  virtual std::unique_ptr<ByteSource> OpenStamped(const Text& path, std::optional<FileStamp>& stamp) = 0;
  // The entry of that name as it is now (a link itself, not what it leads
  // to); none when no entry has that name. The file opened last is known
  // without another call.
  virtual std::optional<FileStamp> Stamp(const Text& path) = 0;
  // Removes one name of a file that has another: a rename made halfway,
  // its link made and the old name not yet removed.
  virtual Result<> RemoveName(const Text& path) = 0;
  // Makes one folder, whose parent exists; fails on any entry of that name.
  virtual Result<> MakeFolder(const Text& path) = 0;
  // Removes a folder that is empty; fails on any other.
  virtual Result<> RemoveFolder(const Text& path) = 0;
  // The changes of a folder's entries (the names renamed into, out of and
  // within it) reach the disk before it returns; fails, with the system's
  // words, when they may not have.
  virtual Result<> FlushFolder(const Text& folder) = 0;
  // Copies the regular file from (never through a link) into the new file
  // to, never one that exists, with from's modification time, and flushes
  // it to the disk; what it left of to goes again when it fails.
  virtual Result<> CopyNew(const Text& from, const Text& to) = 0;
  // The bytes free to this user on the file system of folder; none when
  // the system does not say.
  virtual std::optional<std::uint64_t> FreeSpace(const Text& folder) = 0;
};

// Held while a run works on a tree; given up when it ends, also when the
// run is killed.
class TreeLock {
 public:
  virtual ~TreeLock() = default;
};

// A file of lirenno-cli's own being written (a journal, the index of the
// runs, a saved plan).
class JournalFile {
 public:
  virtual ~JournalFile() = default;
  // The lines, and all written before them, reach the disk before it
  // returns; fails, with the system's words, when they did not whole.
  virtual Result<> Append(const Text& lines) = 0;
  // The lines go to the system, and to the disk when it writes them: for
  // lines whose loss in a crash costs nothing but a look at the files.
  virtual Result<> Write(const Text& lines) = 0;
  // Held while the file is open, and given up when its process ends: the
  // journal of a run that is going is told from a killed one's (RunHolds).
  virtual Result<> HoldForRun() = 0;
};

// A file of lirenno-cli's own read a piece at a time, at any offset: a
// journal of a million renames is never held whole.
class PieceReader {
 public:
  virtual ~PieceReader() = default;
  // Places the bytes from offset on in piece and gives how many: fewer
  // only at the file's end. Fails, with the system's words, when it cannot.
  virtual Result<std::size_t> ReadAt(std::uint64_t offset, std::span<char> piece) = 0;
};

enum class PathKind { missing, folder, file, link, other };
struct PathInfo {
  PathKind kind = PathKind::missing;  // link: a link to something other than a folder
  Text error;                         // missing: why
};

class System {
 public:
  virtual ~System() = default;

  // The separator and the length limits of names on this system.
  virtual NameRules Rules() const = 0;
  virtual SystemFileSystem& Files() = 0;
  // What the path names: a link to a folder is the folder.
  virtual PathInfo InspectPath(const Text& path) = 0;
  // The path made absolute against the current folder, "." taken out and
  // ".." resolved as the system resolves it.
  virtual Text AbsolutePath(const Text& path) = 0;
  virtual Result<FolderListing> ReadFolder(const Text& folder) = 0;

  // A new file (never one that exists), its folder made when missing.
  virtual Result<std::unique_ptr<JournalFile>> CreateNewFile(const Text& path) = 0;
  // A file appended to; made with its folder when missing, if create. A
  // last line without its line end (cut off as it was written) gets it
  // first, so that no record is joined to a cut one.
  virtual Result<std::unique_ptr<JournalFile>> AppendTo(const Text& path, bool create) = 0;
  virtual Result<Text> ReadWholeFile(const Text& path) = 0;
  virtual Result<std::unique_ptr<PieceReader>> OpenToRead(const Text& path) = 0;
  virtual bool PathExists(const Text& path) = 0;
  // Whether a run that is going holds the journal (JournalFile::HoldForRun).
  virtual bool RunHolds(const Text& journal) = 0;
  // The user's folder for lirenno-cli's journals; empty when the system names none.
  virtual Text StateFolder() = 0;
  // The user's home folder, for a "~" the shell did not expand; empty when
  // the system names none.
  virtual Text HomeFolder() = 0;
  // Where the user's config.toml lies, whether or not it is there; empty
  // when the system names no place for it.
  virtual Text ConfigPath() = 0;
  virtual std::vector<Text> FileNamesIn(const Text& folder) = 0;
  virtual Text JournalNameNow(int number) = 0;
  // "2026-12-24T10:00:00.123Z": one form, so that the times compare as texts.
  virtual Text UtcNow() = 0;

  // One run at a time on a tree: the lock of the tree whose root folder
  // root is, kept in the state folder. When another run holds it: with
  // waiting, waits for it, calling waiting first with who holds it
  // ("process 123"); without, fails naming that run's process. Nothing (and
  // no failure) where the system has no state folder.
  virtual Result<std::unique_ptr<TreeLock>> LockTree(const Text& root,
                                                     const std::function<void(const Text& holder)>* waiting) = 0;

  // Ctrl+C, termination requests and a closed output, asked for between
  // steps and within reads.
  virtual void WatchForStop() = 0;
  virtual bool StopRequested() = 0;

  virtual bool ErrorIsTerminal() = 0;
  // A write to a standard output that is gone (a pipe whose reader left)
  // is a stop request.
  virtual void WriteOut(const Text& text) = 0;
  virtual bool OutputGone() = 0;
  virtual void WriteError(const Text& text) = 0;
};

// The engine's settings for names on this system, in UTF-8.
inline RenameSettings SystemRenameSettings(const System& system, const Text& format) {
  return {format, TextEncoding::utf8, system.Rules()};
}

