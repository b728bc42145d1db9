#include "cli/commands.h"

#include <map>
#include <set>

#include "cli/apply_run.h"
#include "cli/arguments.h"
#include "cli/journal.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "cli/run_journal.h"

namespace {

// Marks taken back are written a batch at a time, with one flush each.
constexpr std::size_t kUndoBatch = 256;

// Bad usage: the command line itself is wrong.
ExitCode UsageError(System& system, const Text& message) {
  system.WriteError("lirenno-cli: " + message + "\nTry 'lirenno-cli --help'.\n");
  return ExitCode::usage;
}

// A command that cannot start, as it is given, for another reason than its
// words: a missing PATH, a journal that exists already.
ExitCode CannotStart(System& system, const Text& message) {
  system.WriteError("lirenno-cli: " + message + "\n");
  return ExitCode::usage;
}

struct Files {
  FileList list;
  std::vector<Text> problems;
  std::map<Text, int> otherFiles;
};

// Every PATH is checked before any is walked: a mistyped one stops the run
// before anything is done, and so does a file of a kind no reader reads.
Result<Files> CollectFiles(System& system, const Arguments& a) {
  const char separator = system.Rules().separator;
  std::vector<std::pair<Text, PathKind>> checked;
  for (const Text& path : a.paths) {
    const PathInfo info = system.InspectPath(path);
    if (info.kind == PathKind::missing) return Failure{path + ": " + info.error};
    if (info.kind == PathKind::file && AudioExtension(path).empty())
      return Failure{path + ": not a kind of file lirenno-cli reads (" + AudioExtensionList() + ")"};
    checked.emplace_back(system.AbsolutePath(path), info.kind);
  }
  Collected collected;
  std::set<Text> visited;
  const ListFolder list = [&system](const Text& folder) { return system.ReadFolder(folder); };
  const WalkRules rules{a.excludes, a.oneFileSystem, a.all};
  for (const auto& [path, kind] : checked) {
    if (kind == PathKind::folder)
      CollectFolder(path, separator, list, rules, visited, collected);
    else
      AddFile(collected.files, path, separator);
  }
  return Files{ListOrder(std::move(collected.files)), std::move(collected.problems),
               std::move(collected.otherFiles)};
}

RenameSettings SettingsFor(const System& system, const Arguments& a) {
  RenameSettings settings = SystemRenameSettings(system, a.format);
  // The JSON shows every value read.
  if (a.json) settings.needs = kAllFields;
  return settings;
}

// An unreadable folder does not stop the run. It is told before the first file, and ExitStatus
// later turns it into filesLeft.
void ReportProblems(System& system, const std::vector<Text>& problems) {
  for (const Text& problem : problems) system.WriteError("lirenno-cli: cannot read folder " + problem + "\n");
}

void Show(System& system, const Arguments& a, Mode mode, const FileReport& report) {
  if (a.quiet) return;
  system.WriteOut((a.json ? ReportJson(mode, report) : ReportLine(mode, report)) + "\n");
}

// A stop outweighs everything else, even failed files. Skipped files count as left only with
// --strict.
ExitCode ExitStatus(const Summary& summary, bool problems, bool strict) {
  if (summary.stopped) return ExitCode::stopped;
  const bool left = summary.failed > 0 || summary.refused > 0 || problems || (strict && summary.skipped > 0);
  return left ? ExitCode::filesLeft : ExitCode::ok;
}

void WriteSummary(System& system, const Arguments& a, Mode mode, const Summary& summary, const Text& journal) {
  system.WriteOut(a.json ? SummaryJson(mode, summary, journal) + "\n" : SummaryLines(mode, summary));
}

ExitCode Plan(System& system, const Arguments& a) {
  const Result<Files> files = CollectFiles(system, a);
  if (!files) return CannotStart(system, files.reason());
  ReportProblems(system, files->problems);
  const RenameSettings settings = SettingsFor(system, a);
  PlannedFileSystem planned(system.Files(), settings.encoding);
  Summary summary;
  summary.otherFiles = files->otherFiles;
  Progress progress(system, files->list.size());
  for (std::size_t i = 0; i < files->list.size(); ++i) {
    if (system.StopRequested()) {
      summary.stopped = true;
      break;
    }
    const FileReport report = Decide(planned, system.Files(), files->list.Path(i), settings);
    Count(summary, report);
    Show(system, a, Mode::plan, report);
    progress.Step(summary.files);
  }
  progress.Clear();
  WriteSummary(system, a, Mode::plan, summary, Text());
  return ExitStatus(summary, !files->problems.empty(), a.strict);
}

// Where the journal goes: the given file, which must not exist, or the state folder.
Result<RunJournal> JournalFor(System& system, const Arguments& a) {
  if (!a.journal.empty()) {
    const Text path = system.AbsolutePath(a.journal);
    if (system.PathExists(path)) return Failure{"the journal " + path + " exists already"};
    return RunJournal(system, path, false);
  }
  const Text folder = system.StateFolder();
  if (folder.empty()) return Failure{"no state folder for the journal (HOME is not set): give --journal FILE"};
  return RunJournal(system, folder, true);
}

ExitCode Apply(System& system, const Arguments& a) {
  Result<RunJournal> journal = JournalFor(system, a);
  if (!journal) return CannotStart(system, journal.reason());
  const Result<Files> files = CollectFiles(system, a);
  if (!files) return CannotStart(system, files.reason());
  ReportProblems(system, files->problems);
  Progress progress(system, files->list.size());
  std::size_t shown = 0;
  ApplyOutcome outcome = ApplyRun(
      files->list, SettingsFor(system, a), system.Files(), *journal,
      [&](const FileReport& report) {
        Show(system, a, Mode::apply, report);
        progress.Step(++shown);
      },
      [&system](ApplyStep, std::size_t) { return system.StopRequested() ? AtStep::stop : AtStep::go; });
  progress.Clear();
  outcome.summary.otherFiles = files->otherFiles;
  const Text written = journal->written() ? journal->path() : Text();
  WriteSummary(system, a, Mode::apply, outcome.summary, written);
  if (!a.json)
    system.WriteOut(written.empty() ? Text("nothing renamed, no journal written\n")
                                    : "journal: " + written + " (take it back with: lirenno-cli undo " + written +
                                          ")\n");
  if (!journal->failure().empty()) {
    system.WriteError("lirenno-cli: stopped: " + journal->failure() + "\n");
    return ExitCode::filesLeft;
  }
  return ExitStatus(outcome.summary, !files->problems.empty(), a.strict);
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

// The journal undo reads: the one given, or the newest of the state folder.
Result<Text> JournalToUndo(System& system, const Arguments& a) {
  if (!a.last) return a.journal;
  const Text folder = system.StateFolder();
  const std::optional<Text> newest = NewestJournal(system.FileNamesIn(folder));
  if (!newest) return Failure{"no journal in " + (folder.empty() ? Text("the state folder") : folder)};
  return folder + system.Rules().separator + *newest;
}

ExitCode Undo(System& system, const Arguments& a) {
  const Result<Text> path = JournalToUndo(system, a);
  if (!path) return CannotStart(system, path.reason());
  const Result<Text> text = system.ReadWholeFile(*path);
  if (!text) return CannotStart(system, "cannot read the journal " + *path + ": " + text.reason());
  const ParsedJournal journal = ParseJournal(*text);
  if (!journal.error.empty()) return CannotStart(system, *path + ": " + journal.error);
  SystemFileSystem& files = system.Files();
  // Taken-back renames are marked, so that a second undo skips them: a
  // batch at a time with one flush to disk, after they were taken back.
  // Between "undo started" and "undo ended" a second undo knows that the
  // last ones taken back may lack their marks.
  Result<std::unique_ptr<JournalFile>> reopened = system.ReopenJournal(*path);
  std::unique_ptr<JournalFile> marks = reopened ? std::move(*reopened) : nullptr;
  auto warn = [&](const Text& reason) {
    system.WriteError("lirenno-cli: warning: cannot mark the journal " + *path + ": " + reason + "\n");
  };
  if (!marks) warn(reopened.reason());
  auto mark = [&](const Text& lines) {
    if (!marks || lines.empty()) return;
    if (const Result<> written = marks->Append(lines); !written) {
      warn(written.reason());
      marks.reset();
    }
  };
  mark(kJournalUndoStarted);
  UndoSummary summary;
  // A killed run may have announced renames it did not make, those of its
  // last batch, made in order; a killed undo may have taken back renames
  // it did not mark, its last ones: from the end back, until one was made
  // and not taken back, a file at its old name counts as taken back.
  bool unmadeTail = !journal.ended || journal.undoCut;
  Text unmarked;
  std::size_t inBatch = 0;
  for (auto it = journal.renames.rbegin(); it != journal.renames.rend(); ++it) {
    if (system.StopRequested()) {
      summary.stopped = true;
      break;
    }
    UndoReport shown{it->to, it->from, false, TakeBack(files, *it, unmadeTail)};
    shown.done = shown.reason.empty() || shown.reason == kAlreadyBack;
    if (shown.reason != kAlreadyBack) unmadeTail = false;
    if (shown.done) {
      ++summary.undone;
      unmarked += JournalLine(JournalMark::undone, it->from, it->to);
      if (++inBatch == kUndoBatch) {
        mark(unmarked);
        unmarked.clear();
        inBatch = 0;
      }
    } else {
      ++summary.notUndone;
    }
    if (!a.quiet) system.WriteOut((a.json ? UndoJson(shown) : UndoLine(shown)) + "\n");
  }
  mark(unmarked + kJournalUndoEnded);
  system.WriteOut((a.json ? UndoSummaryJson(summary) : UndoSummaryLine(summary)) + "\n");
  if (summary.stopped) return ExitCode::stopped;
  return summary.notUndone > 0 ? ExitCode::filesLeft : ExitCode::ok;
}

}  // namespace

ExitCode RunCli(const std::vector<Text>& words, System& system) {
  const ParsedArguments parsed = ParseArguments(words);
  if (!parsed.error.empty()) return UsageError(system, parsed.error);
  const Arguments& a = parsed.arguments;
  if (a.help) {
    system.WriteOut(HelpText(a.helpOn));
    return ExitCode::ok;
  }
  if (a.version) {
    system.WriteOut(VersionText());
    return ExitCode::ok;
  }
  system.WatchForStop();
  switch (a.command) {
    case Command::plan:
      return Plan(system, a);
    case Command::apply:
      return Apply(system, a);
    default:
      return Undo(system, a);
  }
}
