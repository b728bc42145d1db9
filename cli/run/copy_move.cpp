/*
 * Moves a file between file systems by copy, check, rename and removal, and takes such a move
 * back. CopyAcross and CopyBack both copy through CopyChecked to a hidden name beside the
 * destination, so the real name is only ever given to a checked copy. The source is removed last,
 * after its new name is flushed, and a step that fails before that tries to clear away the copy it
 * made.
 */
#include "cli/run/copy_move.h"

#include <array>
#include <cstdio>

#include "cli/journal/journal.h"
#include "cli/journal/record_lines.h"
#include "cli/run/walk.h"
#include "text/path_parts.h"

namespace {

constexpr const char* kCopyPrefix = ".lirenno-copy-";

// Copied, checked and in place of a name that was free: the copy goes
// again when it is not whole.
Result<> CopyChecked(SystemFileSystem& files, const Text& from, const Text& copy, std::uint64_t size) {
  if (Result<> copied = files.CopyNew(from, copy); !copied) {
    (void)files.RemoveName(copy);
    return copied;
  }
  const std::optional<FileStamp> made = files.Stamp(copy);
  // In CopyAcross the size comes from the earlier stamp of the file, so a file that has grown or
  // shrunk since then fails here even if its copy matches it now.
  if (!made || made->size != size || !SameBytes(files, from, copy)) {
    (void)files.RemoveName(copy);
    return Failure{"the copy does not hold the file's bytes"};
  }
  return Done{};
}

}  // namespace

Text CopyName(FileSystem& files, const Text& target, char separator) {
  char key[16];
  std::snprintf(key, sizeof key, "%08x", static_cast<unsigned>(Crc32(target)));
  const Text base = FolderOfPath(target, separator) + separator + kCopyPrefix + key;
  const Text extension = ExtensionOf(NameOfPath(target, separator));
  // The first try carries no number: if ".lirenno-copy-0a1b2c3d.mp3" exists,
  // ".lirenno-copy-0a1b2c3d-2.mp3" is tried next.
  for (int number = 1;; ++number) {
    Text name = base;
    if (number > 1) {
      name += '-';
      name += std::to_string(number);
    }
    name += extension;
    if (!files.Exists(name)) return name;
  }
}

// Takes a bare name, not a path; the name CopyBack copies to matches as well.
bool IsCopyName(const Text& name) { return name.starts_with(kCopyPrefix); }

// A file that cannot be opened counts as different.
bool SameBytes(FileSystem& files, const Text& a, const Text& b) {
  std::unique_ptr<ByteSource> first = files.Open(a);
  std::unique_ptr<ByteSource> second = first ? files.Open(b) : nullptr;
  if (!second || first->Size() != second->Size()) return false;
  std::array<std::uint8_t, 1 << 16> one, other;
  for (std::uint64_t at = 0;;) {
    const std::size_t got = first->ReadAt(at, one);
    if (second->ReadAt(at, other) != got || !std::equal(one.begin(), one.begin() + got, other.begin())) return false;
    // A read of nothing ends the loop, but means equal only at the full size. For 100000 bytes,
    // full reads move at to 65536, then 100000, and the next gives 0; a read that stops short of
    // that returns false.
    if (got == 0) return at == static_cast<std::uint64_t>(first->Size());
    at += got;
  }
}

CopyOutcome CopyAcross(SystemFileSystem& files, RunJournal& journal, const Text& from, const Text& copy,
                       const Text& to, const FileStamp& stamp, char separator,
                       const std::function<bool(CopyStep)>& ask) {
  // Stays refused until the last step has succeeded; a return because ask said false leaves the
  // reason empty.
  CopyOutcome outcome{{EntryOutcome::refused, to, Text()}, false};
  // A disk that says it has no room for the file is not written to.
  const std::optional<std::uint64_t> free = files.FreeSpace(FolderOfPath(to, separator));
  // Where the free space is unknown, the copy is tried and its own result decides.
  if (free && *free < stamp.size) {
    outcome.result.reason = "no room for it on the file system of " + FolderOfPath(to, separator) + " (" +
                            std::to_string(*free) + " bytes free, " + std::to_string(stamp.size) + " needed)";
    return outcome;
  }
  if (!ask(CopyStep::copy)) return outcome;
  if (const Result<> copied = CopyChecked(files, from, copy, stamp.size); !copied) {
    outcome.result.reason = "cannot copy it to " + copy + ": " + copied.reason();
    outcome.halt = true;
    return outcome;
  }
  if (!ask(CopyStep::place)) return outcome;
  const std::optional<FileStamp> made = files.Stamp(copy);
  // The rename must not happen without its journal line, so a failed announcement drops the copy
  // and leaves the source untouched.
  if (!journal.Announce(RenameRecord(copy, to, made))) {
    (void)files.RemoveName(copy);
    outcome.result.reason = journal.failure();
    return outcome;
  }
  if (const Result<> placed = files.Rename(copy, to); !placed) {
    (void)files.RemoveName(copy);
    journal.Refused(copy, to);
    outcome.result.reason = placed.reason();
    return outcome;
  }
  if (!ask(CopyStep::remove)) return outcome;
  // The file goes only once its copy's name is on the disk; else it stays
  // where it was, alone.
  Result<> removed = files.FlushFolder(FolderOfPath(to, separator));
  if (removed) removed = files.RemoveName(from);
  // Reached by a failed flush as well as a failed removal.
  if (!removed) {
    (void)files.RemoveName(to);
    journal.Refused(copy, to);
    outcome.result.reason = "cannot remove it after its copy: " + removed.reason();
    return outcome;
  }
  outcome.result = {EntryOutcome::renamed, to, Text()};
  return outcome;
}

Result<> CopyBack(SystemFileSystem& files, const Text& copy, const Text& from, char separator) {
  // A copy back left by an undo that was killed goes first.
  const Text back = FolderOfPath(from, separator) + separator + kCopyPrefix + "back" + ExtensionOf(NameOfPath(from, separator));
  (void)files.RemoveName(back);
  const std::optional<FileStamp> stamp = files.Stamp(copy);
  if (!stamp) return Failure{"No such file or directory"};
  if (Result<> copied = CopyChecked(files, copy, back, stamp->size); !copied) return copied;
  if (Result<> placed = files.Rename(back, from); !placed) {
    (void)files.RemoveName(back);
    return placed;
  }
  // The copy goes only once the file's name is on the disk again.
  if (Result<> flushed = files.FlushFolder(FolderOfPath(from, separator)); !flushed) return flushed;
  // A failed flush returns before this, with both the file and its copy left in place.
  return files.RemoveName(copy);
}
