#include "cli/command/commands.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "cli/run/album_pass.h"
#include "cli/run/apply_run.h"
#include "cli/run/emptied_folders.h"
#include "cli/command/arguments.h"
#include "cli/command/command_support.h"
#include "cli/command/config.h"
#include "cli/journal/journal.h"
#include "cli/run/copy_move.h"
#include "cli/run/listed_names.h"
#include "cli/run/looked_ahead.h"
#include "cli/run/moves_with.h"
#include "cli/output/output.h"
#include "cli/output/progress.h"
#include "cli/run/read_pool.h"
#include "cli/journal/run_journal.h"
#include "cli/journal/saved_plan.h"
#include "cli/output/shown_name.h"
#include "cli/command/undo_commands.h"
#include "text/case_folding.h"
#include "text/path_parts.h"
#include "text/utf8.h"

namespace {

struct Files {
  FileList list;
  std::vector<Text> problems;
  std::map<Text, int> otherFiles;
  std::vector<Text> roots;                                // the folders of the trees the run works on
  OtherNames otherNames;                                  // --into: beside the music, by folder
  std::unique_ptr<ListedNames> listed;                    // the names of the folders walked
};

EntryKind KindOfPath(PathKind kind) {
  switch (kind) {
    case PathKind::link:
      return EntryKind::link;
    case PathKind::other:
      return EntryKind::other;
    default:
      return EntryKind::regular;
  }
}

// Files read at once: as many as the machine has cores, at most 16.
std::size_t JobsFor(const Arguments& a) {
  if (a.jobs > 0) return static_cast<std::size_t>(a.jobs);
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, ReadPoolThreads::kMaxThreads);
}

struct CheckedPaths {
  std::vector<std::pair<Text, PathKind>> paths;  // absolute
  std::vector<Text> roots;                       // the folders of the trees the run works on
};

// Every PATH is checked before any is walked: a mistyped one stops the run
// before anything is done, and so does a file of a kind no reader reads.
Result<CheckedPaths> CheckPaths(System& system, const Arguments& a) {
  CheckedPaths checked;
  for (const Text& path : a.paths) {
    const PathInfo info = system.InspectPath(path);
    if (info.kind == PathKind::missing) return Failure{path + ": " + info.error};
    if (info.kind != PathKind::folder && AudioExtension(path).empty())
      return Failure{path + ": not a kind of file lirenno-cli reads (" + AudioExtensionList() + ")"};
    const Text absolute = system.AbsolutePath(path);
    checked.paths.emplace_back(absolute, info.kind);
    checked.roots.push_back(info.kind == PathKind::folder ? absolute
                                                          : FolderOfPath(absolute, system.Rules().separator));
  }
  return checked;
}

Files CollectFiles(System& system, const Arguments& a, const CheckedPaths& checked) {
  const char separator = system.Rules().separator;
  Files files;
  files.listed = std::make_unique<ListedNames>(separator);
  Collected collected;
  std::set<Text> visited;
  const ListFolder list = [&system, &files](const Text& folder) {
    Result<FolderListing> read = system.ReadFolder(folder);
    if (read) files.listed->Add(folder, *read);
    return read;
  };
  const WalkRules rules{a.excludes, a.oneFileSystem, a.all, !a.into.empty(), JobsFor(a)};
  for (const auto& [path, kind] : checked.paths) {
    if (kind == PathKind::folder)
      CollectFolder(path, separator, list, rules, visited, collected);
    else
      AddFile(collected.files, path, separator, KindOfPath(kind));
  }
  files.listed->Seal();
  files.roots = checked.roots;
  files.list = ListOrder(std::move(collected.files));
  files.problems = std::move(collected.problems);
  files.otherFiles = std::move(collected.otherFiles);
  files.otherNames = std::move(collected.otherNames);
  return files;
}

std::vector<Text> AbsolutePaths(System& system, const std::vector<Text>& paths) {
  std::vector<Text> absolute;
  for (const Text& path : paths) absolute.push_back(system.AbsolutePath(path));
  return absolute;
}

