#pragma once
// lirenno-cli's system held in memory, for the tests of its commands: the
// files of a MemoryFileSystem with Linux's names, lirenno-cli's own files
// (journals, the index, plans) as texts, the output as texts, a disk that
// fills up, links and pipes that are listed but never opened, locks held
// by other runs, and an output that goes away. Runs on several threads share
// it as runs in several processes share a machine: a tree's lock is waited
// for, first come first served, and a run can be held at one of its renames.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "cli/journal/journal.h"
#include "cli/system/system.h"
#include "tests/support/journal_text.h"
#include "tests/support/memory_file_system.h"
#include "text/path_parts.h"

class MemorySystem : public System {
 public:
  MemorySystem() : MemorySystem(false) {}
  // ignoresCase: names that differ in letter case only are one, as on NTFS.
  explicit MemorySystem(bool ignoresCase) : tree_(ignoresCase, TextEncoding::utf8), files_(*this) {}

  // The audio files and folders, by their full paths ("/music/a.mp3").
  MemoryFileSystem& tree() { return tree_; }
  // lirenno-cli's own files by their paths.
  std::map<Text, Text>& journals() { return journals_; }
  const Text& out() const { return out_; }
  const Text& err() const { return err_; }
  // Writes to lirenno-cli's files fail once this many more bytes were written.
  std::size_t journalRoom = static_cast<std::size_t>(-1);
  bool stopRequested = false;
  // Standard output is gone: what is written to it is lost, and the run
  // is asked to stop.
  bool outputClosed = false;
  // Entries listed in their folders as links or as pipes, not in the tree.
  std::set<Text> links;
  std::set<Text> pipes;
  // The file system keeps no inode numbers: files are known by size and time.
  bool sizeAndTime = false;
  // The file system keeps no birth times.
  bool noBirthTimes = false;
  // Roots whose lock another run holds, with that run's process.
  std::map<Text, Text> lockedByOthers;
  std::set<Text> locked;  // the roots held now

  // Paths below these folders lie on file systems of their own, by number
  // (the rest on 1): a rename across two fails, a copy goes.
  std::map<Text, std::uint64_t> devices;
  // The bytes free on a file system, by number; unknown where not given.
  std::map<std::uint64_t, std::uint64_t> freeSpace;
  // A copy that takes only this many bytes (a disk fuller than it said),
  // and one whose bytes the disk gives back changed.
  std::size_t copyRoom = static_cast<std::size_t>(-1);
  bool copiesGoBad = false;

  std::uint64_t DeviceOf(const Text& path) const {
    std::uint64_t device = 1;
    std::size_t longest = 0;
    for (const auto& [folder, number] : devices)
      if ((path == folder || path.starts_with(folder + "/")) && folder.size() > longest) {
        device = number;
        longest = folder.size();
      }
    return device;
  }

  // The run that makes the tree's rename number holdAtRename (from 1) is
  // held before it until Release.
  int holdAtRename = 0;
  // Until a run is held (true), or one has ended (RunEnded) without.
  bool WaitUntilHeld() {
    std::unique_lock<std::mutex> guard(seamGuard_);
    seamChanged_.wait(guard, [&] { return held_ || ended_ > 0; });
    return held_;
  }
  // Said by a test's thread when its run ends.
  void RunEnded() {
    const std::lock_guard<std::mutex> guard(seamGuard_);
    ++ended_;
    seamChanged_.notify_all();
  }
  void Release() {
    const std::lock_guard<std::mutex> guard(seamGuard_);
    held_ = false;
    released_ = true;
    seamChanged_.notify_all();
  }
  // Until this many runs in all have begun to wait for a tree's lock.
  void WaitForWaiters(int count) {
    std::unique_lock<std::mutex> guard(seamGuard_);
    seamChanged_.wait(guard, [&] { return waiters_ >= count; });
  }
  Text now = "2026-12-24T10:00:00.000Z";
  std::mutex treeGuard;  // the tree's renames against the reads ahead
  Text configPath = "/config/lirenno/config.toml";  // its text, when there is one, among journals()
  bool errorIsTerminal = false;

  // The renames of the tree whose folders were not all flushed since, the
  // oldest first, with the folders still to flush: what a power cut takes back.
  struct Unflushed {
    Text from, to;
    std::set<Text> folders;
  };
  std::vector<Unflushed> unflushed;
  // A disk that says a folder's flush is done and keeps nothing of it.
  bool flushesHold = true;
  // Seams of the writes to lirenno-cli's own files and of the folders'
  // flushes: a reason fails that write (nothing written) or that flush.
  std::function<Text(const Text& path, const Text& lines)> writeFault;
  std::function<Text(const Text& folder)> flushFault;
  // The renames not flushed taken back, the latest first: the folders'
  // changes lost, as a power cut loses them.
  void DropUnflushed() {
    for (auto rename = unflushed.rbegin(); rename != unflushed.rend(); ++rename)
      (void)tree_.Rename(rename->to, rename->from);
    unflushed.clear();
  }

