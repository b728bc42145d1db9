// The faults a real run meets, each provoked for real on the built tool: a
// disk that fills up, a kill between two system calls, a pipe with a
// writer waiting, links, a closed output, time zones, another run on the
// same tree, a journal written by hand.
#include <sys/mount.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "tests/cli/cli_run.h"

namespace {

class CliFaults : public CliRun {
 protected:
  void TearDown() override {
    for (const Text& mount : mounts_) umount2(mount.c_str(), MNT_DETACH);
    CliRun::TearDown();
  }

  // count copies of a few tagged files in folders of 100.
  void Fill(int count) {
    const char* fixtures[] = {"czech.mp3", "polish.ogg", "cyrillic_title.mp3", "reserved.mp3"};
    for (int i = 0; i < count; ++i)
      Copy(kNames + fixtures[i % 4], "f" + std::to_string(i / 100) + "/" + std::to_string(i) +
                                         (i % 4 == 1 ? ".ogg" : ".mp3"));
  }

  // The tool under strace, which injects faults into its system calls.
  // With onPath, only the calls on that path are counted and injected: the
  // sanitizers' runtimes make calls of their own before main.
  Ran Traced(const std::vector<Text>& injections, std::vector<Text> args, const Text& onPath = "") {
    std::vector<Text> traced{"-f", "-qq", "-o", "/dev/null"};
    if (!onPath.empty()) traced.insert(traced.end(), {"-P", onPath});
    for (const Text& injection : injections) {
      traced.push_back("-e");
      traced.push_back(injection);
    }
    traced.push_back(LIRENNO_CLI);
    traced.insert(traced.end(), args.begin(), args.end());
    return Run(traced, "strace");
  }

  // The leak check of a sanitized build cannot run under a tracer.
  Ran Run(const std::vector<Text>& args, const char* program = LIRENNO_CLI) {
    if (Text(program) == "strace") setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    Ran ran = CliRun::Run(args, program);
    unsetenv("ASAN_OPTIONS");
    return ran;
  }

  // A small file system of its own; empty when this machine allows none.
  Text SmallDisk(const char* size) {
    const Text folder = root_ + "/small";
    fs::create_directory(folder);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, (Text("size=") + size).c_str()) != 0) return Text();
    mounts_.push_back(folder);
    return folder;
  }

  std::vector<Text> mounts_;
};

TEST_F(CliFaults, AJournalCutByAFullDiskStaysUndoable) {
  const Text disk = SmallDisk("64k");
  if (disk.empty()) GTEST_SKIP() << "no tmpfs may be mounted here (needs root): " << std::strerror(errno);
  Fill(400);
  const std::map<Text, Text> before = Snapshot();
  const Text journal = disk + "/run.journal";
  // The first batch's records fit, the second's fill the disk.
  const Ran apply = Run({"apply", "--quiet", "--journal", journal, music_});
  EXPECT_EQ(apply.status, 1) << apply.err;
  EXPECT_NE(apply.err.find("No space left on device"), Text::npos) << apply.err;
  const Text cut = ReadFile(journal);
  ASSERT_NE(cut.back(), '\n') << "the disk did not fill up within a line";
  EXPECT_NE(Snapshot(), before);
  const Ran listed = Run({"journals"});
  // A failed write left it without its end: not killed, unfinished.
  EXPECT_NE(listed.out.find("Z  unfinished  "), Text::npos) << listed.out;

  // Undone on the full disk: the files go back, the marks cannot be written.
  const Ran full = Run({"undo", journal});
  EXPECT_EQ(full.status, 0) << full.out << full.err;
  EXPECT_NE(full.err.find("cannot mark the journal"), Text::npos) << full.err;
  EXPECT_EQ(Snapshot(), before);
  ASSERT_EQ(mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT, "size=1m"), 0) << std::strerror(errno);
  // With room again, an undo ends the cut line before its own records, and
  // every undo after it reads the journal.
  for (int round = 0; round < 2; ++round) {
    const Ran undo = Run({"undo", journal});
    EXPECT_EQ(undo.status, 0) << undo.out << undo.err;
    EXPECT_EQ(Snapshot(), before);
  }
  EXPECT_EQ(JournalTextRefused(ReadFile(journal)), "");
  const ParsedJournal parsed = ParseJournalText(ReadFile(journal));
  EXPECT_EQ(parsed.damaged, 1);
  EXPECT_EQ(JournalState(parsed), "undone");
}