// --into as the shell means it: "~" the home folder, a relative path from
// the current folder.
Text IntoFolder(System& system, const Text& into) {
  if (into.empty()) return Text();
  const char separator = system.Rules().separator;
  Text path = into;
  if (path == "~" || path.starts_with("~/") || (separator == '\\' && path.starts_with("~\\")))
    path = system.HomeFolder() + path.substr(1);
  return system.AbsolutePath(path);
}

// The configuration's rows over the default table of replacements.
NameReplacements ReplacementsFor(const std::map<Text, Text>& rows) {
  NameReplacements table = DefaultNameReplacements();
  for (const auto& [character, replacement] : rows) {
    const std::optional<Utf8Char> c = Utf8At(character, 0);
    if (!c) continue;
    if (auto row = std::ranges::find(table, c->c, &NameReplacement::occurrence); row != table.end())
      row->replacement = replacement;
    else
      table.push_back({c->c, replacement});
  }
  return table;
}

RenameSettings SettingsFor(System& system, const Arguments& a) {
  RenameSettings settings = SystemRenameSettings(system, a.format);
  settings.named = a.named;
  settings.compilationNamed = a.compilationNamed;
  settings.singleNamed = a.singleNamed;
  settings.making = {ReplacementsFor(a.replace), a.articles};
  settings.into = IntoFolder(system, a.into);
  // The JSON shows every value read, and the named formats may use any field.
  if (a.json || a.named) settings.needs = kAllFields;
  // The JSON shows the values as read; the names are made of them cleaned.
  settings.valuesAsRead = a.json;
  // The audio's facts cost reads of their own: only for what shows them.
  auto namesAudio = [](const std::optional<NamedFormat>& format) { return format && format->NamesAudio(); };
  settings.audio = a.json || a.explain || namesAudio(a.named) || namesAudio(a.compilationNamed) ||
                   namesAudio(a.singleNamed);
  return settings;
}

// The file system --into lies on: of the folder, or of the nearest folder
// above it that exists.
std::optional<std::uint64_t> IntoDevice(System& system, const Text& into) {
  const char separator = system.Rules().separator;
  for (Text folder = into; !folder.empty(); folder = FolderOfPath(folder, separator)) {
    if (const std::optional<FileStamp> stamp = system.Files().Stamp(folder)) return stamp->device;
    if (folder == FolderOfPath(folder, separator)) break;
  }
  return std::nullopt;
}

void ReportProblems(System& system, const std::vector<Text>& problems) {
  for (const Text& problem : problems) system.WriteError("lirenno-cli: cannot read folder " + problem + "\n");
}

void Show(System& system, const Arguments& a, Mode mode, const FileReport& report) {
  if (a.quiet) return;
  system.WriteOut((a.json ? ReportJson(mode, report) : ReportLine(mode, report)) + "\n");
  if (!a.json && !report.with.empty()) system.WriteOut(WithLines(report));
  if (a.explain && !a.json) system.WriteOut("  " + ExplainLine(report, a.named) + "\n");
}

ExitCode ExitStatus(const Summary& summary, bool problems, bool strict) {
  if (summary.stopped) return ExitCode::stopped;
  const bool left = summary.failed > 0 || summary.refused > 0 || problems || (strict && summary.skipped > 0);
  return left ? ExitCode::filesLeft : ExitCode::ok;
}

void WriteSummary(System& system, const Arguments& a, Mode mode, const Summary& summary, const Text& journal) {
  WriteResult(system, a.json ? SummaryJson(mode, summary, journal) + "\n" : SummaryLines(mode, summary));
}

// How far the reads go ahead of the decisions: a batch of the apply run and
// the next, so that memory stays bounded whatever the list's length.
constexpr std::size_t kReadWindow = 512;

// The reads of the listed files, on their threads, ahead of the decisions,
// with the look-ups of their decisions.
std::unique_ptr<ReadPool<FileRead>> ReadsAhead(const Arguments& a, LookedAheadFiles& real, const Files& files,
                                                const RenameSettings& settings, const std::optional<AlbumBook>& albums) {
  return std::make_unique<ReadPool<FileRead>>(
      files.list.size(), JobsFor(a), kReadWindow, [&real, &files, &settings, &albums](std::size_t i, std::stop_token) {
        const Text path = files.list.Path(i);
        FileRead read = ReadFile(real, path, files.list.files[i].kind, settings);
        if (albums && i < albums->size()) read.album = albums->FactsOf(i);
        read.seen = real.LookAhead(path, read.tags, settings, read.album ? &*read.album : nullptr);
        return read;
      });
}

