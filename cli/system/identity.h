#pragma once
// What identifies a file whatever its name: its device and inode (volume
// and file index on Windows), where the file system keeps them stable;
// elsewhere (FAT, exFAT, SMB shares, whose numbers change when they are
// mounted again) its size and modification time, which a rename keeps.
#include <cstdint>
#include <optional>

#include "text/text.h"

struct FileIdentity {
  enum class Kind { inode, sizeAndTime };
  Kind kind = Kind::inode;
  std::uint64_t first = 0;   // the device; the size
  std::uint64_t second = 0;  // the inode; the modification time in nanoseconds

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// A file as it is now: what identifies it, and what changes when it is
// written to.
struct FileStamp {
  FileIdentity identity;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since 1970
  std::uint64_t device = 0;   // the file system it lies on, as the system numbers it now

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// "i:DEVICE:INODE" or "s:SIZE:TIME".
Text IdentityText(const FileIdentity& identity);
std::optional<FileIdentity> IdentityFromText(const Text& text);
