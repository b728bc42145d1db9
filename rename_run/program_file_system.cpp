#include "rename_run/program_file_system.h"

#include <windows.h>

#include "runtime/directories.h"
#include "text/numbers.h"

namespace {

std::optional<DWORD> Attributes(const Text& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return attributes;
}

}  // namespace

std::unique_ptr<ByteSource> ProgramFileSystem::Open(const Text& path) {
  // The library opens the file at each read; a file that is not there
  // simply gives no bytes.
  return std::make_unique<ProSpeedSource>(path, library_);
}

bool ProgramFileSystem::Exists(const Text& path) { return NameTaken(path); }

std::optional<bool> ProgramFileSystem::ReadOnly(const Text& path) {
  const std::optional<DWORD> attributes = Attributes(path);
  if (!attributes) return std::nullopt;
  return (*attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool ProgramFileSystem::SetReadOnly(const Text& path, bool readOnly) {
  const std::optional<DWORD> attributes = Attributes(path);
  if (!attributes) return false;
  const DWORD wanted = readOnly ? *attributes | FILE_ATTRIBUTE_READONLY : *attributes & ~FILE_ATTRIBUTE_READONLY;
  SetFileAttributesA(path.c_str(), wanted);
  return Attributes(path) == wanted;
}

Result<> ProgramFileSystem::Rename(const Text& from, const Text& to) {
  // No flags: an existing target is not replaced, and no copy to another drive.
  if (MoveFileExA(from.c_str(), to.c_str(), 0)) return Done{};
  return Failure{"Windows error " + IntToText(static_cast<std::int32_t>(GetLastError()))};
}