// A disk that fails a read, the file's first or a later one: the file is
// said to be unreadable in the system's words and stays as it is, however
// much of its tag was read before.
TEST_F(CliFaults, AReadThatFailsIsSaidAndTheFileStays) {
  // A cover before the text frames: the tag takes more than one read.
  const Text file = Copy(Text(LIRENNO_OWN_FIXTURE_DIR) + "/mp3/eyed3_v23_cover_first.mp3", "a.mp3");
  const std::map<Text, Text> before = Snapshot();
  for (const char* read : {"1", "2"}) {
    SCOPED_TRACE(Text("read ") + read);
    const Text eio = Text("inject=pread64:error=EIO:when=") + read;
    for (const char* command : {"plan", "apply"}) {
      const Ran ran = Traced({eio}, {command, music_}, file);
      EXPECT_EQ(ran.status, 1) << ran.out << ran.err;
      EXPECT_TRUE(ran.out.starts_with("skip " + file + ": cannot be read (Input/output error)\n")) << ran.out;
      EXPECT_EQ(Snapshot(), before);
    }
  }
}

TEST_F(CliFaults, AStateFolderThatCannotBeMadeIsNamedWithTheReason) {
  Copy(kNames + "czech.mp3", "czech.mp3");
  const std::map<Text, Text> before = Snapshot();
  std::ofstream(root_ + "/file") << "a file, no folder";
  setenv("XDG_STATE_HOME", (root_ + "/file/state").c_str(), 1);
  // The run's lock lies there too: it cannot start.
  const Ran apply = Run({"apply", music_});
  EXPECT_EQ(apply.status, 2);
  EXPECT_NE(apply.err.find("cannot lock " + music_ + " in " + root_ + "/file/state/lirenno/locks: Not a directory"),
            Text::npos)
      << apply.err;
  EXPECT_EQ(Snapshot(), before);
  // Where only the journal cannot be written, the run stops before its first rename.
  // (Immutable: not even root makes a file in it.)
  const Text state = root_ + "/state/lirenno";
  fs::create_directories(state + "/locks");
  setenv("XDG_STATE_HOME", (root_ + "/state").c_str(), 1);
  ASSERT_EQ(std::system(("chattr +i '" + state + "'").c_str()), 0);
  immutable_.push_back(state);
  const Ran unwritable = Run({"apply", music_});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("cannot write a journal in " + state + ": Operation not permitted"), Text::npos)
      << unwritable.err;
  EXPECT_EQ(Snapshot(), before);
}

