/*
 * Puts the system's calls behind one System object, which main creates and hands to RunCli.
 * Renames, stamps and copies go through the object behind Files(); listings, journals, locks and
 * output are methods here.
 */
#pragma once
// The system lirenno-cli runs on, declared once and defined for each
// platform: by posix/ and by windows/.
#include <memory>

#include "cli/system/system.h"

class NativeSystem : public System {
 public:
  NativeSystem();

  NameRules Rules() const override;
  // The reference is valid only as long as this NativeSystem lives, which owns the object.
  SystemFileSystem& Files() override { return *files_; }
  PathInfo InspectPath(const Text& path) override;
  Text AbsolutePath(const Text& path) override;
  Result<FolderListing> ReadFolder(const Text& folder) override;
  Result<std::unique_ptr<JournalFile>> CreateNewFile(const Text& path) override;
  Result<std::unique_ptr<JournalFile>> AppendTo(const Text& path, bool create) override;
  Result<Text> ReadWholeFile(const Text& path) override;
  Result<std::unique_ptr<PieceReader>> OpenToRead(const Text& path) override;
  bool PathExists(const Text& path) override;
  bool RunHolds(const Text& journal) override;
  Text StateFolder() override;
  Text HomeFolder() override;
  Text ConfigPath() override;
  std::vector<Text> FileNamesIn(const Text& folder) override;
  Text JournalNameNow(int number) override;
  Text UtcNow() override;
  // On POSIX, a null waiting makes a taken lock fail at once; otherwise it is called once with the
  // holder before the call blocks.
  Result<std::unique_ptr<TreeLock>> LockTree(const Text& root,
                                             const std::function<void(const Text& holder)>* waiting) override;
  void WatchForStop() override;
  bool StopRequested() override;
  bool ErrorIsTerminal() override;
  void WriteOut(const Text& text) override;
  bool OutputGone() override;
  void WriteError(const Text& text) override;

 private:
  std::unique_ptr<SystemFileSystem> files_;
};
