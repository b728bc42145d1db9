/*
 * Finds the journals of earlier runs, lists them, and drives the taking back of one. With --last,
 * undo picks its journal from the same newest-first list that the journals command prints. The
 * chosen journal is parsed, the trees it worked on are locked, and the same file is opened again
 * to take the marks while UndoRun goes through the renames. The locks come before any rename,
 * while a journal that cannot be marked only gives a warning.
 */
#include "cli/undo_commands.h"

#include <algorithm>
#include <set>

#include "cli/command_support.h"
#include "cli/journal.h"
#include "cli/output.h"
#include "cli/run_journal.h"
#include "cli/shown_name.h"
#include "cli/undo_run.h"
#include "text/numbers.h"

namespace {

struct KnownRun {
  Text started;  // UTC; empty for a journal of version 1
  Text journal;
  ParsedJournal parsed;
  Text readError;  // the journal could not be read
};

// The runs of the state folder, newest first: those of the index, and the
// journals lying in the state folder that it does not name (of version 1,
// or of a run that could not enter itself), each by the time it records.
std::vector<KnownRun> KnownRuns(System& system) {
  std::vector<KnownRun> runs;
  std::set<Text> named;
  const Text folder = system.StateFolder();
  if (folder.empty()) return runs;
  const Result<Text> index = system.ReadWholeFile(IndexPath(system));
  // A journal is entered once, by its path text. The index goes first, so the scan of the folder
  // adds just the journals the index did not name.
  auto add = [&](const Text& started, const Text& journal) {
    if (!named.insert(journal).second) return;
    KnownRun run{started, journal, {}, Text()};
    const Result<Text> text = system.ReadWholeFile(journal);
    // A journal that cannot be read stays in the list with the reason, so that the listing can
    // show it.
    if (text)
      run.parsed = ParseJournal(*text);
    else
      run.readError = text.reason();
    // The time in the journal itself wins over the one in the index; a journal found by the folder
    // scan has no other.
    if (!run.parsed.started.empty()) run.started = run.parsed.started;
    runs.push_back(std::move(run));
  };
  if (index)
    for (const IndexedRun& run : ParseIndex(*index)) add(run.started, run.journal);
  std::vector<Text> names = system.FileNamesIn(folder);
  // Named after their local time: the later name is the newer run.
  std::sort(names.rbegin(), names.rend());
  for (const Text& name : names)
    if (name.ends_with(".journal")) add(Text(), folder + system.Rules().separator + name);
  // Runs without a time go last. The sort is stable, so they keep the order in which they were
  // added, later file names first.
  std::stable_sort(runs.begin(), runs.end(), [](const KnownRun& a, const KnownRun& b) {
    if (a.started.empty() != b.started.empty()) return b.started.empty();
    return a.started > b.started;
  });
  return runs;
}

// The journal undo reads: the one given, or the newest run that no undo has
// run to its end yet, so that undo --last steps back run by run.
Result<Text> JournalToUndo(System& system, const Arguments& a) {
  // A journal given by name is taken whatever its state, even when an earlier undo ran to its end.
  if (!a.last) return system.AbsolutePath(a.journal);
  // Journals that cannot be read or parsed are passed over, so an older run may be the one chosen.
  for (const KnownRun& run : KnownRuns(system))
    if (run.readError.empty() && run.parsed.error.empty() && !UndoneToItsEnd(run.parsed)) return run.journal;
  const Text folder = system.StateFolder();
  return Failure{"no run left to take back in " + (folder.empty() ? Text("the state folder") : folder)};
}

// The trees the run worked on, for their locks: its PATHs, or, for a
// journal that does not name them, the folder that holds all its renames.
std::vector<Text> RootsOf(System& system, const ParsedJournal& journal) {
  const char separator = system.Rules().separator;
  std::vector<Text> roots;
  // A PATH that is not a folder now, such as a single file or one that is gone, is stood for by
  // its parent folder; where that is no folder either, it adds no root.
  for (const Text& path : journal.paths) {
    const PathKind kind = system.InspectPath(path).kind;
    if (kind == PathKind::folder)
      roots.push_back(path);
    else if (const Text folder = FolderOfPath(path, separator); system.InspectPath(folder).kind == PathKind::folder)
      roots.push_back(folder);
  }
  if (!journal.paths.empty() || journal.renames.empty()) return roots;
  // Shortened until it holds every old name. The character after the prefix must be a separator:
  // /m/a is a textual prefix of /m/ab/2.mp3 but not its folder, so the common folder becomes /m.
  Text common = FolderOfPath(journal.renames.front().from, separator);
  for (const JournalRename& rename : journal.renames)
    while (!common.empty() && !(rename.from.starts_with(common) &&
                                (rename.from.size() == common.size() || rename.from[common.size()] == separator)))
      common = FolderOfPath(common, separator);
  if (system.InspectPath(common).kind == PathKind::folder) roots.push_back(common);
  return roots;
}

}  // namespace

