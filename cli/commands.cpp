#include "cli/commands.h"

#include <algorithm>
#include <chrono>
#include <future>

#include "cli/arguments.h"
#include "cli/journal.h"
#include "cli/output.h"
#include "cli/system.h"

namespace {

constexpr int kExitSkipped = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStopped = 130;
// Files decided before their renames are announced and made: the journal
// then holds at most this many renames that a killed run did not make.
constexpr std::size_t kBatch = 256;

int UsageError(const Text& message) {
  WriteError("lirenno-cli: " + message + "\nTry 'lirenno-cli --help'.\n");
  return kExitUsage;
}

// A bar on standard error for runs longer than a second, when someone
// watches it.
class Progress {
 public:
  explicit Progress(std::size_t total) : total_(total), shown_(ErrorIsTerminal()) {}
  ~Progress() { Clear(); }
  // Takes the bar off the line, so that the summary does not stand behind it.
  void Clear() {
    if (drawn_) WriteError("\r" + Text(60, ' ') + "\r");
    drawn_ = false;
    shown_ = false;
  }
  void Step(std::size_t done) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    drawn_ = true;
    Text line = "\r";
    line += ProgressBar(static_cast<std::int64_t>(done), static_cast<std::int64_t>(total_), 40);
    WriteError(line);
  }

 private:
  std::size_t total_;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_{};
};

struct Files {
  FileList list;
  std::vector<Text> problems;
  Text usageError;
};

Files CollectFiles(const std::vector<Text>& paths) {
  Files files;
  Collected collected;
  std::set<Text> visited;
  // Every PATH is checked before any is walked: a mistyped one stops the
  // run before anything is done.
  std::vector<std::pair<Text, PathKind>> checked;
  for (const Text& path : paths) {
    const PathInfo info = InspectPath(path);
    if (info.kind == PathKind::missing) {
      files.usageError = path + ": " + info.error;
      return files;
    }
    checked.emplace_back(AbsolutePath(path), info.kind);
  }
  for (const auto& [path, kind] : checked) {
    if (kind == PathKind::folder)
      CollectFolder(path, Separator(), ReadFolder, visited, collected);
    else if (!AudioExtension(path).empty())
      AddFile(collected.files, path, Separator());
  }
  files.list = ListOrder(std::move(collected.files));
  files.problems = std::move(collected.problems);
  return files;
}

void ReportProblems(const std::vector<Text>& problems) {
  for (const Text& problem : problems) WriteError("lirenno-cli: cannot read folder " + problem + "\n");
}

// The journal of an apply run, made with the first rename, so that a run
// that renames nothing leaves none.
class RunJournal {
 public:
  RunJournal(Text path, bool numbered) : path_(std::move(path)), numbered_(numbered) {}

  // Writes the rename lines of a batch with one flush to disk; false, with
  // failure() set, when they did not all reach it.
  bool Announce(const Text& lines) {
    Text error;
    if (!journal_ && !Create(error)) return Stop("cannot create the journal " + path_ + ": " + error);
    if (!journal_->Append(lines, error)) return Stop("cannot write the journal " + path_ + ": " + error);
    return true;
  }

  // Unwritten, the refusal only makes undo report this name as gone.
  void Refused(const Text& from, const Text& to) {
    Text error;
    journal_->Append(JournalLine(JournalMark::refused, from, to), error);
  }

  // Marks the run as ended by itself: undo then knows that every rename
  // line was carried out.
  void End() {
    Text error;
    if (journal_) journal_->Append(kJournalEnd, error);
  }

  const Text& failure() const { return failure_; }
  bool written() const { return journal_ != nullptr; }
  const Text& path() const { return path_; }

 private:
  bool Create(Text& error) {
    if (!numbered_) return (journal_ = CreateJournal(path_, error)) != nullptr;
    // The default name takes the next number while another run of the same
    // second holds it.
    const Text folder = path_;
    for (int number = 1; number < 100; ++number) {
      path_ = folder + Separator() + JournalNameNow(number);
      if (PathExists(path_)) continue;
      if ((journal_ = CreateJournal(path_, error))) return true;
    }
    return false;
  }

  bool Stop(const Text& failure) {
    failure_ = failure;
    return false;
  }

  Text path_;  // numbered: the folder until the file is made
  bool numbered_;
  std::unique_ptr<JournalFile> journal_;
  Text failure_;
};

void Show(const Arguments& a, Mode mode, const FileReport& report) {
  if (a.quiet) return;
  WriteOut((a.json ? ReportJson(mode, report) : ReportLine(mode, report)) + "\n");
}

FileReport Decide(FileSystem& files, SystemFileSystem& real, const Text& entry, const RenameSettings& settings) {
  FileReport report{entry, RenameEntry(files, entry, settings), Text()};
  if (report.result.outcome == EntryOutcome::noTitle) report.readError = real.ReadError(entry);
  return report;
}

