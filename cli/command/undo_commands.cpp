#include "cli/command/undo_commands.h"

#include <algorithm>
#include <map>
#include <span>
#include <set>
#include <thread>

#include "cli/journal/block_lines.h"
#include "cli/command/command_support.h"
#include "cli/journal/journal.h"
#include "cli/output/output.h"
#include "cli/journal/run_journal.h"
#include "cli/output/shown_name.h"
#include "cli/run/read_pool.h"
#include "cli/run/undo_run.h"
#include "text/numbers.h"
#include "text/path_parts.h"

namespace {

// A run of the state folder: what its journal says of it, without its
// renames, so that every journal of the folder is read one at a time.
struct KnownRun {
  Text started;  // UTC; empty for a journal of version 1
  Text journal;
  Text unreadable;  // why the journal cannot be read or is none; empty when it is read
  std::vector<Text> paths;
  Text state;
  bool nothingLeft = false;
  bool lineless = false;  // nothing to take back
  int renames = 0;        // those not refused
};

KnownRun ReadKnownRun(System& system, const IndexedRun& indexed) {
  KnownRun run{indexed.started, indexed.journal, Text(), {}, Text(), false, false, 0};
  const Text& journal = indexed.journal;
  Result<std::unique_ptr<PieceReader>> file = system.OpenToRead(journal);
  const Result<ParsedJournal> parsed = file ? ParseJournal(**file) : Failure{file.reason()};
  if (!parsed) {
    run.unreadable = parsed.reason();
    return run;
  }
  if (!parsed->started.empty()) run.started = parsed->started;
  run.paths = parsed->paths;
  run.state = JournalState(*parsed);
  // A run without its end record is killed, or still going: then its
  // journal is held. Its end record could not be written: told of by the
  // run, and in the index.
  if (run.state == "killed" && system.RunHolds(journal)) run.state = "running";
  if (run.state == "killed" && indexed.unfinished) run.state = "unfinished";
  run.nothingLeft = NothingLeftToTakeBack(*parsed);
  run.lineless = parsed->lineless;
  run.renames = static_cast<int>(std::ranges::count_if(
      parsed->renames, [](const RenameLine& rename) { return rename.state != JournalRename::State::refused; }));
  return run;
}

// The runs of the state folder, newest first: those of the index, and the
// journals lying in the state folder that it does not name (of version 1,
// or of a run that could not enter itself), each by the time it records.
std::vector<KnownRun> KnownRuns(System& system) {
  std::vector<KnownRun> runs;
  std::set<Text> named;
  const Text folder = system.StateFolder();
  if (folder.empty()) return runs;
  const Result<Text> index = system.ReadWholeFile(IndexPath(system));
  auto add = [&](const IndexedRun& run) {
    if (named.insert(run.journal).second) runs.push_back(ReadKnownRun(system, run));
  };
  if (index)
    for (const IndexedRun& run : ParseIndex(*index)) add(run);
  std::vector<Text> names = system.FileNamesIn(folder);
  // Named after their local time: the later name is the newer run.
  std::sort(names.rbegin(), names.rend());
  for (const Text& name : names)
    if (name.ends_with(".journal")) add({Text(), folder + system.Rules().separator + name});
  std::stable_sort(runs.begin(), runs.end(), [](const KnownRun& a, const KnownRun& b) {
    if (a.started.empty() != b.started.empty()) return b.started.empty();
    return a.started > b.started;
  });
  return runs;
}

// Whether an undo that ran to its end on the journal left a file at its new
// name all the same: its marks reached the disk, its renames back did not.
bool UndoneOnlyInItsMarks(System& system, const Text& journal) {
  Result<std::unique_ptr<PieceReader>> file = system.OpenToRead(journal);
  const Result<ParsedJournal> parsed = file ? ParseJournal(**file) : Failure{file.reason()};
  if (!parsed) return false;
  LinesAgain lines(**file);
  const Result<bool> left = AnySettledAtNewName(*parsed, lines, system.Files(), system.Rules().separator);
  return left && *left;
}

// The journal undo reads: the one given, or the newest run that has renames
// left to take back, or whose files say otherwise, so that undo --last steps
// back run by run, and comes back to a run an undo left partly done.
Result<Text> JournalToUndo(System& system, const Arguments& a) {
  if (!a.last) return system.AbsolutePath(a.journal);
  for (const KnownRun& run : KnownRuns(system))
    if (run.unreadable.empty() && !run.lineless &&
        (!run.nothingLeft || UndoneOnlyInItsMarks(system, run.journal)))
      return run.journal;
  const Text folder = system.StateFolder();
  return Failure{"no run left to take back in " + (folder.empty() ? Text("the state folder") : folder)};
}

// The trees the run worked on, for their locks: its PATHs, or, for a
// journal that does not name them, the folder that holds all its renames.
Result<std::vector<Text>> RootsOf(System& system, const ParsedJournal& journal, LinesAgain& lines) {
  const char separator = system.Rules().separator;
  std::vector<Text> roots;
  for (const Text& path : journal.paths) {
    const PathKind kind = system.InspectPath(path).kind;
    if (kind == PathKind::folder)
      roots.push_back(path);
    else if (const Text folder = FolderOfPath(path, separator); system.InspectPath(folder).kind == PathKind::folder)
      roots.push_back(folder);
  }
  if (!journal.paths.empty() || journal.renames.empty()) return roots;
  Text common;
  for (std::size_t i = 0; i < journal.renames.size(); ++i) {
    const Result<JournalRename> rename = ReadRename(lines, journal.version, journal.renames[i]);
    if (!rename) return Failure{rename.reason()};
    const Text& from = rename->from;
    if (i == 0) common = FolderOfPath(from, separator);
    while (!common.empty() &&
           !(from.starts_with(common) && (from.size() == common.size() || from[common.size()] == separator)))
      common = FolderOfPath(common, separator);
  }
  if (system.InspectPath(common).kind == PathKind::folder) roots.push_back(common);
  return roots;
}

struct OpenJournal {
  std::unique_ptr<PieceReader> file;
  ParsedJournal journal;
};

Result<OpenJournal> ReadJournal(System& system, const Text& path) {
  const Text cannotRead = "cannot read the journal " + path + ": ";
  Result<std::unique_ptr<PieceReader>> file = system.OpenToRead(path);
  if (!file) return Failure{cannotRead + file.reason()};
  Result<ParsedJournal> parsed = ParseJournal(**file);
  if (!parsed) return Failure{cannotRead + parsed.reason()};
  return OpenJournal{std::move(*file), std::move(*parsed)};
}

// Whether the journal holds more than was read of it: a journal only grows.
bool Grew(OpenJournal& opened) {
  char byte;
  const Result<std::size_t> more = opened.file->ReadAt(opened.journal.bytes, std::span<char>(&byte, 1));
  return !more || *more > 0;
}

}  // namespace

