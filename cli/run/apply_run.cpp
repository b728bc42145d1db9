#include "cli/run/apply_run.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <set>

#include "cli/journal/journal.h"
#include "cli/run/copy_move.h"
#include "cli/run/rename_lanes.h"
#include "text/path_parts.h"

namespace {

// Files decided before their renames are announced and made: the journal
// then holds at most this many renames that a killed run did not make.
constexpr std::size_t kBatch = 256;

bool IsRename(const FileReport& report) { return report.result.outcome == EntryOutcome::renamed; }

class Run {
 public:
  Run(std::size_t count, const DecideFile& decide, SystemFileSystem& files, RunJournal& journal,
      const std::function<void(const FileReport&)>& show, const StepSeam& seam, std::size_t lanes, char separator)
      : count_(count), decide_(decide), files_(files), journal_(journal), show_(show), seam_(seam), lanes_(lanes),
        separator_(separator) {}

  ApplyOutcome Go() {
    std::size_t start = next_;
    std::vector<FileReport> batch = DecideBatch(files_);
    while (!batch.empty() && !killed_) {
      if (!Ask(ApplyStep::announce, start)) break;
      const Text lines = RenameLines(batch);
      // The journal is touched by nothing else until the flush is awaited.
      std::future<bool> announcing = std::async(lines.empty() ? std::launch::deferred : std::launch::async,
                                                [this, &lines] { return lines.empty() || journal_.Announce(lines); });
      PlannedFileSystem made(files_, TextEncoding::utf8);
      for (const FileReport& report : batch)
        if (IsRename(report)) (void)made.Rename(report.path, report.result.target);
      const std::size_t followingStart = next_;
      std::vector<FileReport> following = stopped_ ? std::vector<FileReport>() : DecideBatch(made);
      const bool announced = announcing.get();
      if (killed_) break;
      const bool refused = Make(batch, start, announced);
      if (!announced || stopped_ || killed_) break;
      // The next batch counted on renames that were refused: decided again
      // on what the disk holds.
      if (refused && !following.empty()) {
        next_ = followingStart;
        following = DecideBatch(files_);
      }
      start = followingStart;
      batch = std::move(following);
    }
    outcome_.summary.stopped = stopped_;
    if (!killed_ && journal_.failure().empty() && Ask(ApplyStep::end, count_)) {
      if (made_ > 0) {
        journal_.End(stopped_);
      } else {
        // Nothing to take back: the folders made for refused renames go
        // again, and so does the journal.
        for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder)
          (void)files_.RemoveFolder(*folder);
        journal_.Drop();
      }
    }
    outcome_.killed = killed_;
    return outcome_;
  }

 private:
  // True to go on; a stop or a kill is kept for the run. Asked from the
  // lanes too.
  bool Ask(ApplyStep step, std::size_t file) {
    switch (seam_(step, file)) {
      case AtStep::go:
        return true;
      case AtStep::stop:
        // Looked for only where the run can stop cleanly.
        if (step == ApplyStep::decide || step == ApplyStep::read || step == ApplyStep::announce ||
            step == ApplyStep::rename) {
          stopped_ = true;
          return false;
        }
        return true;
      case AtStep::kill:
        killed_ = true;
        return false;
    }
    return true;
  }

  std::vector<FileReport> DecideBatch(FileSystem& below) {
    PlannedFileSystem planned(below, TextEncoding::utf8);
    std::vector<FileReport> batch;
    for (; next_ < count_ && batch.size() < kBatch; ++next_) {
      if (!Ask(ApplyStep::decide, next_)) break;
      FileReport report = decide_(planned, next_);
      // A read that a stop cut short may have decided on part of a tag.
      if (!Ask(ApplyStep::read, next_)) break;
      batch.push_back(std::move(report));
    }
    return batch;
  }

