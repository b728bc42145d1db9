#pragma once
// What identifies a file whatever its name: its device and inode (volume
// and file index on Windows), where the file system keeps them stable;
// elsewhere (FAT, exFAT, SMB shares, whose numbers change when they are
// mounted again) its size and modification time, which a rename keeps.
#include <cstdint>
#include <optional>
#include <vector>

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
  // When the file was made (its birth time, on Windows its creation time),
  // where the file system keeps it: a file that takes a freed inode gets
  // its own. None where the system does not say.
  std::optional<std::uint64_t> born{};

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// "i:DEVICE:INODE" or "s:SIZE:TIME".
Text IdentityText(const FileIdentity& identity);
std::optional<FileIdentity> IdentityFromText(const Text& text);

// What a journal records of a file beside its identity, to tell it from a
// newcomer that was given the freed inode: none in older journals.
struct FileFacts {
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  std::optional<std::uint64_t> born{};

  friend bool operator==(const FileFacts&, const FileFacts&) = default;
};

inline FileFacts FactsOf(const FileStamp& stamp) { return {stamp.size, stamp.modified, stamp.born}; }
// The size, the time and the birth time ("-" where unknown) as texts, and back.
std::vector<Text> FactsFields(const FileFacts& facts);
std::optional<FileFacts> FactsFromFields(const Text& size, const Text& modified, const Text& born);

// Whether the file found now is the one recorded. An inode of another
// number is another file; of the same number, the birth times decide where
// both are known (a file retagged in place is still its own), else its size
// and time, which a newcomer hardly shares. Without facts, the numbers alone
// decide. Size and time as identity decide alone.
bool IsRecordedFile(const FileStamp& now, const FileIdentity& identity, const std::optional<FileFacts>& facts);