  NameRules Rules() const override { return {'/', 0, 255, LengthUnit::bytes}; }
  SystemFileSystem& Files() override { return files_; }

  PathInfo InspectPath(const Text& path) override {
    if (links.contains(path)) return {PathKind::link, Text()};
    if (pipes.contains(path)) return {PathKind::other, Text()};
    if (path == "/" || IsFolderOfOwnFiles(path)) return {PathKind::folder, Text()};
    const std::lock_guard<std::mutex> guard(treeGuard);
    const MemoryFileSystem::Entry* entry = tree_.Find(path);
    if (!entry) return {PathKind::missing, "No such file or directory"};
    return {entry->folder ? PathKind::folder : PathKind::file, Text()};
  }
  Text AbsolutePath(const Text& path) override { return path; }

  Result<FolderListing> ReadFolder(const Text& folder) override {
    // Also asked from the lanes of an undo.
    const std::lock_guard<std::mutex> guard(treeGuard);
    const MemoryFileSystem::Entry* self = tree_.Find(folder);
    if (!self || !self->folder) return Failure{"No such file or directory"};
    FolderListing listing{folder, "memory", {}, {}, {}, {}};
    const Text prefix = folder + "/";
    auto inFolder = [&](const Text& path) {
      return path.starts_with(prefix) && path.find('/', prefix.size()) == Text::npos;
    };
    tree_.ForEachEntry([&](const MemoryFileSystem::Entry& entry) {
      if (inFolder(entry.name)) (entry.folder ? listing.folders : listing.files).push_back(entry.name.substr(prefix.size()));
    });
    for (const Text& link : links)
      if (inFolder(link)) listing.links.push_back(link.substr(prefix.size()));
    for (const Text& pipe : pipes)
      if (inFolder(pipe)) listing.others.push_back(pipe.substr(prefix.size()));
    return listing;
  }

  Result<std::unique_ptr<JournalFile>> CreateNewFile(const Text& path) override {
    if (PathExists(path)) return Failure{"File exists"};
    journals_[path];
    return std::unique_ptr<JournalFile>(std::make_unique<OwnFile>(*this, path));
  }
  Result<std::unique_ptr<JournalFile>> AppendTo(const Text& path, bool create) override {
    if (!journals_.contains(path) && !create) return Failure{"No such file or directory"};
    Text& text = journals_[path];
    auto file = std::make_unique<OwnFile>(*this, path);
    if (!text.empty() && text.back() != '\n')
      if (const Result<> ended = file->Append("\n"); !ended) return Failure{ended.reason()};
    return std::unique_ptr<JournalFile>(std::move(file));
  }
  Result<Text> ReadWholeFile(const Text& path) override {
    if (!journals_.contains(path)) return Failure{"No such file or directory"};
    return journals_[path];
  }
  Result<std::unique_ptr<PieceReader>> OpenToRead(const Text& path) override {
    if (!journals_.contains(path)) return Failure{"No such file or directory"};
    return std::unique_ptr<PieceReader>(std::make_unique<TextPieces>(journals_[path]));
  }
  bool PathExists(const Text& path) override {
    // Asked by a run while another one renames on its lanes.
    const std::lock_guard<std::mutex> guard(treeGuard);
    return journals_.contains(path) || tree_.Exists(path);
  }
  bool RunHolds(const Text& journal) override {
    const std::lock_guard<std::mutex> guard(seamGuard_);
    return heldJournals_.contains(journal);
  }
  Text StateFolder() override { return "/state"; }
  Text HomeFolder() override { return "/home/u"; }
  Text ConfigPath() override { return configPath; }
  std::vector<Text> FileNamesIn(const Text& folder) override {
    std::vector<Text> names;
    for (const auto& [path, text] : journals_)
      if (path.starts_with(folder + "/")) names.push_back(path.substr(folder.size() + 1));
    return names;
  }
  Text JournalNameNow(int number) override { return JournalName(2026, 12, 24, 10, 0, 0, number); }
  Text UtcNow() override { return now; }

