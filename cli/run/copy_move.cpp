#include "cli/run/copy_move.h"

#include <array>
#include <cstdio>

#include "cli/journal/journal.h"
#include "cli/journal/record_lines.h"
#include "cli/run/walk.h"

namespace {

constexpr const char* kCopyPrefix = ".lirenno-copy-";

Text FolderOf(const Text& path, char separator) { return path.substr(0, path.rfind(separator)); }

Text NameOf(const Text& path, char separator) { return path.substr(path.rfind(separator) + 1); }

// Copied, checked and in place of a name that was free: the copy goes
// again when it is not whole.
RenameResult CopyChecked(SystemFileSystem& files, const Text& from, const Text& copy, std::uint64_t size) {
  if (const RenameResult copied = files.CopyNew(from, copy); !copied.done) {
    (void)files.RemoveName(copy);
    return copied;
  }
  const std::optional<FileStamp> made = files.Stamp(copy);
  if (!made || made->size != size || !SameBytes(files, from, copy)) {
    (void)files.RemoveName(copy);
    return {false, "the copy does not hold the file's bytes"};
  }
  return {true, Text()};
}

}  // namespace

Text CopyName(FileSystem& files, const Text& target, char separator) {
  char key[16];
  std::snprintf(key, sizeof key, "%08x", static_cast<unsigned>(Crc32(target)));
  const Text base = FolderOf(target, separator) + separator + kCopyPrefix + key;
  const Text extension = ExtensionOf(NameOf(target, separator));
  for (int number = 1;; ++number) {
    const Text name = base + (number == 1 ? Text() : "-" + std::to_string(number)) + extension;
    if (!files.Exists(name)) return name;
  }
}

bool IsCopyName(const Text& name) { return name.starts_with(kCopyPrefix); }

bool SameBytes(FileSystem& files, const Text& a, const Text& b) {
  std::unique_ptr<ByteSource> first = files.Open(a);
  std::unique_ptr<ByteSource> second = first ? files.Open(b) : nullptr;
  if (!second || first->Size() != second->Size()) return false;
  std::array<std::uint8_t, 1 << 16> one, other;
  for (std::uint64_t at = 0;;) {
    const std::size_t got = first->ReadAt(at, one);
    if (second->ReadAt(at, other) != got || !std::equal(one.begin(), one.begin() + got, other.begin())) return false;
    if (got == 0) return at == static_cast<std::uint64_t>(first->Size());
    at += got;
  }
}

CopyOutcome CopyAcross(SystemFileSystem& files, RunJournal& journal, const Text& from, const Text& copy,
                       const Text& to, const FileStamp& stamp, char separator,
                       const std::function<bool(CopyStep)>& ask) {
  CopyOutcome outcome{{EntryOutcome::refused, to, Text()}, false};
  // A disk that says it has no room for the file is not written to.
  const std::optional<std::uint64_t> free = files.FreeSpace(FolderOf(to, separator));
  if (free && *free < stamp.size) {
    outcome.result.reason = "no room for it on the file system of " + FolderOf(to, separator) + " (" +
                            std::to_string(*free) + " bytes free, " + std::to_string(stamp.size) + " needed)";
    return outcome;
  }
  if (!ask(CopyStep::copy)) return outcome;
  if (const RenameResult copied = CopyChecked(files, from, copy, stamp.size); !copied.done) {
    outcome.result.reason = "cannot copy it to " + copy + ": " + copied.reason;
    outcome.halt = true;
    return outcome;
  }
  if (!ask(CopyStep::place)) return outcome;
  const std::optional<FileStamp> made = files.Stamp(copy);
  if (!journal.Announce(RenameRecord(copy, to, made ? std::optional(made->identity) : std::nullopt))) {
    (void)files.RemoveName(copy);
    outcome.result.reason = journal.failure();
    return outcome;
  }
  if (const RenameResult placed = files.Rename(copy, to); !placed.done) {
    (void)files.RemoveName(copy);
    journal.Refused(copy, to);
    outcome.result.reason = placed.reason;
    return outcome;
  }
  if (!ask(CopyStep::remove)) return outcome;
  if (const RenameResult removed = files.RemoveName(from); !removed.done) {
    // The file stays where it was, alone.
    (void)files.RemoveName(to);
    journal.Refused(copy, to);
    outcome.result.reason = "cannot remove it after its copy: " + removed.reason;
    return outcome;
  }
  outcome.result = {EntryOutcome::renamed, to, Text()};
  return outcome;
}

RenameResult CopyBack(SystemFileSystem& files, const Text& copy, const Text& from, char separator) {
  // A copy back left by an undo that was killed goes first.
  const Text back = FolderOf(from, separator) + separator + kCopyPrefix + "back" + ExtensionOf(NameOf(from, separator));
  (void)files.RemoveName(back);
  const std::optional<FileStamp> stamp = files.Stamp(copy);
  if (!stamp) return {false, "No such file or directory"};
  if (const RenameResult copied = CopyChecked(files, copy, back, stamp->size); !copied.done) return copied;
  if (const RenameResult placed = files.Rename(back, from); !placed.done) {
    (void)files.RemoveName(back);
    return placed;
  }
  return files.RemoveName(copy);
}
