#include "cli/run/looked_ahead.h"

#include <algorithm>
#include <functional>

#include "text/case_folding.h"

namespace {

// The engine's decision made on the side: each name it looks up is asked
// of the disk and noted; nothing is renamed.
class LookingFiles : public FileSystem {
 public:
  LookingFiles(SystemFileSystem& base, const ListedNames* listed, std::vector<SeenName>& seen)
      : base_(base), listed_(listed), seen_(seen) {}
  bool Exists(const Text& path) override {
    const std::optional<bool> listed = listed_ ? listed_->Taken(path) : std::nullopt;
    const bool taken = listed ? *listed : base_.Exists(path);
    seen_.push_back({path, taken});
    return taken;
  }
  std::unique_ptr<ByteSource> Open(const Text&) override { return nullptr; }
  std::optional<bool> ReadOnly(const Text&) override { return std::nullopt; }
  bool SetReadOnly(const Text&, bool) override { return true; }
  Result<> Rename(const Text&, const Text&) override { return Done{}; }
  // Another answer than the deciding thread's only changes which names
  // are looked up, and is noted: that decision is then made again.
  bool IgnoresCase(const Text& path) override {
    seen_.push_back({path, false, true});
    return false;
  }

 private:
  SystemFileSystem& base_;
  const ListedNames* listed_;
  std::vector<SeenName>& seen_;
};

}  // namespace

LookedAhead LookedAheadFiles::LookAhead(const Text& entry, const std::optional<TagRead>& tags,
                                        const RenameSettings& settings, const AlbumFacts* album) {
  LookedAhead seen;
  if (!tags) return seen;
  // Counted before the first look-up: a change made meanwhile counts as made since.
  seen.at = changes_.load(std::memory_order_acquire);
  LookingFiles looking(base_, listed_, seen.names);
  seen.target = DecideEntryTarget(looking, entry, tags, settings, album);
  return seen;
}

std::optional<EntryTarget> StillDecided(FileSystem& files, const LookedAhead& seen) {
  if (!seen.target) return std::nullopt;
  for (const SeenName& name : seen.names)
    if (name.caseAsked ? files.IgnoresCase(name.path) : files.Exists(name.path) != name.taken) return std::nullopt;
  return seen.target;
}

bool LookedAheadFiles::Exists(const Text& path) {
  if (!expected_) return Asked(path);
  const auto seen = std::ranges::find_if(
      expected_->names, [&path](const SeenName& name) { return !name.caseAsked && name.path == path; });
  if (seen != expected_->names.end() && !ChangedSince(path, expected_->at)) return seen->taken;
  return Asked(path);
}

bool LookedAheadFiles::Asked(const Text& path) {
  if (const std::optional<bool> listed = listed_ ? listed_->Taken(path) : std::nullopt) return *listed;
  return base_.Exists(path);
}

Result<> LookedAheadFiles::Rename(const Text& from, const Text& to) {
  const Result<> result = base_.Rename(from, to);
  Changed(from);
  Changed(to);
  return result;
}

Result<> LookedAheadFiles::RemoveName(const Text& path) { return Changing(path, base_.RemoveName(path)); }

Result<> LookedAheadFiles::MakeFolder(const Text& path) { return Changing(path, base_.MakeFolder(path)); }

Result<> LookedAheadFiles::RemoveFolder(const Text& path) { return Changing(path, base_.RemoveFolder(path)); }

Result<> LookedAheadFiles::CopyNew(const Text& from, const Text& to) { return Changing(to, base_.CopyNew(from, to)); }

Result<> LookedAheadFiles::Changing(const Text& path, Result<> result) {
  Changed(path);
  return result;
}

std::uint64_t LookedAheadFiles::HashOf(const Text& path) {
  // Where the folder ignores case, a name changed in one case may be the
  // one looked up in another.
  return std::hash<Text>()(base_.IgnoresCase(path) ? SimpleFoldedCase(path) : path);
}

void LookedAheadFiles::Changed(const Text& path) {
  const std::size_t bucket = HashOf(path) % changedIn_.size();
  // Changed from the lanes of a batch's renames at once.
  const std::lock_guard<std::mutex> guard(changing_);
  if (listed_) listed_->Changed(path);
  const std::uint64_t number = changes_.load(std::memory_order_relaxed);
  changedIn_[bucket] = number + 1;
  // Counted once the change is made: a reader that counts it looks up after it.
  changes_.fetch_add(1, std::memory_order_release);
}

bool LookedAheadFiles::ChangedSince(const Text& path, std::uint64_t at) {
  if (changes_.load(std::memory_order_relaxed) == at) return false;
  // The latest change of any name of the same bucket: never later than a
  // change of this name, at worst a change of another.
  return changedIn_[HashOf(path) % changedIn_.size()] > at;
}