  // The records of a batch: the folders its targets need, not made yet,
  // and its renames; a rename in letter case only, where names ignore
  // case, in two steps through a free name in the same folder.
  Text RenameLines(std::vector<FileReport>& batch) {
    Text lines;
    for (FileReport& report : batch) {
      if (!IsRename(report)) continue;
      for (const Text& folder : report.folders)
        if (folders_.insert(folder).second) lines += FolderRecord(folder);
      if (report.copy) {
        report.via = CopyName(files_, report.result.target, journal_.separator());
        lines += CopyRecord(report.path, report.via, report.stamp);
        for (FileReport::MovedWith& with : report.with) {
          with.via = CopyName(files_, with.to, journal_.separator());
          lines += CopyRecord(with.from, with.via, with.stamp);
        }
        continue;
      }
      if (report.result.caseOnly && files_.IgnoresCase(report.path)) {
        report.via = FreeNameBeside(report.path);
        lines += RenameRecord(report.path, report.via, report.stamp);
        lines += RenameRecord(report.via, report.result.target, report.stamp);
      } else {
        lines += RenameRecord(report.path, report.result.target, report.stamp);
      }
      for (const FileReport::MovedWith& with : report.with) lines += RenameRecord(with.from, with.to, with.stamp);
    }
    return lines;
  }

  // "Song~lirenno1.mp3" beside "Song.mp3", or the first number free.
  Text FreeNameBeside(const Text& path) {
    const std::size_t dot = path.rfind('.');
    for (int number = 1;; ++number) {
      const Text name = path.substr(0, dot) + "~lirenno" + std::to_string(number) + path.substr(dot);
      if (!files_.Exists(name)) return name;
    }
  }

  // The file to its target: its folders made first, through its name
  // between where it has one, back to its old name when the second step
  // fails. On a lane: what moves with the file and could not go is noted in
  // left, for the journal.
  EntryResult Move(FileReport& report, std::vector<std::pair<Text, Text>>& left) {
    const Text& target = report.result.target;
    for (const Text& folder : report.folders) {
      if (files_.Exists(folder)) continue;
      if (const Result<> made = files_.MakeFolder(folder); !made)
        return {EntryOutcome::refused, target, "cannot make the folder " + folder + ": " + made.reason()};
      const std::lock_guard<std::mutex> guard(madeGuard_);
      madeFolders_.push_back(folder);
    }
    if (report.copy) return CopyWithCompanions(report);
    EntryResult moved = report.via.empty() ? MoveEntry(files_, report.path, target) : MoveThroughName(report);
    // What moves with the file goes once the file went; what cannot go
    // stays, marked as not moved.
    std::erase_if(report.with, [&](const FileReport::MovedWith& with) {
      if (moved.outcome == EntryOutcome::renamed && files_.Rename(with.from, with.to)) return false;
      left.emplace_back(with.from, with.to);
      return true;
    });
    return moved;
  }

  // The file and then what goes with it, each by a copy of its own. A copy
  // the disk failed ends the run; so does a kill. Made on the deciding
  // thread: a copy writes into the journal as it goes.
  EntryResult CopyWithCompanions(FileReport& report) {
    auto copy = [&](const Text& from, const Text& via, const Text& to, const std::optional<FileStamp>& stamp) {
      const auto ask = [&](CopyStep step) {
        const ApplyStep asked = step == CopyStep::copy    ? ApplyStep::copy
                                : step == CopyStep::place ? ApplyStep::place
                                                          : ApplyStep::remove;
        if (seam_(asked, current_) != AtStep::kill) return true;
        killed_ = true;
        return false;
      };
      if (!stamp) return CopyOutcome{{EntryOutcome::refused, to, "it was not read"}, false};
      CopyOutcome copied = CopyAcross(files_, journal_, from, via, to, *stamp, journal_.separator(), ask);
      if (copied.halt) {
        outcome_.halted = copied.result.reason;
        stopped_ = true;
      }
      return copied;
    };
    const CopyOutcome moved = copy(report.path, report.via, report.result.target, report.stamp);
    std::erase_if(report.with, [&](const FileReport::MovedWith& with) {
      if (moved.result.outcome == EntryOutcome::renamed && !stopped_ && !killed_ &&
          copy(with.from, with.via, with.to, with.stamp).result.outcome == EntryOutcome::renamed)
        return false;
      if (!killed_) journal_.Refused(with.from, with.via);
      return true;
    });
    return moved.result;
  }