// The run's albums, where its formats need them: every file is read before
// any is decided.
std::optional<AlbumBook> AlbumsFor(System& system, const Arguments& a, const FileList& list,
                                   const RenameSettings& settings) {
  if (!NeedsAlbums(settings)) return std::nullopt;
  return BookAlbums(list, system.Files(), settings, JobsFor(a), a.various, [&system] { return system.StopRequested(); });
}

// What plan and apply set up alike once they know their files: the file
// system of --into, the disk as the readers saw it, the reads ahead, what
// moves with the music, and the progress of the list's files.
struct ListedRun {
  // reading: the files are read and decided (not taken from a saved plan).
  ListedRun(System& system, const Arguments& a, const Files& files, const RenameSettings& settings, bool reading,
            std::size_t count)
      : system(system),
        a(a),
        files(files),
        settings(settings),
        moving(reading && !settings.into.empty()),
        intoDevice(IntoDevice(system, settings.into)),
        real(system.Files(), files.listed.get()),
        albums(reading ? AlbumsFor(system, a, files.list, settings) : std::nullopt),
        reads(reading ? ReadsAhead(a, real, files, settings, albums) : nullptr),
        pictures(files.list, files.otherNames, system.Rules().separator),
        progress(system, count) {}

  // The report of the list's file i from its read, decided on planned, with
  // the companions that go with it. Decided again, a file asks the disk.
  FileReport Decide(FileSystem& planned, std::size_t i, const FileRead& read) {
    FileReport report = DecideRead(planned, files.list.Path(i), files.list.files[i].kind, read, settings, intoDevice);
    real.Expect(nullptr);
    if (moving) AddCompanions(report, planned, real, files.list, files.otherNames, i);
    return report;
  }

  // The report of the list's file i, shown over the progress and counted for
  // the pictures.
  void Show(Mode mode, std::size_t i, const FileReport& report) {
    if (moving) pictures.Count(i, report);
    if (!a.quiet) progress.Hide();
    ::Show(system, a, mode, report);
    progress.Step(i + 1);
  }

  void ShowWith(Mode mode, const FileReport::MovedWith& with) {
    if (!a.quiet) system.WriteOut(a.json ? WithJson(mode, with) + "\n" : WithLine(with));
  }

  // Below --into, an entry of a source folder that the run moves away.
  void Goes(const Text& from) { ++movedOut[FolderOfPath(from, system.Rules().separator)]; }

  // The source folders the run empties, handed to take, the deepest first:
  // where the entries movedOut counts are still there, folders that hold
  // nothing else.
  void RemoveEmptied(const std::vector<Text>& roots, const std::function<bool(const Text&)>& take) {
    std::vector<Text> folders;
    for (const auto& [folder, count] : movedOut) folders.push_back(folder);
    EachEmptiedFolder(
        std::move(folders), roots, system.Rules().separator,
        [this](const Text& folder) { return system.ReadFolder(folder); },
        [this](const Text& folder) {
          const auto found = movedOut.find(folder);
          return found == movedOut.end() ? std::size_t{0} : found->second;
        },
        take);
  }

  void ShowRemoved(Mode mode, const Text& folder) {
    if (!a.quiet) system.WriteOut(RemovedFolderLine(mode, folder, a.json) + "\n");
  }

  System& system;
  const Arguments& a;
  const Files& files;
  const RenameSettings& settings;
  const bool moving;
  const std::optional<std::uint64_t> intoDevice;
  LookedAheadFiles real;
  const std::optional<AlbumBook> albums;  // before the reads, which take the facts of their files
  const std::unique_ptr<ReadPool<FileRead>> reads;
  Pictures pictures;
  Progress progress;
  std::map<Text, std::size_t> movedOut;  // by source folder, the entries that go
};