  Result<std::unique_ptr<TreeLock>> LockTree(const Text& root,
                                             const std::function<void(const Text& holder)>* waiting) override {
    if (auto other = lockedByOthers.find(root); other != lockedByOthers.end()) {
      if (!waiting) return Failure{"another run (" + other->second + ") works on " + root};
      // The other run ends while this one waits.
      (*waiting)(other->second);
      lockedByOthers.erase(other);
    }
    std::unique_lock<std::mutex> guard(seamGuard_);
    if (holders_.contains(root) && holders_[root] == std::this_thread::get_id()) return Failure{"locked twice: " + root};
    if (locked.contains(root)) {
      if (!waiting) return Failure{"another run (process 2) works on " + root};
      std::deque<std::thread::id>& queue = waiting_[root];
      queue.push_back(std::this_thread::get_id());
      ++waiters_;
      guard.unlock();
      (*waiting)("process 2");
      guard.lock();
      seamChanged_.notify_all();
      seamChanged_.wait(guard, [&] { return !locked.contains(root) && queue.front() == std::this_thread::get_id(); });
      queue.pop_front();
    }
    locked.insert(root);
    holders_[root] = std::this_thread::get_id();
    return std::unique_ptr<TreeLock>(std::make_unique<Lock>(*this, root));
  }

  void WatchForStop() override {}
  bool StopRequested() override { return stopRequested; }
  bool ErrorIsTerminal() override { return errorIsTerminal; }
  void WriteOut(const Text& text) override {
    const std::lock_guard<std::mutex> guard(seamGuard_);
    if (outputClosed) {
      stopRequested = true;
      return;
    }
    out_ += text;
  }
  bool OutputGone() override { return outputClosed; }
  void WriteError(const Text& text) override {
    const std::lock_guard<std::mutex> guard(seamGuard_);
    err_ += text;
  }

 private:
  bool IsFolderOfOwnFiles(const Text& path) const {
    for (const auto& [file, text] : journals_)
      if (file.starts_with(path + "/")) return true;
    return path == "/state";
  }

  class OwnFile : public JournalFile {
   public:
    OwnFile(MemorySystem& system, Text path) : system_(system), path_(std::move(path)) {}
    ~OwnFile() override {
      const std::lock_guard<std::mutex> guard(system_.seamGuard_);
      if (holds_) system_.heldJournals_.erase(path_);
    }
    Result<> HoldForRun() override {
      const std::lock_guard<std::mutex> guard(system_.seamGuard_);
      if (!system_.heldJournals_.insert(path_).second) return Failure{"Resource temporarily unavailable"};
      holds_ = true;
      return Done{};
    }
    Result<> Write(const Text& lines) override { return Append(lines); }
    Result<> Append(const Text& lines) override {
      if (system_.writeFault)
        if (const Text fault = system_.writeFault(path_, lines); !fault.empty()) return Failure{fault};
      // A full disk takes the bytes that fit: a line may be cut.
      const std::size_t fits = std::min(lines.size(), system_.journalRoom);
      system_.journals_[path_] += lines.substr(0, fits);
      system_.journalRoom -= fits;
      if (fits < lines.size()) return Failure{"No space left on device"};
      return Done{};
    }

   private:
    MemorySystem& system_;
    Text path_;
    bool holds_ = false;
  };

  class Lock : public TreeLock {
   public:
    Lock(MemorySystem& system, Text root) : system_(system), root_(std::move(root)) {}
    ~Lock() override {
      const std::lock_guard<std::mutex> guard(system_.seamGuard_);
      system_.locked.erase(root_);
      system_.holders_.erase(root_);
      system_.seamChanged_.notify_all();
    }

   private:
    MemorySystem& system_;
    Text root_;
  };