  EntryResult MoveThroughName(const FileReport& report) {
    const Text& target = report.result.target;
    if (EntryResult first = MoveEntry(files_, report.path, report.via); first.outcome != EntryOutcome::renamed) {
      first.target = target;
      return first;
    }
    EntryResult second = MoveEntry(files_, report.via, target);
    if (second.outcome != EntryOutcome::renamed) (void)MoveEntry(files_, report.via, report.path);
    return second;
  }

  // Makes the batch's renames on the lanes and shows each file in the
  // batch's order; true when a rename was refused. Once stopped, the
  // announced renames left undone are marked in the journal as not made. A
  // batch with a copy across file systems is made in order on this thread.
  bool Make(std::vector<FileReport>& batch, std::size_t start, bool announced) {
    const bool copies = std::ranges::any_of(batch, [](const FileReport& report) { return report.copy; });
    const bool parallel = lanes_.Parallel() && !copies;
    std::vector<std::vector<Text>> touched;
    touched.reserve(batch.size());
    std::vector<char> renames;  // to be renamed: the outcome then tells whether it was
    renames.reserve(batch.size());
    const auto ignoresCase = [this](const Text& path) { return files_.IgnoresCase(path); };
    for (const FileReport& report : batch) {
      std::vector<Text> names;
      renames.push_back(IsRename(report));
      if (IsRename(report) && parallel) {
        names = {report.path, report.result.target};
        for (const FileReport::MovedWith& with : report.with) names.insert(names.end(), {with.from, with.to});
      }
      touched.push_back(names.empty() ? std::vector<Text>()
                                      : TouchedFolders(names, report.folders, separator_, ignoresCase));
    }
    std::vector<std::vector<std::pair<Text, Text>>> left(batch.size());
    const auto make = [&](std::size_t k) {
      if (stopped_ || killed_ || !Ask(ApplyStep::rename, start + k)) return false;
      FileReport& report = batch[k];
      if (announced && renames[k]) {
        if (!parallel) current_ = start + k;
        std::optional<AudioFacts> audio = std::move(report.result.audio);  // what the output shows of the file
        report.result = Move(report, left[k]);
        report.result.audio = std::move(audio);
      }
      return true;
    };
    bool refused = false;
    const auto done = [&](std::size_t k, bool made) {
      if (killed_) return;
      FileReport& report = batch[k];
      if (!made) {
        // Stopped now or before: the rest of the batch is left undone.
        if (stopped_ && announced && renames[k]) (void)Refuse(report, start + k);
        return;
      }
      for (const auto& [from, to] : left[k]) journal_.Refused(from, to);
      if (renames[k]) {
        if (!announced) {
          std::optional<AudioFacts> audio = std::move(report.result.audio);
          report.result = EntryResult{EntryOutcome::refused, report.result.target, journal_.failure()};
          report.result.audio = std::move(audio);
        } else if (report.result.outcome == EntryOutcome::refused) {
          refused = true;
          if (!Refuse(report, start + k)) return;
        } else {
          ++made_;
        }
      }
      Count(outcome_.summary, report);
      show_(report);
    };
    lanes_.Make(RenameOrder(touched), make, done, !parallel);
    return refused;
  }

