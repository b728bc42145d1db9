#pragma once
// A file system held in memory for the rename engine's tests: files as bytes
// with a read-only mark, folders, names whose renames the "system" refuses,
// and letter case ignored or not. Like the real ones it never replaces an
// entry and refuses to rename a read-only file.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "rename/file_system.h"
#include "tests/support/probed_source.h"
#include "text/case_folding.h"
#include "text/text_encoding.h"

class MemoryFileSystem : public FileSystem {
 public:
  struct Entry {
    Text name;  // as created or last renamed to
    std::vector<std::uint8_t> bytes;
    bool readOnly = false;
    bool folder = false;
    std::uint64_t id = 0;       // the same under every name of the file, kept by renames
    std::int64_t modified = 0;  // changed by Rewrite
    std::uint64_t born = 0;     // when it was made, in the order made
  };

  MemoryFileSystem(bool ignoresCase, TextEncoding encoding)
      : ignoresCase_(ignoresCase), encoding_(encoding) {}

  void AddFile(const Text& path, std::vector<std::uint8_t> bytes, bool readOnly = false) {
    ++lastId_;
    entries_[Key(path)] = {path, std::move(bytes), readOnly, false, lastId_, 0, lastId_};
  }
  // A new file given the number of a removed one, as ext4 gives a freed inode.
  void AddFileWithId(const Text& path, std::vector<std::uint8_t> bytes, std::uint64_t id) {
    entries_[Key(path)] = {path, std::move(bytes), false, false, id, 0, ++lastId_};
  }
  void AddFolder(const Text& path) {
    ++lastId_;
    entries_[Key(path)] = {path, {}, false, true, lastId_, 0, lastId_};
  }
  void Remove(const Text& path) { entries_.erase(Key(path)); }
  // A second name of a file, as a link gives it.
  void AddName(const Text& existing, const Text& path) {
    Entry entry = entries_.at(Key(existing));
    entry.name = path;
    entries_[Key(path)] = std::move(entry);
  }
  // The file written anew in place, as a tagger does: new bytes, a new time.
  void Rewrite(const Text& path, std::vector<std::uint8_t> bytes) {
    Entry& entry = entries_.at(Key(path));
    entry.bytes = std::move(bytes);
    ++entry.modified;
  }
  // A copy under a new name: the same bytes and time, an identity of its own.
  void AddCopy(const Text& existing, const Text& path, std::vector<std::uint8_t> bytes) {
    Entry entry = entries_.at(Key(existing));
    entry.name = path;
    entry.bytes = std::move(bytes);
    entry.readOnly = false;
    entry.id = ++lastId_;
    entry.born = lastId_;
    entries_[Key(path)] = std::move(entry);
  }
  // Renames from or to this name fail with refusedReason.
  void Refuse(const Text& path) { refused_.insert(Key(path)); }
  // The read of that number (1 for the first) of each opening of the file
  // fails, as ProbedSource fails it.
  void FailRead(const Text& path, int read) { failingReads_[Key(path)] = read; }

  // Calls each for every entry, by its current name, without copying it.
  template <typename Each>
  void ForEachEntry(Each each) const {
    for (const auto& [key, entry] : entries_) each(entry);
  }
  // Every entry by its current name.
  std::vector<Entry> Entries() const {
    std::vector<Entry> all;
    for (const auto& [key, entry] : entries_) all.push_back(entry);
    return all;
  }
  const Entry* Find(const Text& path) const {
    auto at = entries_.find(Key(path));
    return at == entries_.end() ? nullptr : &at->second;
  }

  std::unique_ptr<ByteSource> Open(const Text& path) override {
    const Entry* entry = Find(path);
    if (!entry || entry->folder) return nullptr;
    const auto failing = failingReads_.find(Key(path));
    return std::make_unique<OwnedBytes>(entry->bytes, failing == failingReads_.end() ? 0 : failing->second);
  }
  bool Exists(const Text& path) override { return Find(path) != nullptr; }
  std::optional<bool> ReadOnly(const Text& path) override {
    const Entry* entry = Find(path);
    if (!entry) return std::nullopt;
    return entry->readOnly;
  }
  bool SetReadOnly(const Text& path, bool readOnly) override {
    auto at = entries_.find(Key(path));
    if (at == entries_.end()) return false;
    at->second.readOnly = readOnly;
    return true;
  }
  Result<> Rename(const Text& from, const Text& to) override {
    auto at = entries_.find(Key(from));
    if (at == entries_.end()) return Failure{"not found"};
    if (refused_.contains(Key(from)) || refused_.contains(Key(to))) return Failure{refusedReason};
    if (at->second.readOnly) return Failure{"read-only"};
    if (Key(to) != Key(from) && entries_.contains(Key(to))) return Failure{"exists"};
    Entry moved = std::move(at->second);
    entries_.erase(at);
    moved.name = to;
    entries_[Key(to)] = std::move(moved);
    ++renames;
    return Done{};
  }
  bool IgnoresCase(const Text&) override { return ignoresCase_; }

  Text refusedReason = "access denied";
  int renames = 0;

 private:
  class OwnedBytes : public ByteSource {
   public:
    OwnedBytes(std::vector<std::uint8_t> bytes, int failingRead) : bytes_(std::move(bytes)), source_(bytes_) {
      source_.failingRead = failingRead;
    }
    std::int64_t Size() override { return source_.Size(); }
    std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
      return source_.ReadAt(position, out);
    }
    Text ReadError() const override { return source_.ReadError(); }

   private:
    std::vector<std::uint8_t> bytes_;
    ProbedSource source_;
  };

  Text Key(const Text& path) const { return ignoresCase_ ? FoldedCase(path, encoding_) : path; }

  bool ignoresCase_;
  TextEncoding encoding_;
  std::uint64_t lastId_ = 0;
  std::map<Text, Entry> entries_;
  std::set<Text> refused_;
  std::map<Text, int> failingReads_;
};
