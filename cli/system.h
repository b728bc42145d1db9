#pragma once
// What lirenno-cli needs of the system it runs on: posix/ on Linux, windows/
// on Windows, and a system in memory for the tests. Texts are UTF-8; the
// Windows side converts to UTF-16 at its calls.
#include <memory>
#include <vector>

#include "cli/result.h"
#include "cli/walk.h"
#include "rename/engine.h"

// Why a file gave no tags when the file system was asked for it.
struct ReadCheck {
  bool notRegular = false;  // a pipe, a device, a folder: not opened at all
  Text error;               // the system's words for why it could not be opened
};

class SystemFileSystem : public FileSystem {
 public:
  virtual ReadCheck CheckRead(const Text& path) = 0;
};

// A journal being written: each line reaches the disk before Append returns.
class JournalFile {
 public:
  virtual ~JournalFile() = default;
  // Fails, with the system's words, when the lines did not reach the disk whole.
  virtual Result<> Append(const Text& lines) = 0;
};

enum class PathKind { missing, folder, file };
struct PathInfo {
  PathKind kind = PathKind::missing;
  Text error;  // missing: why
};

class System {
 public:
  virtual ~System() = default;

  // The separator and the length limits of names on this system.
  virtual NameRules Rules() const = 0;
  virtual SystemFileSystem& Files() = 0;
  // What the path names, links followed.
  virtual PathInfo InspectPath(const Text& path) = 0;
  // The path made absolute against the current folder, "." and ".." taken out.
  virtual Text AbsolutePath(const Text& path) = 0;
  virtual FolderRead ReadFolder(const Text& folder) = 0;

  // A new file (never one that exists), its folder made when missing.
  virtual Result<std::unique_ptr<JournalFile>> CreateJournal(const Text& path) = 0;
  // An existing file, appended to.
  virtual Result<std::unique_ptr<JournalFile>> ReopenJournal(const Text& path) = 0;
  virtual Result<Text> ReadWholeFile(const Text& path) = 0;
  virtual bool PathExists(const Text& path) = 0;
  // The user's folder for lirenno-cli's journals; empty when the system names none.
  virtual Text StateFolder() = 0;
  virtual std::vector<Text> FileNamesIn(const Text& folder) = 0;
  virtual Text JournalNameNow(int number) = 0;

  // Ctrl+C and termination requests, asked for between steps.
  virtual void WatchForStop() = 0;
  virtual bool StopRequested() = 0;

  virtual bool ErrorIsTerminal() = 0;
  virtual void WriteOut(const Text& text) = 0;
  virtual void WriteError(const Text& text) = 0;
};

// The engine's settings for names on this system, in UTF-8.
inline RenameSettings SystemRenameSettings(const System& system, const Text& format) {
  return {format, TextEncoding::utf8, system.Rules()};
}

