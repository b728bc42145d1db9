#pragma once
// lirenno-cli's system held in memory, for the tests of its commands: the
// files of a MemoryFileSystem with Linux's names, journals as texts, the
// output as texts, and a journal that can fill the disk.
#include <map>
#include <memory>

#include "cli/journal.h"
#include "cli/system.h"
#include "tests/support/memory_file_system.h"

class MemorySystem : public System {
 public:
  MemorySystem() : files_(*this) {}

  // The audio files and folders, by their full paths ("/music/a.mp3").
  MemoryFileSystem& tree() { return tree_; }
  // Each journal's text by its path.
  std::map<Text, Text>& journals() { return journals_; }
  const Text& out() const { return out_; }
  const Text& err() const { return err_; }
  // Journal writes fail once this many more bytes were written.
  std::size_t journalRoom = static_cast<std::size_t>(-1);
  bool stopRequested = false;

  NameRules Rules() const override { return {'/', 0, 255, LengthUnit::bytes}; }
  SystemFileSystem& Files() override { return files_; }

  PathInfo InspectPath(const Text& path) override {
    const MemoryFileSystem::Entry* entry = tree_.Find(path);
    if (!entry) return {PathKind::missing, "No such file or directory"};
    return {entry->folder ? PathKind::folder : PathKind::file, Text()};
  }
  Text AbsolutePath(const Text& path) override { return path; }

  FolderRead ReadFolder(const Text& folder) override {
    const MemoryFileSystem::Entry* self = tree_.Find(folder);
    if (!self || !self->folder) return {std::nullopt, "No such file or directory"};
    FolderListing listing{folder, "memory", {}, {}};
    const Text prefix = folder + "/";
    for (const MemoryFileSystem::Entry& entry : tree_.Entries()) {
      if (!entry.name.starts_with(prefix) || entry.name.find('/', prefix.size()) != Text::npos) continue;
      (entry.folder ? listing.folders : listing.files).push_back(entry.name.substr(prefix.size()));
    }
    return {listing, Text()};
  }

  Result<std::unique_ptr<JournalFile>> CreateJournal(const Text& path) override {
    if (journals_.contains(path)) return Failure{"File exists"};
    journals_[path];
    auto journal = std::make_unique<Journal>(*this, path);
    if (const Result<> header = journal->Append(kJournalHeader); !header) return Failure{header.reason()};
    return std::unique_ptr<JournalFile>(std::move(journal));
  }
  Result<std::unique_ptr<JournalFile>> ReopenJournal(const Text& path) override {
    if (!journals_.contains(path)) return Failure{"No such file or directory"};
    return std::unique_ptr<JournalFile>(std::make_unique<Journal>(*this, path));
  }
  Result<Text> ReadWholeFile(const Text& path) override {
    if (!journals_.contains(path)) return Failure{"No such file or directory"};
    return journals_[path];
  }
  bool PathExists(const Text& path) override { return journals_.contains(path) || tree_.Exists(path); }
  Text StateFolder() override { return "/state"; }
  std::vector<Text> FileNamesIn(const Text& folder) override {
    std::vector<Text> names;
    for (const auto& [path, text] : journals_)
      if (path.starts_with(folder + "/")) names.push_back(path.substr(folder.size() + 1));
    return names;
  }
  Text JournalNameNow(int number) override { return JournalName(2026, 12, 24, 10, 0, 0, number); }

  void WatchForStop() override {}
  bool StopRequested() override { return stopRequested; }
  bool ErrorIsTerminal() override { return false; }
  void WriteOut(const Text& text) override { out_ += text; }
  void WriteError(const Text& text) override { err_ += text; }

 private:
  class Journal : public JournalFile {
   public:
    Journal(MemorySystem& system, Text path) : system_(system), path_(std::move(path)) {}
    Result<> Append(const Text& lines) override {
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
  };

  // The tree as lirenno-cli's file system: every file can be read.
  class TreeFiles : public SystemFileSystem {
   public:
    explicit TreeFiles(MemorySystem& system) : tree_(system.tree_) {}
    std::unique_ptr<ByteSource> Open(const Text& path) override { return tree_.Open(path); }
    bool Exists(const Text& path) override { return tree_.Exists(path); }
    std::optional<bool> ReadOnly(const Text& path) override { return tree_.ReadOnly(path); }
    bool SetReadOnly(const Text& path, bool readOnly) override { return tree_.SetReadOnly(path, readOnly); }
    RenameResult Rename(const Text& from, const Text& to) override { return tree_.Rename(from, to); }
    bool IgnoresCase(const Text& path) override { return tree_.IgnoresCase(path); }
    ReadCheck CheckRead(const Text&) override { return {}; }

   private:
    MemoryFileSystem& tree_;
  };

  MemoryFileSystem tree_{false, TextEncoding::utf8};
  TreeFiles files_;
  std::map<Text, Text> journals_;
  Text out_;
  Text err_;
};