ExitCode Undo(System& system, const Arguments& a) {
  Result<Text> path = JournalToUndo(system, a);
  if (!path) return CannotStart(system, path.reason());
  // The trees are locked before the journal's renames are taken as read: a
  // run still going on them is waited for, and then taken back whole; undo
  // --last chooses again once it holds them.
  Result<OpenJournal> opened = Failure{Text()};
  std::vector<std::unique_ptr<TreeLock>> locks;
  for (;;) {
    opened = ReadJournal(system, *path);
    if (!opened) return CannotStart(system, opened.reason());
    LinesAgain lines(*opened->file);
    const Result<std::vector<Text>> roots = RootsOf(system, opened->journal, lines);
    if (!roots) return CannotStart(system, "cannot read the journal " + *path + ": " + roots.reason());
    Result<std::vector<std::unique_ptr<TreeLock>>> held = LockTrees(system, *roots, a.noWait);
    if (!held) {
      if (system.StopRequested()) return ExitCode::stopped;
      return CannotStart(system, held.reason());
    }
    locks = std::move(*held);
    const Result<Text> chosen = JournalToUndo(system, a);
    if (!chosen) return CannotStart(system, chosen.reason());
    if (*chosen == *path) break;
    locks.clear();
    path = chosen;
  }
  if (Grew(*opened)) {
    opened = ReadJournal(system, *path);
    if (!opened) return CannotStart(system, opened.reason());
  }
  const Text cannotRead = "cannot read the journal " + *path + ": ";
  const ParsedJournal& journal = opened->journal;
  LinesAgain lines(*opened->file);
  if (a.last && !a.quiet && !a.json) system.WriteOut("taking back the run of " + ShownName(*path) + "\n");
  if (journal.version == 2 && !journal.renames.empty())
    system.WriteError("lirenno-cli: note: " + ShownName(*path) +
                      " is of version 2, which knows a file by its device and inode alone: a new file given the"
                      " inode of a deleted one is taken for it\n");
  // A journal without a line has no header to mark below.
  Result<std::unique_ptr<JournalFile>> marks =
      journal.lineless ? Result<std::unique_ptr<JournalFile>>(nullptr) : system.AppendTo(*path, false);
  auto warn = [&](const Text& reason) {
    system.WriteError("lirenno-cli: warning: cannot mark the journal " + *path + ": " + reason +
                      " (a later undo finds by the files what was taken back)\n");
  };
  if (!marks) warn(marks.reason());
  const ListFolder list = [&system](const Text& folder) { return system.ReadFolder(folder); };
  const UndoOutcome outcome = UndoRun(
      journal, lines, system.Files(), list, marks ? marks->get() : nullptr, system.UtcNow(), system.Rules().separator,
      [&](const UndoReport& report) {
        if (!a.quiet) system.WriteOut((a.json ? UndoJson(report) : UndoLine(report)) + "\n");
      },
      [&system](UndoStep, std::size_t) { return system.StopRequested() ? AtStep::stop : AtStep::go; },
      a.jobs > 0 ? static_cast<std::size_t>(a.jobs)
                 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, ReadPoolThreads::kMaxThreads));
  if (!outcome.markFailure.empty()) warn(outcome.markFailure);
  if (!outcome.readFailure.empty())
    system.WriteError("lirenno-cli: " + cannotRead + outcome.readFailure +
                      " (the undo ended there; a later undo goes on from it)\n");
  const UndoSummary& summary = outcome.summary;
  WriteResult(system, (a.json ? UndoSummaryJson(summary) : UndoSummaryLine(summary)) + "\n");
  if (summary.stopped) return ExitCode::stopped;
  return summary.notUndone > 0 || !outcome.readFailure.empty() ? ExitCode::filesLeft : ExitCode::ok;
}