// A file system that refuses RENAME_NOREPLACE (a share, FUSE) is asked for
// it once, not once a file: there each refusal is a round trip.
TEST_F(CliFaults, AFileSystemThatRefusesTheSafeRenameIsAskedOnce) {
  Fill(40);
  const std::map<Text, Text> before = Snapshot();
  const Text log = root_ + "/calls";
  const Ran apply = Run({"-f", "-qq", "-o", log, "-e", "trace=renameat2", "-e", "inject=renameat2:error=EINVAL",
                         LIRENNO_CLI, "apply", "--quiet", "--journal", root_ + "/run.journal", music_},
                        "strace");
  EXPECT_EQ(apply.status, 0) << apply.err;
  EXPECT_NE(apply.out.find("40 files: 40 renamed"), Text::npos) << apply.out;
  EXPECT_EQ(std::ranges::count(Lines(ReadFile(log)), true,
                               [](const Text& line) { return line.find("renameat2(") != Text::npos; }),
            1);
  EXPECT_EQ(Run({"undo", root_ + "/run.journal"}).status, 0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliFaults, ARunKilledBetweenLinkAndUnlinkIsUndone) {
  // Without RENAME_NOREPLACE a rename is a link and an unlink; the run is
  // killed at its first unlink, the file under both names.
  Copy(kNames + "czech.mp3", "czech.mp3");
  Copy(kNames + "polish.ogg", "polish.ogg");
  const std::map<Text, Text> before = Snapshot();
  const Text journal = root_ + "/run.journal";
  const Ran killed = Traced({"inject=renameat2:error=EINVAL", "inject=unlink,unlinkat:signal=SIGKILL:when=1"},
                            {"apply", "--journal", journal, music_}, music_ + "/czech.mp3");
  EXPECT_NE(killed.status, 0);
  EXPECT_TRUE(fs::exists(music_ + "/czech.mp3"));
  EXPECT_TRUE(fs::exists(music_ + kCzechName));
  EXPECT_TRUE(fs::equivalent(music_ + "/czech.mp3", music_ + kCzechName));

  const Ran undo = Run({"undo", journal});
  EXPECT_EQ(undo.status, 0) << undo.out << undo.err;
  EXPECT_NE(undo.out.find("made halfway: the new name removed"), Text::npos) << undo.out;
  EXPECT_EQ(Snapshot(), before);
  // The link and unlink of such a file system, uninterrupted, are undone too.
  const Ran linked = Traced({"inject=renameat2:error=EINVAL"}, {"apply", "--journal", root_ + "/2.journal", music_});
  EXPECT_EQ(linked.status, 0) << linked.out << linked.err;
  EXPECT_FALSE(fs::exists(music_ + "/czech.mp3"));
  EXPECT_EQ(Traced({"inject=renameat2:error=EINVAL"}, {"undo", root_ + "/2.journal"}).status, 0);
  EXPECT_EQ(Snapshot(), before);
}

// Killed and stopped at a rename of the run's second batch, a step of the
// run itself rather than a moment: however fast the machine, the first
// batch is made and the second announced in part. (With --jobs 1 every
// rename is made on the one thread that strace counts.)
TEST_F(CliFaults, AKilledOrStoppedRunIsUndoneFromItsJournal) {
  Fill(2000);
  const std::map<Text, Text> before = Snapshot();
  for (const bool kill : {true, false}) {
    SCOPED_TRACE(kill ? "killed" : "stopped");
    const Text journal = root_ + (kill ? "/killed.journal" : "/stopped.journal");
    const Text at = Text("inject=renameat2:signal=") + (kill ? "SIGKILL" : "SIGINT") + ":when=300";
    const Ran ended = Traced({at}, {"apply", "--jobs", "1", "--journal", journal, music_});
    EXPECT_NE(Snapshot(), before);
    const std::vector<std::vector<Text>> records = Records(ReadFile(journal));
    auto count = [&](const char* type) {
      return std::ranges::count_if(records, [&](const std::vector<Text>& record) { return record[0] == type; });
    };
    if (kill) {
      EXPECT_EQ(ended.status, -SIGKILL);
      EXPECT_NE(records.back()[0], "end");
    } else {
      // Every rename announced was made and shown, or marked in the journal
      // as not made after all, and the journal ends.
      EXPECT_EQ(ended.status, 130) << ended.err;
      EXPECT_EQ(records.back(), (std::vector<Text>{"end", "stopped"}));
      EXPECT_EQ(count("rename") - count("refused"), std::ssize(Renames(ended.out, ": renamed")));
    }
    EXPECT_GT(count("rename"), 256);
    EXPECT_LT(count("rename"), 2000);

    const Ran undo = Run({"undo", journal});
    EXPECT_EQ(undo.status, 0) << undo.out;
    EXPECT_EQ(Snapshot(), before);
  }
}

// Killed for real at seeded points of its renames and of its reads (while
// a batch's journal records may be on their way to the disk): the run, and
// an undo of it; the last undo gives the tree back with no false failure.
// (strace counts calls per thread: the journal's flushes, each in a thread
// of its own, cannot be picked out, and the reads are counted on one thread
// only with --jobs 1. With --jobs 8 the renames are made on 8 lanes, one of
// which makes at least an eighth of them, more than 1500: a point below 180
// is reached.)
TEST_F(CliFaults, RunsAndUndosKilledAtRandomAreTakenBackWhole) {
  // LIRENNO_SEED=N runs the points of a seed printed before.
  const char* given = std::getenv("LIRENNO_SEED");
  const unsigned seed = given ? static_cast<unsigned>(std::stoul(given)) : std::random_device()();
  std::printf("kill points seed %u\n", seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  Fill(2000);
  const std::map<Text, Text> before = Snapshot();
  for (int round = 0; round < 6; ++round) {
    const Text journal = root_ + "/run" + std::to_string(round) + ".journal";
    const bool atRead = round % 2 == 1;
    const Text killAt = atRead ? "inject=openat:signal=SIGKILL:when=" + std::to_string(20 + random() % 2000)
                               : "inject=renameat2:signal=SIGKILL:when=" + std::to_string(1 + random() % 180);
    SCOPED_TRACE(killAt);
    const Ran killed = Traced({killAt}, {"apply", "--quiet", "--jobs", atRead ? "1" : "8", "--journal", journal, music_});
    EXPECT_NE(killed.status, 0);
    if (!fs::exists(journal)) {  // killed before its first batch was announced
      EXPECT_EQ(Snapshot(), before);
      continue;
    }
    if (round < 2) {
      // Undo takes back on up to 16 lanes: one of them makes at least 2000 / 16.
      const Text undoKill = "inject=renameat2:signal=SIGKILL:when=" + std::to_string(1 + random() % 120);
      SCOPED_TRACE("undo " + undoKill);
      (void)Traced({undoKill}, {"undo", "--quiet", journal});
    }
    const Ran undo = Run({"undo", journal});
    EXPECT_EQ(undo.status, 0) << undo.err;
    EXPECT_EQ(undo.out.find("not taken back:"), Text::npos) << undo.out;
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(CliFaults, APipeIsNeverOpenedAndItsWriterStaysWaiting) {
  Copy(kNames + "czech.mp3", "czech.mp3");
  const Text pipe = music_ + "/x.mp3";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    const int fd = open(pipe.c_str(), O_WRONLY);  // waits for a reader
    _exit(fd < 0 ? 1 : write(fd, "x", 1) == 1 ? 0 : 2);
  }
  const Text log = root_ + "/opens";
  const Ran plan = Run({"-f", "-qq", "-e", "trace=open,openat", "-o", log, LIRENNO_CLI, "plan", music_}, "strace");
  EXPECT_EQ(plan.status, 0) << plan.err;
  EXPECT_NE(plan.out.find("skip " + pipe + ": not a regular file\n"), Text::npos) << plan.out;
  EXPECT_EQ(ReadFile(log).find("x.mp3"), Text::npos) << ReadFile(log);
  EXPECT_EQ(waitpid(writer, nullptr, WNOHANG), 0) << "the writer was released";
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
}

TEST_F(CliFaults, ALinkIsSkippedAndItsTargetRenamedOnce) {
  Copy(kNames + "czech.mp3", "real.mp3");
  fs::create_symlink("real.mp3", music_ + "/favourite.mp3");
  const Ran apply = Run({"apply", "--journal", root_ + "/j", music_});
  EXPECT_EQ(apply.status, 0) << apply.err;
  EXPECT_NE(apply.out.find("skip " + music_ + "/favourite.mp3: a link\n"), Text::npos) << apply.out;
  EXPECT_EQ(Renames(apply.out, ": renamed"),
            std::vector<Text>{"rename " + music_ + "/real.mp3 -> " + music_ + kCzechName});
  EXPECT_TRUE(fs::is_symlink(music_ + "/favourite.mp3"));
  // Given by its name, a link is skipped too.
  const Ran given = Run({"plan", music_ + "/favourite.mp3"});
  EXPECT_EQ(given.out, "skip " + music_ + "/favourite.mp3: a link\n1 file: 0 to rename, 0 kept, 1 skipped\n");
}

TEST_F(CliFaults, DotDotAfterALinkIsTheParentOfWhereItLeads) {
  Copy(kNames + "czech.mp3", "a/czech.mp3");
  fs::create_directories(music_ + "/a/real");
  Copy(kNames + "polish.ogg", "polish.ogg");
  fs::create_directory_symlink("a/real", music_ + "/current");
  const Ran plan = Run({"plan", music_ + "/current/.."});
  EXPECT_EQ(plan.status, 0) << plan.err;
  EXPECT_EQ(Renames(plan.out, ""),
            std::vector<Text>{"rename " + music_ + "/a/czech.mp3 -> " + music_ + "/a" + kCzechName});
}

TEST_F(CliFaults, AClosedOutputStopsTheRunWithItsSummaryOnStandardError) {
  Fill(2000);
  const std::map<Text, Text> before = Snapshot();
  const Text journal = root_ + "/run.journal";
  // The reader takes one line and goes, as head -1 does; the tool has more
  // lines than the pipe holds, so that it surely writes after that.
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    dup2(out[1], 1);
    const int err = open((root_ + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    execl(LIRENNO_CLI, LIRENNO_CLI, "apply", "--journal", journal.c_str(), music_.c_str(), nullptr);
    _exit(127);
  }
  close(out[1]);
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') {
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 130);
  const Text err = ReadFile(root_ + "/err");
  EXPECT_NE(err.find(" renamed, 0 kept, "), Text::npos) << err;
  // What was not reached is counted: the summary's files and those add up.
  const std::size_t files = std::stoul(err), notReached = std::stoul(err.substr(err.find("(stopped early, ") + 16));
  EXPECT_EQ(files + notReached, 2000u) << err;
  EXPECT_EQ(Records(ReadFile(journal)).back(), (std::vector<Text>{"end", "stopped"}));
  EXPECT_EQ(Run({"undo", journal}).status, 0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliFaults, UndoLastStepsBackRunByRunWhateverTheTimeZones) {
  Copy(kNames + "czech.mp3", "czech.mp3");
  Copy(kNames + "polish.ogg", "polish.ogg");
  const std::map<Text, Text> before = Snapshot();
  // The first run's local time is a day ahead of the second's: by their
  // journals' names the first would be the newer.
  setenv("TZ", "Etc/GMT-14", 1);
  ASSERT_EQ(Run({"apply", "--quiet", music_ + "/czech.mp3"}).status, 0);
  const std::map<Text, Text> afterFirst = Snapshot();
  setenv("TZ", "Etc/GMT+12", 1);
  // The second run puts its journal elsewhere: the index knows it all the same.
  ASSERT_EQ(Run({"apply", "--quiet", "--journal", root_ + "/second.journal", music_}).status, 0);
  unsetenv("TZ");

  const Ran listed = Run({"journals", "--json"});
  EXPECT_EQ(listed.status, 0);
  std::ofstream(root_ + "/journals.json") << listed.out;
  const Ran check = Run({LIRENNO_SOURCE_DIR "/tests/cli/check_json.py", "journals", root_ + "/journals.json"},
                        "python3");
  EXPECT_EQ(check.status, 0) << check.err << listed.out;
  EXPECT_EQ(Lines(listed.out).size(), 2u) << listed.out;
  EXPECT_NE(Lines(listed.out)[0].find("second.journal"), Text::npos) << listed.out;

  EXPECT_EQ(Run({"undo", "--last"}).status, 0);
  EXPECT_EQ(Snapshot(), afterFirst);
  EXPECT_NE(Run({"journals"}).out.find("  undone  1 rename  " + music_ + "  journal " + root_ + "/second.journal"),
            Text::npos);
  EXPECT_EQ(Run({"undo", "--last"}).status, 0);
  EXPECT_EQ(Snapshot(), before);
  const Ran none = Run({"undo", "--last"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("no run left to take back"), Text::npos) << none.err;
}

TEST_F(CliFaults, OneRunAtATimeOnATree) {
  Copy(kNames + "czech.mp3", "czech.mp3");
  struct stat info;
  ASSERT_EQ(stat(music_.c_str(), &info), 0);
  const Text locks = root_ + "/state/lirenno/locks";
  fs::create_directories(locks);
  const Text lock = locks + "/" + std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino) + ".lock";
  // Another run holds the lock: a process that is killed below (-o: the
  // lock is its own, not its command's).
  const pid_t holder = Start({"-o", lock, "sleep", "60"}, "flock");
  while (Run({"-n", lock, "true"}, "flock").status == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ofstream(lock) << holder;

  const Ran refused = Run({"apply", "--no-wait", music_});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("another run (process " + std::to_string(holder) + ") works on " + music_),
            Text::npos)
      << refused.err;
  EXPECT_TRUE(fs::exists(music_ + "/czech.mp3"));

  // Without --no-wait the run waits; the holder is killed and its lock
  // taken over.
  const Text out = root_ + "/waiting";
  const pid_t waiting = fork();
  if (waiting == 0) {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    dup2(fd, 1);
    execl(LIRENNO_CLI, LIRENNO_CLI, "apply", music_.c_str(), nullptr);
    _exit(127);
  }
  while (ReadFile(out).find("waiting") == Text::npos) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(fs::exists(music_ + "/czech.mp3"));
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  int status = 0;
  waitpid(waiting, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(out);
  EXPECT_TRUE(fs::exists(music_ + kCzechName));
}

TEST_F(CliFaults, AJournalWrittenByHandMovesNothingElse) {
  fs::create_directories(root_ + "/ssh");
  std::ofstream(root_ + "/ssh/id_ed25519") << "key";
  struct stat key;
  ASSERT_EQ(stat((root_ + "/ssh/id_ed25519").c_str(), &key), 0);
  const FileStamp identity{{FileIdentity::Kind::inode, key.st_dev, key.st_ino}, 0, 0, key.st_dev, {}};
  const Text journal = root_ + "/forged.journal";
  std::ofstream(journal) << kJournalHeader << RenameRecord(music_ + "/id.mp3", root_ + "/ssh/id_ed25519", identity);
  const Ran undo = Run({"undo", journal});
  EXPECT_EQ(undo.status, 1);
  EXPECT_NE(undo.out.find("not a rename a run could make"), Text::npos) << undo.out;
  EXPECT_TRUE(fs::exists(root_ + "/ssh/id_ed25519"));
  EXPECT_FALSE(fs::exists(music_ + "/id.mp3"));
}

TEST_F(CliFaults, ASavedPlanIsCarriedOutExactly) {
  Copy(kNames + "czech.mp3", "czech.mp3");
  Copy(kNames + "polish.ogg", "polish.ogg");
  Copy(kNames + "cyrillic_title.mp3", "cyrillic.mp3");
  const Text plan = root_ + "/plan";
  const Ran saved = Run({"plan", "--save", plan, music_});
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(Run({"plan", "--save", plan, music_}).status, 2);  // never replaced
  // After the review: one file retagged, another's new name taken, one added.
  std::ofstream(music_ + "/polish.ogg", std::ios::app) << "changed";
  std::ofstream(music_ + kCzechName) << "taken";
  Copy(kNames + "reserved.mp3", "new.mp3");
  const Ran apply = Run({"apply", "--journal", root_ + "/j", "--plan", plan});
  EXPECT_EQ(apply.status, 1) << apply.out << apply.err;
  EXPECT_NE(apply.out.find(music_ + "/polish.ogg -> " + music_ + kPolishName + ": refused: changed since the plan"),
            Text::npos)
      << apply.out;
  EXPECT_NE(apply.out.find(": refused: the new name is taken now"), Text::npos) << apply.out;
  EXPECT_EQ(std::ranges::count_if(Lines(apply.out), [](const Text& l) { return l.ends_with(": renamed"); }), 1)
      << apply.out;
  EXPECT_FALSE(fs::exists(music_ + "/cyrillic.mp3"));
  EXPECT_TRUE(fs::exists(music_ + "/new.mp3"));  // not in the plan
  EXPECT_EQ(Run({"apply", "--plan", plan, music_}).status, 2);
}

TEST_F(CliFaults, NamesThatCouldForgeALineAreQuoted) {
  const Text odd = music_ + "/a\nrename x -> y.mp3";
  fs::copy_file(kNames + "czech.mp3", odd);
  const Ran plan = Run({"plan", music_});
  EXPECT_EQ(Lines(plan.out)[0], "rename $'" + music_ + "/a\\nrename x -> y.mp3' -> " + music_ + kCzechName);
  const Ran json = Run({"plan", "--json", music_});
  EXPECT_NE(json.out.find("\"path\":\"" + music_ + "/a\\nrename x -> y.mp3\""), Text::npos) << json.out;
}

TEST_F(CliFaults, AFileGivenTheFreedInodeIsNotTakenBack) {
  Copy(kNames + "czech.mp3", "czech.mp3");
  const Text journal = root_ + "/run.journal";
  ASSERT_EQ(Run({"apply", "--quiet", "--journal", journal, music_}).status, 0);
  const Text renamed = music_ + kCzechName;
  struct stat was, now;
  ASSERT_EQ(stat(renamed.c_str(), &was), 0);
  // ext4 gives a freed inode to the next new file; another file system may not.
  bool reused = false;
  for (int attempt = 0; attempt < 20 && !reused; ++attempt) {
    fs::remove(renamed);
    std::ofstream(renamed) << "a new file of the same name";
    reused = stat(renamed.c_str(), &now) == 0 && now.st_ino == was.st_ino;
  }
  if (!reused) GTEST_SKIP() << "this file system gave the new file another inode";
  const Ran undo = Run({"undo", journal});
  EXPECT_EQ(undo.status, 1) << undo.err;
  EXPECT_NE(undo.out.find(": not taken back: another file has that name now\n"), Text::npos) << undo.out;
  EXPECT_EQ(ReadFile(renamed), "a new file of the same name");
  EXPECT_FALSE(fs::exists(music_ + "/czech.mp3"));
}

// The order on the disk, seen in the system calls: every folder made (the
// state folder, the folders --into makes) and the index when it is first
// made are flushed in their parent; undo flushes the folders of its renames
// before it writes their marks.
TEST_F(CliFaults, NewFoldersAndTheIndexAreFlushedInTheirParentsAndUndosRenamesBeforeItsMarks) {
  Copy(kNames + "czech.mp3", "in/czech.mp3");
  const Text library = root_ + "/library", log = root_ + "/calls";
  fs::create_directories(library);
  auto traced = [&](std::vector<Text> args) {
    std::vector<Text> strace{"-f", "-qq", "-s", "200", "-e", "trace=mkdir,mkdirat,openat,fsync,write", "-o", log,
                             LIRENNO_CLI};
    strace.insert(strace.end(), args.begin(), args.end());
    const Ran ran = Run(strace, "strace");
    EXPECT_EQ(ran.status, 0) << ran.err;
    return Lines(ReadFile(log));
  };
  // A path as strace shows it: bytes past ASCII in octal.
  auto shown = [](const Text& path) {
    Text out;
    for (const char c : path) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
      out += static_cast<unsigned char>(c) < 0x80 ? Text(1, c) : Text(octal);
    }
    return out;
  };
  // Whether a flush of the folder's descriptor follows the line at.
  auto flushedAfter = [&](const std::vector<Text>& calls, std::size_t at, const Text& path) {
    const Text folder = shown(path);
    for (std::size_t i = at + 1; i < calls.size(); ++i) {
      const std::size_t open = calls[i].find("openat(AT_FDCWD, \"" + folder + "\", ");
      if (open == Text::npos || calls[i].find("O_DIRECTORY") == Text::npos) continue;
      const Text fd = calls[i].substr(calls[i].rfind("= ") + 2);
      for (std::size_t k = i + 1; k < calls.size(); ++k)
        if (calls[k].find("fsync(" + fd + ")") != Text::npos) return true;
    }
    return false;
  };
  const std::vector<Text> apply =
      traced({"apply", "--into", library, "--format", "{artist}/{album}/{title}", music_ + "/in"});
  const std::vector<Text> made{root_ + "/state", root_ + "/state/lirenno", library + U8(u8"/Dvořák"),
                               library + U8(u8"/Dvořák/Opery")};
  for (const Text& folder : made) {
    const auto at = std::ranges::find_if(apply, [&](const Text& call) {
      return call.find("mkdir(\"" + shown(folder) + "\"") != Text::npos && call.ends_with("= 0");
    });
    ASSERT_NE(at, apply.end()) << folder;
    EXPECT_TRUE(flushedAfter(apply, at - apply.begin(), fs::path(folder).parent_path().string())) << folder;
  }
  const auto index = std::ranges::find_if(apply, [&](const Text& call) {
    return call.find("\"" + root_ + "/state/lirenno/index\", ") != Text::npos && call.find("O_CREAT") != Text::npos;
  });
  ASSERT_NE(index, apply.end());
  EXPECT_TRUE(flushedAfter(apply, index - apply.begin(), root_ + "/state/lirenno"));

  const std::vector<Text> undo = traced({"undo", "--last"});
  const auto marks = std::ranges::find_if(undo, [](const Text& call) { return call.find(":settled\\t") != Text::npos; });
  ASSERT_NE(marks, undo.end());
  const std::vector<Text> before(undo.begin(), marks);
  for (const Text& folder : {music_ + "/in", library + U8(u8"/Dvořák/Opery")})
    EXPECT_TRUE(flushedAfter(before, 0, folder)) << folder;
}

}  // namespace
