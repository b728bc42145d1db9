#include "rename_run/program_file_system.h"

#include <windows.h>

#include "runtime/directories.h"
#include "text/errors.h"
#include "runtime/file_slots.h"
#include "runtime/io_result.h"
#include "text/numbers.h"
#include "rename_run/prospeed_source.h"

namespace {

// The slot of the run's renames and attribute changes.
constexpr int kSlot = 3;

std::optional<std::int32_t> Attributes(const Text& path) {
  ScopedErrorMode silent(-1);
  AssignFile(kSlot, path);
  const std::int32_t attributes = ReadAttributes(kSlot);
  if (attributes == kUnreadableAttributes) return std::nullopt;
  return attributes;
}

}  // namespace

std::unique_ptr<ByteSource> ProgramFileSystem::Open(const Text& path) {
  // The library opens the file at each read; a file that is not there
  // simply gives no bytes.
  return std::make_unique<ProSpeedSource>(path, call_);
}

bool ProgramFileSystem::Exists(const Text& path) { return NameTaken(path); }

std::optional<bool> ProgramFileSystem::ReadOnly(const Text& path) {
  const std::optional<std::int32_t> attributes = Attributes(path);
  if (!attributes) return std::nullopt;
  return (*attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool ProgramFileSystem::SetReadOnly(const Text& path, bool readOnly) {
  const std::optional<std::int32_t> attributes = Attributes(path);
  if (!attributes) return false;
  const std::int32_t wanted = BitSet(*attributes, 0, readOnly ? 1 : 0);
  {
    ScopedErrorMode silent(-1);
    AssignFile(kSlot, path);
    WriteAttributes(kSlot, wanted);
  }
  return Attributes(path) == wanted;
}

RenameResult ProgramFileSystem::Rename(const Text& from, const Text& to) {
  AssignFile(kSlot, from);
  RenameFile(kSlot, to);
  const int result = LastIoResult();
  if (result == 0) return {true, Text()};
  return {false, "Windows error " + IntToText(result)};
}