  // False when killed before the mark.
  bool Refuse(const FileReport& report, std::size_t file) {
    if (!Ask(ApplyStep::refuse, file)) return false;
    if (report.copy) {
      journal_.Refused(report.path, report.via);
    } else if (!report.via.empty()) {
      // A file left at its name between stays open, for undo to find.
      if (!files_.Exists(report.via)) {
        journal_.Refused(report.path, report.via);
        journal_.Refused(report.via, report.result.target);
      }
    } else {
      journal_.Refused(report.path, report.result.target);
    }
    for (const FileReport::MovedWith& with : report.with)
      journal_.Refused(with.from, with.via.empty() ? with.to : with.via);
    return true;
  }

  std::size_t count_;
  const DecideFile& decide_;
  SystemFileSystem& files_;
  RunJournal& journal_;
  const std::function<void(const FileReport&)>& show_;
  const StepSeam& seam_;
  RenameLanes lanes_;
  char separator_;
  std::size_t next_ = 0;
  std::atomic<bool> stopped_ = false, killed_ = false;
  std::set<Text> folders_;  // announced in the journal
  std::mutex madeGuard_;
  std::vector<Text> madeFolders_;  // by this run, the first first
  std::size_t made_ = 0;           // renames made
  std::size_t current_ = 0;  // the file being moved
  ApplyOutcome outcome_;
};

}  // namespace

FileRead ReadFile(SystemFileSystem& real, const Text& entry, EntryKind kind, const RenameSettings& settings) {
  FileRead read;
  if (kind != EntryKind::regular || AudioExtension(entry).empty()) return read;
  if (std::unique_ptr<ByteSource> file = real.OpenStamped(entry, read.stamp))
    read.tags = ReadEntryTags(*file, entry, settings);
  else
    read.check = real.CheckRead(entry);
  return read;
}

FileReport DecideRead(FileSystem& files, const Text& entry, EntryKind kind, const FileRead& read,
                      const RenameSettings& settings, std::optional<std::uint64_t> intoDevice) {
  if (kind != EntryKind::regular) {
    FileReport report{entry, {}};
    report.link = kind == EntryKind::link;
    report.notRegular = kind == EntryKind::other;
    return report;
  }
  std::optional<EntryTarget> decided = StillDecided(files, read.seen);
  FileReport report{
      entry, decided ? FinishEntry(files, entry, std::move(*decided))
                     : DecideEntry(files, entry, read.tags, settings, read.album ? &*read.album : nullptr)};
  report.tags = std::move(report.result.tags);
  report.album = read.album;
  if (report.result.outcome == EntryOutcome::renamed) {
    report.stamp = read.stamp;
    // A rename stays on its file system: onto another one the file is copied.
    report.copy = intoDevice && report.stamp && report.stamp->device != *intoDevice;
    report.folders = FoldersToMake(files, entry, report.result.target, settings.rules.separator);
  }
  if (report.result.outcome == EntryOutcome::noTitle && report.result.reason.empty()) {
    report.notRegular = read.check.notRegular;
    report.readError = read.check.error;
  }
  return report;
}

std::vector<Text> FoldersToMake(FileSystem& files, const Text& from, const Text& to, char separator) {
  std::vector<Text> folders;
  const Text own = FolderOfPath(from, separator);
  for (Text folder = FolderOfPath(to, separator); folder.size() > 1 && folder != own && !files.Exists(folder);
       folder = FolderOfPath(folder, separator))
    folders.insert(folders.begin(), folder);
  return folders;
}

FileReport Decide(FileSystem& files, SystemFileSystem& real, const Text& entry, EntryKind kind,
                  const RenameSettings& settings, std::optional<std::uint64_t> intoDevice) {
  return DecideRead(files, entry, kind, ReadFile(real, entry, kind, settings), settings, intoDevice);
}

ApplyOutcome ApplyRun(std::size_t files, const DecideFile& decide, SystemFileSystem& system, RunJournal& journal,
                      const std::function<void(const FileReport&)>& show, const StepSeam& seam, std::size_t lanes,
                      char separator) {
  return Run(files, decide, system, journal, show, seam, lanes, separator).Go();
}
