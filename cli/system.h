#pragma once
// What lirenno-cli needs of the system it runs on: posix_system.cpp on
// Linux, windows_system.cpp on Windows. Texts are UTF-8 on both; the
// Windows side converts to UTF-16 at its calls.
#include <memory>
#include <optional>
#include <vector>

#include "cli/walk.h"
#include "rename/engine.h"

// The separator and the length limits of names on this system.
NameRules SystemNameRules();
inline char Separator() { return SystemNameRules().separator; }
// The engine's settings for names on this system, in UTF-8.
inline RenameSettings SystemRenameSettings(const Text& format) {
  return {format, TextEncoding::utf8, SystemNameRules()};
}

class SystemFileSystem : public FileSystem {
 public:
  // Why the file cannot be read (a dangling link, a pipe ...), or empty.
  virtual Text ReadError(const Text& path) = 0;
};
std::unique_ptr<SystemFileSystem> MakeSystemFileSystem();

enum class PathKind { missing, folder, file };
struct PathInfo {
  PathKind kind = PathKind::missing;
  Text error;  // missing: why
};
// What the path names, links followed.
PathInfo InspectPath(const Text& path);
// The path made absolute against the current folder, "." and ".." taken out.
Text AbsolutePath(const Text& path);
FolderRead ReadFolder(const Text& folder);

// A journal being written: each line reaches the disk before Append returns.
class JournalFile {
 public:
  virtual ~JournalFile() = default;
  // False, with the system's words in error, when the line did not reach the disk whole.
  virtual bool Append(const Text& line, Text& error) = 0;
};
// A new file (never one that exists), its folder made when missing.
std::unique_ptr<JournalFile> CreateJournal(const Text& path, Text& error);
// An existing file, appended to.
std::unique_ptr<JournalFile> ReopenJournal(const Text& path, Text& error);
std::optional<Text> ReadWholeFile(const Text& path, Text& error);
bool PathExists(const Text& path);

// The user's folder for lirenno-cli's journals; empty when the system names none.
Text StateFolder();
std::vector<Text> FileNamesIn(const Text& folder);
Text JournalNameNow(int number);

// Ctrl+C and termination requests, checked between files.
void WatchForStop();
bool StopRequested();

bool ErrorIsTerminal();
void WriteOut(const Text& text);
void WriteError(const Text& text);
