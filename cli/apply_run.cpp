#include "cli/apply_run.h"

#include <future>

#include "cli/journal.h"

namespace {

// Files decided before their renames are announced and made: the journal
// then holds at most this many renames that a killed run did not make.
constexpr std::size_t kBatch = 256;

bool IsRename(const FileReport& report) { return report.result.outcome == EntryOutcome::renamed; }

class Run {
 public:
  Run(std::size_t count, const DecideFile& decide, SystemFileSystem& files, RunJournal& journal,
      const std::function<void(const FileReport&)>& show, const StepSeam& seam)
      : count_(count), decide_(decide), files_(files), journal_(journal), show_(show), seam_(seam) {}

  ApplyOutcome Go() {
    std::size_t start = next_;
    std::vector<FileReport> batch = DecideBatch(files_);
    while (!batch.empty() && !outcome_.killed) {
      if (!Ask(ApplyStep::announce, start)) break;
      const Text lines = RenameLines(batch);
      // The journal is touched by nothing else until the flush is awaited.
      std::future<bool> announcing = std::async(
          lines.empty() ? std::launch::deferred : std::launch::async,
          [this, &lines] { return lines.empty() || journal_.Announce(lines); });
      PlannedFileSystem made(files_, TextEncoding::utf8);
      for (const FileReport& report : batch)
        if (IsRename(report)) made.Rename(report.path, report.result.target);
      const std::size_t followingStart = next_;
      std::vector<FileReport> following = stopped_ ? std::vector<FileReport>() : DecideBatch(made);
      const bool announced = announcing.get();
      if (outcome_.killed) break;
      const bool refused = Make(batch, start, announced);
      if (!announced || stopped_ || outcome_.killed) break;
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
    if (!outcome_.killed && journal_.failure().empty() && Ask(ApplyStep::end, count_)) journal_.End(stopped_);
    return outcome_;
  }

 private:
  // True to go on; a stop or a kill is kept for the run.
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
        outcome_.killed = true;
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

  static Text RenameLines(const std::vector<FileReport>& batch) {
    Text lines;
    for (const FileReport& report : batch)
      if (IsRename(report))
        lines += RenameRecord(report.path, report.result.target,
                              report.stamp ? std::optional(report.stamp->identity) : std::nullopt);
    return lines;
  }

  // Makes the batch's renames and shows each file; true when a rename was
  // refused. Once stopped, the announced renames left undone are marked in
  // the journal as not made.
  bool Make(std::vector<FileReport>& batch, std::size_t start, bool announced) {
    bool refused = false;
    for (std::size_t k = 0; k < batch.size(); ++k) {
      FileReport& report = batch[k];
      if (!stopped_ && !Ask(ApplyStep::rename, start + k) && outcome_.killed) return refused;
      // Stopped now or before: the rest of the batch is left undone.
      if (stopped_) {
        if (announced && IsRename(report) && !Refuse(report, start + k)) return refused;
        continue;
      }
      if (IsRename(report)) {
        const Text target = report.result.target;
        report.result = announced ? MoveEntry(files_, report.path, target)
                                  : EntryResult{EntryOutcome::refused, target, journal_.failure()};
        if (announced && report.result.outcome == EntryOutcome::refused) {
          refused = true;
          if (!Refuse(report, start + k)) return refused;
        }
      }
      Count(outcome_.summary, report);
      show_(report);
    }
    return refused;
  }

  // False when killed before the mark.
  bool Refuse(const FileReport& report, std::size_t file) {
    if (!Ask(ApplyStep::refuse, file)) return false;
    journal_.Refused(report.path, report.result.target);
    return true;
  }

  std::size_t count_;
  const DecideFile& decide_;
  SystemFileSystem& files_;
  RunJournal& journal_;
  const std::function<void(const FileReport&)>& show_;
  const StepSeam& seam_;
  std::size_t next_ = 0;
  bool stopped_ = false;
  ApplyOutcome outcome_;
};

}  // namespace

FileReport Decide(FileSystem& files, SystemFileSystem& real, const Text& entry, EntryKind kind,
                  const RenameSettings& settings) {
  if (kind != EntryKind::regular) {
    FileReport report{entry, {}};
    report.link = kind == EntryKind::link;
    report.notRegular = kind == EntryKind::other;
    return report;
  }
  FileReport report{entry, RenameEntry(files, entry, settings)};
  report.tags = std::move(report.result.tags);
  if (report.result.outcome == EntryOutcome::renamed) report.stamp = real.Stamp(entry);
  if (report.result.outcome == EntryOutcome::noTitle && report.result.reason.empty()) {
    const ReadCheck check = real.CheckRead(entry);
    report.notRegular = check.notRegular;
    report.readError = check.error;
  }
  return report;
}

ApplyOutcome ApplyRun(std::size_t files, const DecideFile& decide, SystemFileSystem& system, RunJournal& journal,
                      const std::function<void(const FileReport&)>& show, const StepSeam& seam) {
  return Run(files, decide, system, journal, show, seam).Go();
}