// A file the command makes must be new: a mistyped name never replaces
// another file.
Result<Text> NewFilePath(System& system, const Text& given, const char* what) {
  const Text path = system.AbsolutePath(given);
  if (system.PathExists(path)) return Failure{Text(what) + " " + path + " exists already"};
  const Text folder = FolderOfPath(path, system.Rules().separator);
  if (!folder.empty() && system.InspectPath(folder).kind != PathKind::folder)
    return Failure{"no folder " + folder + " for " + what + " " + path};
  return path;
}

Result<> SavePlan(System& system, const Text& path, const Text& lines) {
  Result<std::unique_ptr<JournalFile>> file = system.CreateNewFile(path);
  if (!file) return Failure{file.reason()};
  return (*file)->Append(lines);
}

ExitCode Plan(System& system, const Arguments& a) {
  Result<Text> savePath = a.save.empty() ? Result<Text>(Text()) : NewFilePath(system, a.save, "the plan file");
  if (!savePath) return CannotStart(system, savePath.reason());
  const Result<CheckedPaths> checked = CheckPaths(system, a);
  if (!checked) return CannotStart(system, checked.reason());
  const Files files = CollectFiles(system, a, *checked);
  ReportProblems(system, files.problems);
  const RenameSettings settings = SettingsFor(system, a);
  ListedRun run(system, a, files, settings, true, files.list.size());
  PlannedFileSystem planned(run.real, settings.encoding);
  Summary summary;
  summary.otherFiles = files.otherFiles;
  Text saved = PlanHead(system.UtcNow(), AbsolutePaths(system, a.paths), settings.into);
  auto save = [&](const Text& from, const Text& to, const std::optional<FileStamp>& stamp, PlannedKind kind) {
    if (savePath->empty() || !stamp) return false;
    saved += PlanRecord({from, to, *stamp}, kind);
    return true;
  };
  for (std::size_t i = 0; i < files.list.size(); ++i) {
    if (system.StopRequested()) break;
    const FileRead read = run.reads->Take();
    run.real.Expect(&read.seen);
    const FileReport report = run.Decide(planned, i, read);
    // A read that a stop cut short decided nothing.
    if (system.StopRequested()) break;
    // What moves with a track is saved with it: apply --plan moves it only
    // when the track moved.
    if (report.result.outcome == EntryOutcome::renamed) {
      const bool saved = save(report.path, report.result.target, report.stamp, PlannedKind::track);
      if (run.moving) run.Goes(report.path);
      for (const FileReport::MovedWith& with : report.with) {
        if (saved) save(with.from, with.to, with.stamp, PlannedKind::with);
        run.Goes(with.from);
      }
    }
    Count(summary, report);
    summary.companions += static_cast<int>(report.with.size());
    run.Show(Mode::plan, i, report);
  }
  summary.stopped = system.StopRequested();
  if (summary.stopped) summary.notReached = static_cast<int>(files.list.size()) - summary.files;
  if (!summary.stopped && run.moving)
    for (const FileReport& moves : run.pictures.Moves(planned, system.Files(), summary.picturesStayed))
      for (const FileReport::MovedWith& with : moves.with) {
        save(with.from, with.to, with.stamp, PlannedKind::picture);
        ++summary.companions;
        run.Goes(with.from);
        run.ShowWith(Mode::plan, with);
      }
  if (!summary.stopped && run.moving)
    run.RemoveEmptied(files.roots, [&run](const Text& folder) {
      run.ShowRemoved(Mode::plan, folder);
      return true;
    });
  run.progress.Clear();
  saved += CountedRecord({summary.files, summary.kept, summary.skipped, summary.failed});
  WriteSummary(system, a, Mode::plan, summary, Text());
  if (!savePath->empty()) {
    // Half a plan is not the plan reviewed.
    if (summary.stopped) {
      system.WriteError("lirenno-cli: stopped: the plan was not saved\n");
    } else if (const Result<> written = SavePlan(system, *savePath, saved); !written) {
      system.WriteError("lirenno-cli: cannot save the plan " + *savePath + ": " + written.reason() + "\n");
      return ExitCode::filesLeft;
    } else if (!a.json) {
      WriteResult(system, "plan saved: " + ShownName(*savePath) + " (carry it out with: lirenno-cli apply --plan " +
                              ShownName(*savePath) + ")\n");
    }
  }
  return ExitStatus(summary, !files.problems.empty(), a.strict);
}

