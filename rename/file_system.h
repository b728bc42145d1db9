#pragma once
// What the rename engine needs of a file system. The window program reads
// through ProSpeed.dll, the command-line tool through the system's own
// calls, the tests from memory: the engine decides and renames alike on all.
#include <memory>
#include <optional>

#include "tags/byte_source.h"
#include "text/result.h"
#include "text/text.h"

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The file's bytes; nothing when it cannot be opened (it vanished).
  virtual std::unique_ptr<ByteSource> Open(const Text& path) = 0;
  // Whether any directory entry, a folder or an empty file as well, has
  // exactly this name: no wildcards.
  virtual bool Exists(const Text& path) = 0;
  // The read-only mark; nothing when the file's attributes cannot be read.
  virtual std::optional<bool> ReadOnly(const Text& path) = 0;
  virtual bool SetReadOnly(const Text& path, bool readOnly) = 0;
  // Moves the file to the new name in the same file system; never replaces
  // an entry of that name. A failure holds the system's words for why.
  virtual Result<> Rename(const Text& from, const Text& to) = 0;
  // Whether names that differ in letter case only name one entry in the
  // folder of path.
  virtual bool IgnoresCase(const Text& path) = 0;
};