  // The tree as lirenno-cli's file system: every file can be opened, and
  // its reads fail only where the tree says so (FailRead).
  class TreeFiles : public SystemFileSystem {
   public:
    explicit TreeFiles(MemorySystem& system) : system_(system), tree_(system.tree_) {}
    std::unique_ptr<ByteSource> Open(const Text& path) override {
      std::optional<FileStamp> stamp;
      return OpenStamped(path, stamp);
    }
    bool Exists(const Text& path) override {
      // Also asked from the threads that read ahead.
      const std::lock_guard<std::mutex> guard(system_.treeGuard);
      return tree_.Exists(path);
    }
    // The renames of a batch are made on many lanes at once.
    std::optional<bool> ReadOnly(const Text& path) override {
      const std::lock_guard<std::mutex> guard(system_.treeGuard);
      return tree_.ReadOnly(path);
    }
    bool SetReadOnly(const Text& path, bool readOnly) override {
      const std::lock_guard<std::mutex> guard(system_.treeGuard);
      return tree_.SetReadOnly(path, readOnly);
    }
    Result<> Rename(const Text& from, const Text& to) override {
      system_.AtRename();
      const std::lock_guard<std::mutex> guard(system_.treeGuard);
      if (system_.DeviceOf(from) != system_.DeviceOf(to) && tree_.Exists(from))
        return Failure{"Invalid cross-device link"};
      Result<> renamed = tree_.Rename(from, to);
      if (renamed) system_.unflushed.push_back({from, to, {FolderOfPath(from, '/'), FolderOfPath(to, '/')}});
      return renamed;
    }
    Result<> CopyNew(const Text& from, const Text& to) override {
      const std::lock_guard<std::mutex> guard(system_.treeGuard);
      const MemoryFileSystem::Entry* source = tree_.Find(from);
      if (!source || source->folder) return Failure{"No such file or directory"};
      if (tree_.Exists(to)) return Failure{"File exists"};
      if (source->bytes.size() > system_.copyRoom) return Failure{"No space left on device"};
      std::vector<std::uint8_t> bytes = source->bytes;
      if (system_.copiesGoBad && !bytes.empty()) bytes.back() ^= 1;
      tree_.AddCopy(from, to, std::move(bytes));
      return Done{};
    }
    std::optional<std::uint64_t> FreeSpace(const Text& folder) override {
      const auto free = system_.freeSpace.find(system_.DeviceOf(folder));
      if (free == system_.freeSpace.end()) return std::nullopt;
      return free->second;
    }
    bool IgnoresCase(const Text& path) override { return tree_.IgnoresCase(path); }
    ReadCheck CheckRead(const Text&) override { return {}; }
    std::unique_ptr<ByteSource> OpenStamped(const Text& path, std::optional<FileStamp>& stamp) override {
      // The tree is read from the threads that read ahead, and changed by the run.
      const std::lock_guard<std::mutex> guard(system_.treeGuard);
      stamp = StampOf(path);
      return tree_.Open(path);
    }
    std::optional<FileStamp> Stamp(const Text& path) override {
      const std::lock_guard<std::mutex> guard(system_.treeGuard);
      return StampOf(path);
    }
    Result<> RemoveName(const Text& path) override {
      const std::lock_guard<std::mutex> guard(system_.treeGuard);
      if (system_.journals_.erase(path) > 0) return Done{};
      if (!tree_.Exists(path)) return Failure{"No such file or directory"};
      tree_.Remove(path);
      return Done{};
    }
    Result<> MakeFolder(const Text& path) override {
      const std::lock_guard<std::mutex> guard(system_.treeGuard);
      if (tree_.Exists(path)) return Failure{"File exists"};
      tree_.AddFolder(path);
      return Done{};
    }
    Result<> RemoveFolder(const Text& path) override {
      const std::lock_guard<std::mutex> guard(system_.treeGuard);
      const MemoryFileSystem::Entry* entry = tree_.Find(path);
      if (!entry || !entry->folder) return Failure{"No such file or directory"};
      bool empty = true;
      tree_.ForEachEntry([&](const MemoryFileSystem::Entry& e) { empty = empty && !e.name.starts_with(path + "/"); });
      if (!empty) return Failure{"Directory not empty"};
      tree_.Remove(path);
      return Done{};
    }
    Result<> FlushFolder(const Text& folder) override {
      const std::lock_guard<std::mutex> guard(system_.treeGuard);
      if (system_.flushFault)
        if (const Text fault = system_.flushFault(folder); !fault.empty()) return Failure{fault};
      if (!system_.flushesHold) return Done{};
      std::erase_if(system_.unflushed, [&](Unflushed& rename) {
        rename.folders.erase(folder);
        return rename.folders.empty();
      });
      return Done{};
    }

   private:
    std::optional<FileStamp> StampOf(const Text& path) {
      const MemoryFileSystem::Entry* entry = tree_.Find(path);
      if (!entry) return std::nullopt;
      const std::uint64_t size = entry->bytes.size();
      const FileIdentity identity =
          system_.sizeAndTime ? FileIdentity{FileIdentity::Kind::sizeAndTime, size,
                                             static_cast<std::uint64_t>(entry->modified)}
                              : FileIdentity{FileIdentity::Kind::inode, system_.DeviceOf(path), entry->id};
      return FileStamp{identity, size, entry->modified, system_.DeviceOf(path),
                       system_.noBirthTimes ? std::nullopt : std::optional<std::uint64_t>(entry->born)};
    }

    MemorySystem& system_;
    MemoryFileSystem& tree_;
  };

  void AtRename() {
    std::unique_lock<std::mutex> guard(seamGuard_);
    if (++renames_ != holdAtRename || released_) return;
    held_ = true;
    seamChanged_.notify_all();
    seamChanged_.wait(guard, [&] { return !held_; });
  }

  std::mutex seamGuard_;  // the locks, the hold, the output and the held journals
  std::condition_variable seamChanged_;
  std::map<Text, std::thread::id> holders_;
  std::map<Text, std::deque<std::thread::id>> waiting_;
  int waiters_ = 0;
  int ended_ = 0;
  int renames_ = 0;
  bool held_ = false;
  bool released_ = false;
  std::set<Text> heldJournals_;
  MemoryFileSystem tree_;
  TreeFiles files_;
  std::map<Text, Text> journals_;
  Text out_;
  Text err_;
};