// The pictures that go with their music, each in the journal before it
// moves; onto another file system by a copy, as their music went.
void MovePictures(ListedRun& run, std::vector<FileReport> pictures, RunJournal& journal, Summary& summary) {
  SystemFileSystem& files = run.system.Files();
  const char separator = run.system.Rules().separator;
  for (FileReport& moves : pictures) {
    Text records;
    for (FileReport::MovedWith& with : moves.with) {
      const std::optional<FileStamp> folder = files.Stamp(FolderOfPath(with.to, separator));
      if (with.stamp && folder && folder->device != with.stamp->device) {
        with.via = CopyName(files, with.to, separator);
        records += CopyRecord(with.from, with.via, with.stamp);
      } else {
        records += RenameRecord(with.from, with.to, with.stamp);
      }
    }
    if (!journal.Announce(records)) return;
    for (const FileReport::MovedWith& with : moves.with) {
      const bool moved =
          with.via.empty()
              ? bool(files.Rename(with.from, with.to))
              : CopyAcross(files, journal, with.from, with.via, with.to, *with.stamp, separator, [](CopyStep) {
                  return true;
                }).result.outcome == EntryOutcome::renamed;
      if (!moved) {
        journal.Refused(with.from, with.via.empty() ? with.to : with.via);
        ++summary.picturesStayed;
        continue;
      }
      ++summary.companions;
      run.ShowWith(Mode::apply, with);
    }
  }
}

// Where the journal goes: the given file, which must not exist, or the state folder.
Result<RunJournal> JournalFor(System& system, const Arguments& a, std::vector<Text> paths, const Text& into) {
  if (!a.journal.empty()) {
    const Result<Text> path = NewFilePath(system, a.journal, "the journal");
    if (!path) return Failure{path.reason()};
    return RunJournal(system, *path, false, std::move(paths), into);
  }
  const Text folder = system.StateFolder();
  if (folder.empty()) return Failure{"no state folder for the journal (HOME is not set): give --journal FILE"};
  return RunJournal(system, folder, true, std::move(paths), into);
}

// A saved plan's rename as the run makes it now: refused when the file
// changed since or its new name is taken.
FileReport Replanned(FileSystem& planned, SystemFileSystem& real, const PlannedRename& rename, char separator,
                     std::optional<std::uint64_t> intoDevice) {
  FileReport report{rename.from, {EntryOutcome::refused, rename.to, Text()}};
  const std::optional<FileStamp> now = real.Stamp(rename.from);
  // A name that differs from the old one in letter case only is the file's own.
  const bool ownName = FoldedCase(rename.to, TextEncoding::utf8) == FoldedCase(rename.from, TextEncoding::utf8);
  if (!now)
    report.result.reason = "gone since the plan";
  else if (!AsPlanned(now, rename.stamp))
    report.result.reason = "changed since the plan";
  else if (!(ownName && planned.IgnoresCase(rename.to)) && planned.Exists(rename.to))
    report.result.reason = "the new name is taken now";
  else
    report.result = MoveEntry(planned, rename.from, rename.to);
  report.result.caseOnly = ownName && report.result.outcome == EntryOutcome::renamed;
  report.stamp = now;
  if (report.result.outcome != EntryOutcome::renamed) return report;
  // Onto another file system the file is copied, as the plan's run would.
  report.copy = intoDevice && now->device != *intoDevice;
  report.folders = FoldersToMake(planned, rename.from, rename.to, separator);
  // Its lyrics, cue sheet and notes go with it, each as it was planned.
  for (const PlannedRename& with : rename.with) {
    const std::optional<FileStamp> withNow = real.Stamp(with.from);
    if (AsPlanned(withNow, with.stamp) && !planned.Exists(with.to) && planned.Rename(with.from, with.to))
      report.with.push_back({with.from, with.to, withNow});
  }
  return report;
}

