#pragma once
// The file system of the window program's rename run: files are read
// through ProSpeed.dll as the run always did, everything else through the
// runtime's file services, each check silenced: the run shows no box of its
// own until its end.
#include "rename/file_system.h"
#include "runtime/library_call.h"

class ProgramFileSystem : public FileSystem {
 public:
  // call makes the library's calls: CallLibraryInRequest when the window
  // thread runs the entries.
  explicit ProgramFileSystem(LibraryCaller call = CallLibrary) : call_(call) {}

  std::unique_ptr<ByteSource> Open(const Text& path) override;
  bool Exists(const Text& path) override;
  std::optional<bool> ReadOnly(const Text& path) override;
  bool SetReadOnly(const Text& path, bool readOnly) override;
  RenameResult Rename(const Text& from, const Text& to) override;
  bool IgnoresCase() const override { return true; }

 private:
  LibraryCaller call_;
};