ExitCode Journals(System& system, const Arguments& a) {
  const std::vector<KnownRun> runs = KnownRuns(system);
  std::map<Text, int> states;
  for (const KnownRun& run : runs) {
    const bool readable = run.unreadable.empty();
    const Text state = readable ? run.state : Text("unreadable");
    ++states[state];
    if (a.json) {
      Text paths = "[";
      for (const Text& p : run.paths) {
        if (paths.size() > 1) paths += ',';
        paths += JsonString(p);
      }
      system.WriteOut("{\"type\":\"journal\",\"command\":\"journals\",\"started\":" +
                      (run.started.empty() ? Text("null") : JsonString(run.started)) + ",\"state\":\"" + state +
                      "\",\"renames\":" + IntToText(run.renames) + ",\"paths\":" + paths +
                      "],\"journal\":" + JsonString(run.journal) + "}\n");
      continue;
    }
    if (a.quiet) continue;
    Text line = (run.started.empty() ? Text("(time not recorded)") : run.started) + "  " + state + "  " +
                IntToText(run.renames) + (run.renames == 1 ? " rename " : " renames ");
    for (const Text& p : run.paths) {
      line += ' ';
      line += ShownName(p);
    }
    line += "  journal " + ShownName(run.journal);
    if (!readable) line += " (" + run.unreadable + ")";
    system.WriteOut(line + "\n");
  }
  if (a.json) return ExitCode::ok;
  if (runs.empty()) {
    WriteResult(system, "no runs recorded\n");
    return ExitCode::ok;
  }
  // The summary: how many runs, by state.
  Text summary = IntToText(static_cast<int>(runs.size())) + (runs.size() == 1 ? " run:" : " runs:");
  for (const auto& [state, count] : states) summary += (summary.back() == ':' ? " " : ", ") + IntToText(count) + " " + state;
  WriteResult(system, summary + "\n");
  return ExitCode::ok;
}