int ExitStatus(const Summary& summary, bool problems) {
  if (summary.interrupted) return kExitStopped;
  return summary.skipped > 0 || summary.refused > 0 || problems ? kExitSkipped : 0;
}

int Plan(const Arguments& a) {
  const Files files = CollectFiles(a.paths);
  if (!files.usageError.empty()) return UsageError(files.usageError);
  ReportProblems(files.problems);
  const RenameSettings settings = SystemRenameSettings(a.format);
  const std::unique_ptr<SystemFileSystem> real = MakeSystemFileSystem();
  PlannedFileSystem planned(*real, settings.encoding);
  Summary summary;
  Progress progress(files.list.size());
  for (std::size_t i = 0; i < files.list.size(); ++i) {
    if (StopRequested()) {
      summary.interrupted = true;
      break;
    }
    const FileReport report = Decide(planned, *real, files.list.Path(i), settings);
    Count(summary, report);
    Show(a, Mode::plan, report);
    progress.Step(summary.files);
  }
  progress.Clear();
  WriteOut((a.json ? SummaryJson(Mode::plan, summary, Text()) : SummaryLine(Mode::plan, summary)) + "\n");
  return ExitStatus(summary, !files.problems.empty());
}

int Apply(const Arguments& a) {
  Text journalPath = a.journal;
  if (!journalPath.empty()) {
    journalPath = AbsolutePath(journalPath);
    if (PathExists(journalPath)) return UsageError("the journal " + journalPath + " exists already");
  } else if ((journalPath = StateFolder()).empty()) {
    return UsageError("no state folder for the journal (HOME is not set): give --journal FILE");
  }
  const Files files = CollectFiles(a.paths);
  if (!files.usageError.empty()) return UsageError(files.usageError);
  ReportProblems(files.problems);
  const RenameSettings settings = SystemRenameSettings(a.format);
  const std::unique_ptr<SystemFileSystem> real = MakeSystemFileSystem();
  RunJournal journal(journalPath, a.journal.empty());
  Summary summary;
  Progress progress(files.list.size());
  // Batches of files are decided on a planned file system, their renames
  // announced in the journal with one flush to disk, and then made: each
  // rename is on the disk before it is made, at one flush per batch, not per
  // file (a flush costs more than all the rest of a file's work). While a
  // batch's flush runs, the next batch is decided on a plan that holds the
  // renames about to be made.
  std::size_t next = 0;
  auto decideBatch = [&](FileSystem& below) {
    PlannedFileSystem planned(below, settings.encoding);
    std::vector<FileReport> batch;
    for (; next < files.list.size() && batch.size() < kBatch; ++next) {
      if (StopRequested()) {
        summary.interrupted = true;
        break;
      }
      batch.push_back(Decide(planned, *real, files.list.Path(next), settings));
    }
    return batch;
  };
  std::vector<FileReport> batch = decideBatch(*real);
  while (!batch.empty()) {
    Text lines;
    for (const FileReport& report : batch)
      if (report.result.outcome == EntryOutcome::renamed)
        lines += JournalLine(JournalMark::rename, report.old, report.result.target);
    // The journal is touched by nothing else until the flush is awaited.
    std::future<bool> announcing = std::async([&journal, &lines] { return lines.empty() || journal.Announce(lines); });
    PlannedFileSystem made(*real, settings.encoding);
    for (const FileReport& report : batch)
      if (report.result.outcome == EntryOutcome::renamed) made.Rename(report.old, report.result.target);
    const std::size_t followingStart = next;
    std::vector<FileReport> following = summary.interrupted ? std::vector<FileReport>() : decideBatch(made);
    const bool announced = announcing.get();
    bool refused = false;
    bool stopped = false;
    for (FileReport& report : batch) {
      // Asked to stop: after the current file. The announced renames left
      // undone are marked in the journal as not made.
      stopped = stopped || StopRequested();
      if (stopped) {
        if (announced && report.result.outcome == EntryOutcome::renamed)
          journal.Refused(report.old, report.result.target);
        continue;
      }
      if (report.result.outcome == EntryOutcome::renamed) {
        const Text target = report.result.target;
        report.result = announced ? MoveEntry(*real, report.old, target)
                                  : EntryResult{EntryOutcome::refused, target, journal.failure()};
        if (announced && report.result.outcome == EntryOutcome::refused) {
          journal.Refused(report.old, target);
          refused = true;
        }
      }
      Count(summary, report);
      Show(a, Mode::apply, report);
      progress.Step(summary.files);
    }
    if (!announced) break;
    // Stopped meanwhile: the next batch, not announced yet, is left undone.
    if (stopped || StopRequested()) {
      summary.interrupted = true;
      break;
    }
    // The next batch counted on renames that were refused: decided again
    // on what the disk holds.
    if (refused && !following.empty()) {
      next = followingStart;
      following = decideBatch(*real);
    }
    batch = std::move(following);
  }
  progress.Clear();
  if (journal.failure().empty()) journal.End();
  const Text written = journal.written() ? journal.path() : Text();
  if (a.json) {
    WriteOut(SummaryJson(Mode::apply, summary, written) + "\n");
  } else {
    WriteOut(SummaryLine(Mode::apply, summary) + "\n");
    WriteOut(written.empty() ? Text("nothing renamed, no journal written\n")
                             : "journal: " + written + " (take it back with: lirenno-cli undo " + written + ")\n");
  }
  if (!journal.failure().empty()) {
    WriteError("lirenno-cli: stopped: " + journal.failure() + "\n");
    return kExitSkipped;
  }
  return ExitStatus(summary, !files.problems.empty());
}