ExitCode Apply(System& system, const Arguments& a) {
  std::optional<SavedPlan> plan;
  if (!a.plan.empty()) {
    const Text path = system.AbsolutePath(a.plan);
    const Result<Text> text = system.ReadWholeFile(path);
    if (!text) return CannotStart(system, "cannot read the plan " + path + ": " + text.reason());
    Result<SavedPlan> parsed = ParsePlan(*text);
    if (!parsed) return CannotStart(system, path + ": " + parsed.reason());
    plan = std::move(*parsed);
  }
  const std::vector<Text> paths = plan ? plan->paths : AbsolutePaths(system, a.paths);
  const RenameSettings settings = SettingsFor(system, a);
  Result<RunJournal> journal = JournalFor(system, a, paths, plan ? plan->into : settings.into);
  if (!journal) return CannotStart(system, journal.reason());
  CheckedPaths checked;
  if (plan) {
    for (const Text& path : plan->paths)
      checked.roots.push_back(
          system.InspectPath(path).kind == PathKind::folder ? path : FolderOfPath(path, system.Rules().separator));
  } else {
    Result<CheckedPaths> given = CheckPaths(system, a);
    if (!given) return CannotStart(system, given.reason());
    checked = std::move(*given);
  }
  // The trees are locked before they are listed: a run that waited for
  // another lists and decides what that one left.
  const Result<std::vector<std::unique_ptr<TreeLock>>> locks = LockTrees(system, checked.roots, a.noWait);
  if (!locks) {
    if (system.StopRequested()) return ExitCode::stopped;
    return CannotStart(system, locks.reason());
  }
  Files files;
  if (plan)
    files.roots = checked.roots;
  else
    files = CollectFiles(system, a, checked);
  ReportProblems(system, files.problems);
  const std::size_t count = plan ? plan->renames.size() : files.list.size();
  ListedRun run(system, a, files, settings, !plan, count);
  const std::optional<std::uint64_t> planIntoDevice = plan ? IntoDevice(system, plan->into) : std::nullopt;
  // The run decides a batch again after a refusal: its reads are kept.
  std::map<std::size_t, FileRead> kept;
  const DecideFile decide = [&](FileSystem& planned, std::size_t i) {
    if (plan) return Replanned(planned, run.real, plan->renames[i], system.Rules().separator, planIntoDevice);
    if (!kept.contains(i)) {
      kept.erase(kept.begin(), kept.lower_bound(i < kReadWindow ? 0 : i - kReadWindow));
      kept[i] = run.reads->Take();
      run.real.Expect(&kept[i].seen);
    }
    return run.Decide(planned, i, kept[i]);
  };
  std::size_t shown = 0;
  int companions = 0;
  std::map<Text, bool> allMoved;  // --plan: by folder, whether every planned track of it moved
  // Below --into the source folders are looked at again afterwards.
  const bool moves = plan ? !plan->into.empty() : run.moving;
  ApplyOutcome outcome = ApplyRun(
      count, decide, run.real, *journal,
      [&](const FileReport& report) {
        if (plan) {
          auto [folder, first] = allMoved.try_emplace(FolderOfPath(report.path, system.Rules().separator), true);
          folder->second = folder->second && report.result.outcome == EntryOutcome::renamed;
        }
        if (report.result.outcome == EntryOutcome::renamed) companions += static_cast<int>(report.with.size());
        if (moves && report.result.outcome == EntryOutcome::renamed)
          run.movedOut.try_emplace(FolderOfPath(report.path, system.Rules().separator), 0);
        run.Show(Mode::apply, shown++, report);
      },
      [&system](ApplyStep, std::size_t) { return system.StopRequested() ? AtStep::stop : AtStep::go; },
      JobsFor(a), system.Rules().separator);
  run.progress.Clear();
  Summary& summary = outcome.summary;
  summary.companions += companions;
  if (summary.stopped) summary.notReached = static_cast<int>(count - shown);
  if (!summary.stopped && !outcome.killed && journal->failure().empty() && journal->written()) {
    if (run.moving) {
      PlannedFileSystem planned(system.Files(), TextEncoding::utf8);
      MovePictures(run, run.pictures.Moves(planned, system.Files(), summary.picturesStayed), *journal, summary);
    } else if (plan) {
      MovePictures(run,
                   PlannedPictures(system.Files(), *plan, allMoved, system.Rules().separator, summary.picturesStayed),
                   *journal, summary);
    }
  }
  // A saved plan counts what it decided besides its renames, as plan did.
  if (plan && plan->counted && !summary.stopped) {
    summary.files += plan->counted->files - static_cast<int>(plan->renames.size());
    summary.kept += plan->counted->kept;
    summary.skipped += plan->counted->skipped;
    summary.failed += plan->counted->failed;
  }
  if (moves && !summary.stopped && !outcome.killed && journal->failure().empty())
    run.RemoveEmptied(files.roots, [&](const Text& folder) {
      if (!journal->Announce(RemovedRecord(folder)) || !system.Files().RemoveFolder(folder)) return false;
      run.ShowRemoved(Mode::apply, folder);
      return true;
    });
  outcome.summary.otherFiles = files.otherFiles;
  const Text written = journal->written() ? journal->path() : Text();
  WriteSummary(system, a, Mode::apply, outcome.summary, written);
  if (!a.json)
    WriteResult(system, written.empty() ? Text("nothing renamed, no journal written\n")
                                        : "journal: " + ShownName(written) + " (take it back with: lirenno-cli undo " +
                                              ShownName(written) + ")\n");
  if (!journal->indexFailure().empty())
    system.WriteError("lirenno-cli: warning: the run is not in the index of runs (" + journal->indexFailure() +
                      "): undo --last and journals do not know it\n");
  for (const Text& failure : journal->markFailures()) system.WriteError("lirenno-cli: warning: " + failure + "\n");
  if (!journal->failure().empty() || !outcome.halted.empty()) {
    system.WriteError("lirenno-cli: stopped: " + (outcome.halted.empty() ? journal->failure() : outcome.halted) +
                      "\n");
    return ExitCode::filesLeft;
  }
  if (!journal->markFailures().empty()) return ExitCode::filesLeft;
  return ExitStatus(outcome.summary, !files.problems.empty(), a.strict);
}