ExitCode Undo(System& system, const Arguments& a) {
  const Result<Text> path = JournalToUndo(system, a);
  if (!path) return CannotStart(system, path.reason());
  const Result<Text> text = system.ReadWholeFile(*path);
  if (!text) return CannotStart(system, "cannot read the journal " + *path + ": " + text.reason());
  const ParsedJournal journal = ParseJournal(*text);
  if (!journal.error.empty()) return CannotStart(system, *path + ": " + journal.error);
  // Held in this variable until the function returns, so the locks cover both the renames and the
  // marks.
  const Result<std::vector<std::unique_ptr<TreeLock>>> locks = LockTrees(system, RootsOf(system, journal), a.noWait);
  if (!locks) {
    // A stop requested while waiting for a lock also arrives as a failure, and is told apart here
    // to give its own exit code.
    if (system.StopRequested()) return ExitCode::stopped;
    return CannotStart(system, locks.reason());
  }
  if (a.last && !a.quiet && !a.json) system.WriteOut("taking back the run of " + ShownName(*path) + "\n");
  // Opened without create, since the journal was read just before. On failure UndoRun gets null
  // and takes the files back without marks.
  Result<std::unique_ptr<JournalFile>> marks = system.AppendTo(*path, false);
  auto warn = [&](const Text& reason) {
    system.WriteError("lirenno-cli: warning: cannot mark the journal " + *path + ": " + reason +
                      " (a later undo finds by the files what was taken back)\n");
  };
  if (!marks) warn(marks.reason());
  // The last callback answers only go or stop, so the outcome is never a killed one here. With
  // --json and --quiet together the reports are left out, but the summary still goes to
  // WriteResult.
  const UndoOutcome outcome = UndoRun(
      journal, system.Files(), marks ? marks->get() : nullptr, system.UtcNow(), system.Rules().separator,
      [&](const UndoReport& report) {
        if (!a.quiet) system.WriteOut((a.json ? UndoJson(report) : UndoLine(report)) + "\n");
      },
      [&system](UndoStep, std::size_t) { return system.StopRequested() ? AtStep::stop : AtStep::go; });
  if (!outcome.markFailure.empty()) warn(outcome.markFailure);
  const UndoSummary& summary = outcome.summary;
  WriteResult(system, (a.json ? UndoSummaryJson(summary) : UndoSummaryLine(summary)) + "\n");
  // A stop outranks renames left undone: a stopped undo with refusals returns stopped, not
  // filesLeft.
  if (summary.stopped) return ExitCode::stopped;
  return summary.notUndone > 0 ? ExitCode::filesLeft : ExitCode::ok;
}

ExitCode Journals(System& system, const Arguments& a) {
  const std::vector<KnownRun> runs = KnownRuns(system);
  for (const KnownRun& run : runs) {
    const bool readable = run.readError.empty() && run.parsed.error.empty();
    const Text state = readable ? JournalState(run.parsed) : Text("unreadable");
    // Refused renames never happened, so they are not counted; a journal that could not be read
    // counts 0.
    const auto renames = std::ranges::count_if(run.parsed.renames, [](const JournalRename& rename) {
      return rename.state != JournalRename::State::refused;
    });
    if (a.json) {
      // The opening bracket makes the size 1, so a comma is added only once a path is in. The
      // closing bracket comes with the text written below.
      Text paths = "[";
      for (const Text& p : run.parsed.paths) {
        if (paths.size() > 1) paths += ',';
        paths += JsonString(p);
      }
      system.WriteOut("{\"type\":\"journal\",\"command\":\"journals\",\"started\":" +
                      (run.started.empty() ? Text("null") : JsonString(run.started)) + ",\"state\":\"" + state +
                      "\",\"renames\":" + IntToText(static_cast<int>(renames)) + ",\"paths\":" + paths +
                      "],\"journal\":" + JsonString(run.journal) + "}\n");
      continue;
    }
    if (a.quiet) continue;
    Text line = (run.started.empty() ? Text("(time not recorded)") : run.started) + "  " + state + "  " +
                IntToText(static_cast<int>(renames)) + (renames == 1 ? " rename " : " renames ");
    for (const Text& p : run.parsed.paths) {
      line += ' ';
      line += ShownName(p);
    }
    line += "  journal " + ShownName(run.journal);
    if (!readable) line += " (" + (run.readError.empty() ? run.parsed.error : run.readError) + ")";
    system.WriteOut(line + "\n");
  }
  // With --json an empty list prints nothing, so that the output holds JSON lines only.
  if (runs.empty() && !a.json) WriteResult(system, "no runs recorded\n");
  return ExitCode::ok;
}
