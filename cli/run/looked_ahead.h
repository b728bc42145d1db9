#pragma once
// The file system of a run whose reads go ahead of its decisions: the
// readers also look up the names a file's decision will ask about (its
// target, a numbered one), and the decision takes those answers instead of
// asking the disk again, unless the run itself changed such a name since.
// Each look-up costs the one thread that decides and renames a tenth of its
// work. A name another program takes meanwhile is caught by the rename,
// which never replaces a file, as before.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "cli/run/listed_names.h"
#include "cli/system/system.h"

// A question the reader's decision asked: whether the name is taken, or,
// with caseAsked, whether its folder ignores case (answered no).
struct SeenName {
  Text path;
  bool taken;
  bool caseAsked = false;
};

// What a reader saw, in the order its decision asked, the target it
// decided from those answers, and how many changes the run had made when
// it looked.
struct LookedAhead {
  std::vector<SeenName> names;
  std::optional<EntryTarget> target;
  std::uint64_t at = 0;
};

// The target the reader decided, where files answers each of its
// questions as the reader's file system did: the same decision, without
// deciding again. None where an answer differs, or there was none.
std::optional<EntryTarget> StillDecided(FileSystem& files, const LookedAhead& seen);

class LookedAheadFiles : public SystemFileSystem {
 public:
  // listed: the names of the folders the walk listed, which the readers
  // take in place of a look-up; none: every name is looked up.
  explicit LookedAheadFiles(SystemFileSystem& base, ListedNames* listed = nullptr) : base_(base), listed_(listed) {}

  // From any thread: the names that deciding entry with these tags looks
  // up, as the disk answers now, and what it decides from them.
  LookedAhead LookAhead(const Text& entry, const std::optional<TagRead>& tags, const RenameSettings& settings,
                        const AlbumFacts* album = nullptr);
  // From the deciding thread: the answers for the file it decides next,
  // held by the caller until the next call; none for a file decided again.
  void Expect(const LookedAhead* seen) { expected_ = seen; }

  bool Exists(const Text& path) override;
  Result<> Rename(const Text& from, const Text& to) override;
  Result<> RemoveName(const Text& path) override;
  Result<> MakeFolder(const Text& path) override;
  Result<> RemoveFolder(const Text& path) override;
  Result<> CopyNew(const Text& from, const Text& to) override;
  std::optional<std::uint64_t> FreeSpace(const Text& folder) override { return base_.FreeSpace(folder); }

  std::unique_ptr<ByteSource> Open(const Text& path) override { return base_.Open(path); }
  std::optional<bool> ReadOnly(const Text& path) override { return base_.ReadOnly(path); }
  bool SetReadOnly(const Text& path, bool readOnly) override { return base_.SetReadOnly(path, readOnly); }
  bool IgnoresCase(const Text& path) override { return base_.IgnoresCase(path); }
  ReadCheck CheckRead(const Text& path) override { return base_.CheckRead(path); }
  std::unique_ptr<ByteSource> OpenStamped(const Text& path, std::optional<FileStamp>& stamp) override {
    return base_.OpenStamped(path, stamp);
  }
  std::optional<FileStamp> Stamp(const Text& path) override { return base_.Stamp(path); }
  Result<> FlushFolder(const Text& folder) override { return base_.FlushFolder(folder); }

 private:
  // From the listing where it knows the name, else from the disk.
  bool Asked(const Text& path);
  // After a call that may have changed the name, made or not.
  void Changed(const Text& path);
  // Changed, for a call whose result is given.
  Result<> Changing(const Text& path, Result<> result);
  bool ChangedSince(const Text& path, std::uint64_t at);
  std::uint64_t HashOf(const Text& path);

  SystemFileSystem& base_;
  ListedNames* listed_;
  const LookedAhead* expected_ = nullptr;
  std::mutex changing_;
  std::atomic<std::uint64_t> changes_ = 0;
  // By a bucket of the names' hashes, the number of the latest change of a
  // name in it, plus one; 0: none. A name changed since a look-up is known
  // surely, one unchanged now and then taken as changed.
  std::vector<std::uint64_t> changedIn_ = std::vector<std::uint64_t>(8192, 0);
};