// The defaults of the configuration file under what the command line gives:
// for plan and apply, whose names it shapes; a saved plan holds its names.
Result<Arguments> WithConfig(System& system, Arguments a, std::string_view separators) {
  if (a.noConfig || (a.command != Command::plan && a.command != Command::apply) || a.help || a.version) return a;
  const Result<Config> config = ReadConfig(system);
  if (!config) return Failure{config.reason()};
  if (!a.plan.empty()) return a;
  bool changed = false;
  if (!a.formatGiven && config->format) {
    a.format = *config->format;
    changed = true;
  }
  if (a.compilationFormat.empty() && config->compilationFormat) {
    a.compilationFormat = *config->compilationFormat;
    changed = true;
  }
  if (a.singleFormat.empty() && config->singleFormat) {
    a.singleFormat = *config->singleFormat;
    changed = true;
  }
  if (a.into.empty() && !a.noInto && config->into && IsNamedFormat(a.format)) {
    a.into = *config->into;
    changed = true;
  }
  a.replace = config->replace;
  if (config->various) a.various = *config->various;
  if (config->articles) a.articles = *config->articles;
  if (a.jobs == 0 && config->jobs) a.jobs = *config->jobs;
  if (changed)
    if (const Result<> format = CheckFormat(a, separators); !format)
      return Failure{system.ConfigPath() + ": " + format.reason()};
  return a;
}

}  // namespace

ExitCode RunCli(const std::vector<Text>& words, System& system) {
  const std::string_view separators = system.Rules().separator == '\\' ? "/\\" : "/";
  const Result<Arguments> parsed = ParseArguments(words, separators);
  if (!parsed) return UsageError(system, parsed.reason());
  const Result<Arguments> configured = WithConfig(system, *parsed, separators);
  if (!configured) return CannotStart(system, configured.reason());
  const Arguments& a = *configured;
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
    case Command::journals:
      return Journals(system, a);
    default:
      return Undo(system, a);
  }
}
