#pragma once
// The file system of the window program's rename run: files are read
// through ProSpeed.dll as the run always did, attributes and renames with
// the system's calls, none of which shows a box.
#include "rename/file_system.h"
#include "rename_run/prospeed_source.h"

class ProgramFileSystem : public FileSystem {
 public:
  explicit ProgramFileSystem(ProSpeedLibrary& library) : library_(library) {}

  std::unique_ptr<ByteSource> Open(const Text& path) override;
  bool Exists(const Text& path) override;
  std::optional<bool> ReadOnly(const Text& path) override;
  bool SetReadOnly(const Text& path, bool readOnly) override;
  Result<> Rename(const Text& from, const Text& to) override;
  bool IgnoresCase(const Text&) override { return true; }

 private:
  ProSpeedLibrary& library_;
};
