#pragma once
// The file system of the window program's rename run: files are read
// through ProSpeed.dll as the run always did, everything else through the
// runtime's file services, each check silenced: the run shows no box of its
// own until its end.
#include "rename/file_system.h"

class ProgramFileSystem : public FileSystem {
 public:
  std::unique_ptr<ByteSource> Open(const Text& path) override;
  bool Exists(const Text& path) override;
  std::optional<bool> ReadOnly(const Text& path) override;
  bool SetReadOnly(const Text& path, bool readOnly) override;
  RenameResult Rename(const Text& from, const Text& to) override;
  bool IgnoresCase() const override { return true; }
};