constexpr const char* kAlreadyBack = "already at the old name";

// Why the journal's rename from -> to cannot be taken back, or empty when
// it was. A killed run may have announced the rename without making it
// (mayBeUnmade): the file is then where undo would put it.
Text TakeBack(SystemFileSystem& files, const JournalEntry& entry, bool mayBeUnmade) {
  if (!files.Exists(entry.to))
    return mayBeUnmade && files.Exists(entry.from) ? kAlreadyBack : "the new name is gone";
  if (files.Exists(entry.from)) return "the old name is taken again";
  const RenameResult result = files.Rename(entry.to, entry.from);
  if (result.done) return Text();
  return files.Exists(entry.from) ? Text("the old name is taken again") : result.reason;
}

int Undo(const Arguments& a) {
  Text path = a.journal;
  if (a.last) {
    const Text folder = StateFolder();
    const std::optional<Text> newest = NewestJournal(FileNamesIn(folder));
    if (!newest) return UsageError("no journal in " + (folder.empty() ? Text("the state folder") : folder));
    path = folder + Separator() + *newest;
  }
  Text error;
  const std::optional<Text> text = ReadWholeFile(path, error);
  if (!text) return UsageError("cannot read the journal " + path + ": " + error);
  const ParsedJournal journal = ParseJournal(*text);
  if (!journal.error.empty()) return UsageError(path + ": " + journal.error);
  const std::unique_ptr<SystemFileSystem> files = MakeSystemFileSystem();
  // Taken-back renames are marked, so that a second undo skips them: a
  // batch at a time with one flush to disk, after they were taken back.
  // Between "undo started" and "undo ended" a second undo knows that the
  // last ones taken back may lack their marks.
  std::unique_ptr<JournalFile> marks = ReopenJournal(path, error);
  auto mark = [&](const Text& lines) {
    if (!marks || lines.empty() || marks->Append(lines, error)) return;
    WriteError("lirenno-cli: warning: cannot mark the journal " + path + ": " + error + "\n");
    marks.reset();
  };
  if (!marks) WriteError("lirenno-cli: warning: cannot mark the journal " + path + ": " + error + "\n");
  mark(kJournalUndoStarted);
  int done = 0;
  int failed = 0;
  bool stopped = false;
  // A killed run may have announced renames it did not make, those of its
  // last batch, made in order; a killed undo may have taken back renames
  // it did not mark, its last ones: from the end back, until one was made
  // and not taken back, a file at its old name counts as taken back.
  bool unmadeTail = !journal.ended || journal.undoCut;
  Text unmarked;
  std::size_t inBatch = 0;
  for (auto it = journal.renames.rbegin(); it != journal.renames.rend(); ++it) {
    if (StopRequested()) {
      stopped = true;
      break;
    }
    UndoReport shown{it->to, it->from, false, TakeBack(*files, *it, unmadeTail)};
    shown.done = shown.reason.empty() || shown.reason == kAlreadyBack;
    if (shown.reason != kAlreadyBack) unmadeTail = false;
    if (shown.done) {
      ++done;
      unmarked += JournalLine(JournalMark::undone, it->from, it->to);
      if (++inBatch == kBatch) {
        mark(unmarked);
        unmarked.clear();
        inBatch = 0;
      }
    } else {
      ++failed;
    }
    if (!a.quiet) WriteOut((a.json ? UndoJson(shown) : UndoLine(shown)) + "\n");
  }
  mark(unmarked + kJournalUndoEnded);
  WriteOut((a.json ? UndoSummaryJson(done, failed) : UndoSummaryLine(done, failed)) + "\n");
  if (stopped) return kExitStopped;
  return failed > 0 ? kExitSkipped : 0;
}

}  // namespace

int RunCli(const std::vector<Text>& words) {
  const ParsedArguments parsed = ParseArguments(words);
  if (!parsed.error.empty()) return UsageError(parsed.error);
  const Arguments& a = parsed.arguments;
  if (a.help) {
    WriteOut(HelpText(a.command));
    return 0;
  }
  WatchForStop();
  switch (a.command) {
    case Command::plan:
      return Plan(a);
    case Command::apply:
      return Apply(a);
    default:
      return Undo(a);
  }
}
