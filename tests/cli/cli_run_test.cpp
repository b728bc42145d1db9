// lirenno-cli run as a user runs it, on trees of real tagged files in a
// fresh temporary folder.
#include "tests/cli/cli_run.h"
#include "tests/support/format_fixtures.h"

namespace {

TEST_F(CliRun, ApplyDoesWhatThePlanSaidAndUndoGivesTheTreeBack) {
  const Text cyrillicFolder = U8(u8"Кино");
  for (const char* name : {"czech.mp3", "polish.ogg", "cyrillic_title.mp3", "blank_title.mp3", "reserved.mp3"})
    Copy(kNames + name, name);
  // The same tags three times in one folder: numbered in list order.
  for (const char* name : {"b.mp3", "A.mp3", "c.MP3"}) Copy(kNames + "cyrillic_title.mp3", cyrillicFolder + "/" + name);
  for (const char* name : {"opus_tags.ogg", "flac_cover_first.flac", "vorbis_cover_first.ogg"})
    Copy(kOgg + name, cyrillicFolder + "/" + U8(u8"Группа крови") + "/" + name);
  fs::create_directory_symlink("..", music_ + "/" + cyrillicFolder + "/up");
  const std::map<Text, Text> before = Snapshot();

  const Ran plan = Run({"plan", music_, music_ + "/" + cyrillicFolder});
  EXPECT_EQ(plan.status, 0) << plan.err;  // a file without a title is skipped: nothing wrong
  EXPECT_EQ(Snapshot(), before);
  const Text folder = music_ + "/" + cyrillicFolder + "/";
  const std::vector<Text> expected = {
      "rename " + folder + "A.mp3 -> " + folder + U8(u8"Band - Звезда.mp3"),
      "rename " + folder + "b.mp3 -> " + folder + U8(u8"Band - Звезда (2).mp3"),
      "rename " + folder + "c.MP3 -> " + folder + U8(u8"Band - Звезда (3).mp3"),
  };
  const std::vector<Text> planned = Renames(plan.out, "");
  std::vector<Text> inFolder;
  for (const Text& line : planned)
    if (fs::path(line.substr(7, line.find(" -> ") - 7)).parent_path() == fs::path(folder).parent_path())
      inFolder.push_back(line);
  EXPECT_EQ(inFolder, expected) << plan.out;
  EXPECT_NE(plan.out.find("skip " + music_ + "/blank_title.mp3: no title\n"), Text::npos) << plan.out;
  EXPECT_NE(plan.out.find(music_ + kCzechName), Text::npos) << plan.out;
  EXPECT_NE(plan.out.find("11 files: 10 to rename, 0 kept, 1 skipped"), Text::npos) << plan.out;

  const Ran apply = Run({"apply", "--journal", root_ + "/run.journal", music_});
  EXPECT_EQ(apply.status, 0) << apply.err;
  EXPECT_EQ(Renames(apply.out, ": renamed"), planned);
  for (const Text& line : planned) EXPECT_TRUE(fs::exists(line.substr(line.find(" -> ") + 4))) << line;
  EXPECT_NE(apply.out.find("journal: " + root_ + "/run.journal"), Text::npos) << apply.out;

  // A second run finds everything named.
  const Ran again = Run({"plan", music_});
  EXPECT_EQ(Renames(again.out, ""), std::vector<Text>{}) << again.out;

  const Ran undo = Run({"undo", root_ + "/run.journal"});
  EXPECT_EQ(undo.status, 0) << undo.out << undo.err;
  EXPECT_EQ(Snapshot(), before);
  // Taken back once, the journal has nothing left to take back.
  const Ran twice = Run({"undo", root_ + "/run.journal"});
  EXPECT_EQ(twice.status, 0) << twice.out;
  EXPECT_EQ(twice.out, "0 renamed back, 0 not taken back\n");
}

TEST_F(CliRun, DefaultJournalInTheStateFolderAndUndoLast) {
  Copy(kNames + "czech.mp3", "czech.mp3");
  const std::map<Text, Text> before = Snapshot();
  const Ran apply = Run({"apply", "--quiet", music_});
  EXPECT_EQ(apply.status, 0) << apply.err;
  EXPECT_EQ(Lines(apply.out).front(), "1 file: 1 renamed, 0 kept, 0 skipped, 0 refused");
  const std::vector<Text> journals = [&] {
    std::vector<Text> names;
    for (const auto& e : fs::directory_iterator(root_ + "/state/lirenno"))
      if (e.path().extension() == ".journal") names.push_back(e.path().string());
    return names;
  }();
  ASSERT_EQ(journals.size(), 1u);
  EXPECT_TRUE(journals[0].ends_with(".journal"));
  EXPECT_NE(apply.out.find("journal: " + journals[0]), Text::npos);
  EXPECT_EQ(Run({"undo", "--last"}).status, 0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliRun, ARefusalCountsForTheNextBatch) {
  // 300 files of the same tags: the first one cannot be renamed, so its
  // target stays free for the first file of the second batch of 256.
  for (int i = 0; i < 300; ++i) Copy(kNames + "czech.mp3", std::to_string(1000 + i) + ".mp3");
  const Text locked = music_ + "/1000.mp3";
  ASSERT_EQ(std::system(("chattr +i '" + locked + "'").c_str()), 0);
  immutable_.push_back(locked);
  const Ran apply = Run({"apply", "--quiet", "--journal", root_ + "/j", music_});
  EXPECT_EQ(apply.status, 1) << apply.out << apply.err;
  const Text numbered = music_ + kCzechName.substr(0, kCzechName.size() - 4);
  EXPECT_EQ(ReadFile(music_ + kCzechName), ReadFile(kNames + "czech.mp3"));
  EXPECT_TRUE(fs::exists(numbered + " (299).mp3"));
  EXPECT_FALSE(fs::exists(numbered + " (300).mp3"));
  EXPECT_TRUE(fs::exists(locked));
}

TEST_F(CliRun, KilledUndoIsCompletedByASecondUndo) {
  // An undo killed after it took back the last renames of the journal and
  // before it marked them: its start without its end tells the second one.
  for (const bool begun : {true, false}) {
    fs::remove_all(music_);
    const char* fixtures[] = {"czech.mp3", "polish.ogg", "cyrillic_title.mp3", "reserved.mp3"};
    for (int i = 0; i < 4; ++i) Copy(kNames + fixtures[i], std::to_string(i) + (i == 1 ? ".ogg" : ".mp3"));
    const std::map<Text, Text> before = Snapshot();
    const Text journal = root_ + "/stopped" + (begun ? "1" : "0") + ".journal";
    ASSERT_EQ(Run({"apply", "--quiet", "--journal", journal, music_}).status, 0);
    const std::vector<JournalRename> renames = RenamesIn(ReadFile(journal));
    ASSERT_EQ(renames.size(), 4u);
    for (std::size_t i = 2; i < renames.size(); ++i) fs::rename(renames[i].to, renames[i].from);
    if (begun) std::ofstream(journal, std::ios::app) << UndoRecord("2026-12-24T10:00:00.000Z");

    // The files tell what was taken back, whatever reached the journal.
    const Ran undo = Run({"undo", journal});
    EXPECT_EQ(undo.status, 0) << undo.out;
    EXPECT_EQ(Lines(undo.out).back(), "2 renamed back, 2 already at their old names, 0 not taken back");
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(CliRun, RefusedRenameAndTakenNamesAreReported) {
  const Text locked = Copy(kNames + "czech.mp3", "locked.mp3");
  ASSERT_EQ(std::system(("chattr +i '" + locked + "'").c_str()), 0);
  immutable_.push_back(locked);
  Copy(kNames + "polish.ogg", "polish.ogg");
  // A folder holds the plain target name: the file gets the next number.
  fs::create_directory(music_ + kPolishName);

  const Ran apply = Run({"apply", "--journal", root_ + "/j", music_});
  EXPECT_EQ(apply.status, 1);
  EXPECT_NE(apply.out.find("rename " + locked + " -> " + music_ + kCzechName +
                           ": refused: Operation not permitted\n"),
            Text::npos)
      << apply.out;
  EXPECT_TRUE(fs::exists(locked));
  EXPECT_TRUE(fs::is_regular_file(music_ + kPolishName2)) << apply.out;

  // The old name taken again: undo leaves both files as they are.
  fs::copy_file(kNames + "reserved.mp3", music_ + "/polish.ogg");
  const Ran undo = Run({"undo", root_ + "/j"});
  EXPECT_EQ(undo.status, 1);
  EXPECT_EQ(Lines(undo.out).front(), "undo " + music_ + kPolishName2 + " -> " + music_ +
                                         "/polish.ogg: not taken back: the old name is taken again");
  EXPECT_EQ(ReadFile(music_ + "/polish.ogg"), ReadFile(kNames + "reserved.mp3"));
  EXPECT_EQ(ReadFile(music_ + kPolishName2), ReadFile(kNames + "polish.ogg"));

  // Moved since, then put back: taken back by the next undo.
  fs::remove(music_ + "/polish.ogg");
  fs::rename(music_ + kPolishName2, music_ + "/elsewhere.ogg");
  const Ran moved = Run({"undo", root_ + "/j"});
  EXPECT_EQ(moved.status, 1);
  EXPECT_NE(moved.out.find("not taken back: moved since"), Text::npos) << moved.out;
  fs::rename(music_ + "/elsewhere.ogg", music_ + kPolishName2);
  EXPECT_EQ(Run({"undo", root_ + "/j"}).status, 0);
  EXPECT_EQ(ReadFile(music_ + "/polish.ogg"), ReadFile(kNames + "polish.ogg"));

  // Gone since: said so, once.
  ASSERT_EQ(Run({"apply", "--journal", root_ + "/k", music_}).status, 1);
  fs::remove(music_ + kPolishName2);
  const Ran gone = Run({"undo", root_ + "/k"});
  EXPECT_EQ(gone.status, 1);
  EXPECT_NE(gone.out.find("not taken back: gone"), Text::npos) << gone.out;
}

TEST_F(CliRun, BadUsageRenamesNothing) {
  Copy(kNames + "czech.mp3", "czech.mp3");
  const std::map<Text, Text> before = Snapshot();
  const struct {
    std::vector<Text> args;
    Text message;
  } cases[] = {
      {{}, "no command given"},
      {{"apply", "--dry", music_}, "unknown option '--dry'"},
      {{"apply"}, "no PATH given"},
      {{"apply", music_, root_ + "/missing"}, "/missing: No such file or directory"},
      {{"apply", "--format", "", music_}, "the format is empty"},
      {{"apply", "--format", "%2 %3", music_}, "the format has no %1"},
      {{"apply", "--format", "%2/%1", music_}, "which a file name cannot hold"},
      {{"undo", root_ + "/missing.journal"}, "cannot read the journal"},
      {{"apply", "--journal", root_ + "/no/such/folder/j", music_}, "no folder " + root_ + "/no/such/folder"},
      {{"undo", music_ + "/czech.mp3"}, "not a lirenno-cli journal"},
  };
  for (const auto& c : cases) {
    const Ran r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), Text::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.message;
  }
  EXPECT_EQ(Snapshot(), before);
  const Ran help = Run({"apply", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: lirenno-cli apply")) << help.out;
}

TEST_F(CliRun, UnreadableFilesAreSkippedWithTheirReason) {
  Copy(kNames + "czech.mp3", "czech.mp3");
  fs::create_symlink(root_ + "/nowhere.mp3", music_ + "/x.mp3");
  ASSERT_EQ(mkfifo((music_ + "/pipe.ogg").c_str(), 0600), 0);
  const Ran apply = Run({"apply", "--journal", root_ + "/j", music_});
  // Neither is a file to read: skipped, unopened, and the run did all it could.
  EXPECT_EQ(apply.status, 0);
  EXPECT_NE(apply.out.find("skip " + music_ + "/x.mp3: a link\n"), Text::npos) << apply.out;
  EXPECT_NE(apply.out.find("skip " + music_ + "/pipe.ogg: not a regular file\n"), Text::npos) << apply.out;
  EXPECT_TRUE(fs::is_symlink(music_ + "/x.mp3"));
  EXPECT_TRUE(fs::is_fifo(music_ + "/pipe.ogg"));
  EXPECT_TRUE(fs::exists(music_ + kCzechName));
}

TEST_F(CliRun, UnwritableJournalStopsBeforeTheFirstRename) {
  Copy(kNames + "czech.mp3", "czech.mp3");
  const std::map<Text, Text> before = Snapshot();
  // /proc takes no new files, as a full disk takes no more lines.
  const Ran apply = Run({"apply", "--journal", "/proc/lirenno.journal", music_});
  EXPECT_EQ(apply.status, 1);
  EXPECT_NE(apply.err.find("stopped: cannot write the journal /proc/lirenno.journal: "), Text::npos) << apply.err;
  EXPECT_EQ(Snapshot(), before);
}

// Every object of every command's --json is checked against the schema the
// README writes down, by python's own JSON reader; a name that is not UTF-8
// comes back byte for byte from its base64.
TEST_F(CliRun, JsonOfEveryCommandFollowsTheSchema) {
  Copy(kNames + "czech.mp3", "czech.mp3");
  Copy(kNames + "blank_title.mp3", "blank \"quoted\".mp3");
  Copy(kNames + "polish.ogg", "Caf\xE9.ogg");  // Latin-1, as an old disk may hold it
  std::ofstream(music_ + "/cover.jpg") << "jpeg";
  std::ofstream(music_ + "/notes.txt") << "text";
  Copy(kNames + "czech.mp3", "album/czech.mp3");
  const Text journal = root_ + "/j";
  const Ran plan = Run({"plan", "--json", music_});
  // The album facts, and the folders emptied below --into.
  const Ran albums = Run({"plan", "--json", "--into", root_ + "/library", "-f", "{albumartist|artist}/{album:unique}/{title}",
                          music_});
  const Ran apply = Run({"apply", "--json", "--journal", journal, music_});
  const Ran undo = Run({"undo", "--json", journal});
  EXPECT_EQ(plan.status, 0) << plan.err;
  EXPECT_EQ(albums.status, 0) << albums.err;
  EXPECT_EQ(apply.status, 0) << apply.err;
  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_NE(albums.out.find("\"album\":{"), Text::npos) << albums.out;
  EXPECT_NE(albums.out.find("{\"type\":\"remove\",\"command\":\"plan\",\"path\":\"" + music_ + "/album\"}"), Text::npos)
      << albums.out;
  for (const auto& [command, ran] :
       {std::pair{"plan", plan}, {"plan", albums}, {"apply", apply}, {"undo", undo}}) {
    const Text lines = root_ + "/" + command + ".json";
    std::ofstream(lines) << ran.out;
    const Ran check = Run({LIRENNO_SOURCE_DIR "/tests/cli/check_json.py", command, lines}, "python3");
    EXPECT_EQ(check.status, 0) << check.err << ran.out;
  }
  EXPECT_NE(plan.out.find("\"path_bytes\":\"" + Base64Of(music_ + "/Caf\xE9.ogg") + "\""), Text::npos) << plan.out;
  EXPECT_NE(plan.out.find(R"("other_files":{".jpg":1,".txt":1})"), Text::npos) << plan.out;
  EXPECT_TRUE(fs::exists(music_ + "/Caf\xE9.ogg"));  // undone by the exact bytes of its name
}

// The exit status of plan and apply on real trees: a file without a title
// is no fault, one that cannot be read is; --strict counts every skip.
TEST_F(CliRun, ExitStatusByWhatBecameOfTheFiles) {
  Copy(kNames + "czech.mp3", "czech.mp3");
  Copy(kNames + "blank_title.mp3", "blank.mp3");
  EXPECT_EQ(Run({"plan", music_}).status, 0);
  EXPECT_EQ(Run({"plan", "--strict", music_}).status, 1);
  std::ofstream(music_ + "/broken.flac") << "no audio here";
  const Ran broken = Run({"plan", music_});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.out.find("skip " + music_ + "/broken.flac: cannot be read (not a FLAC file)"), Text::npos)
      << broken.out;
  const Ran cover = Run({"plan", music_ + "/czech.mp3", music_ + "/cover.jpg"});
  EXPECT_EQ(cover.status, 2);
  std::ofstream(music_ + "/cover.jpg") << "jpeg";
  const Ran kind = Run({"plan", music_ + "/czech.mp3", music_ + "/cover.jpg"});
  EXPECT_EQ(kind.status, 2);
  EXPECT_NE(kind.err.find("cover.jpg: not a kind of file lirenno-cli reads"), Text::npos) << kind.err;
  EXPECT_EQ(kind.out, "");
  const Ran version = Run({"--version"});
  EXPECT_EQ(version.out, "lirenno-cli " LIRENNO_VERSION "\n");
  EXPECT_EQ(Run({"help", "apply"}).out, Run({"apply", "--help"}).out);
}

// Folders that are never music and the excluded ones are not entered; the
// other files are counted, not passed over in silence.
TEST_F(CliRun, FiltersAndOtherFiles) {
  for (const char* folder : {"@eaDir", ".Trash-1000", "$RECYCLE.BIN", "System Volume Information", ".AppleDouble",
                             "Demos", "Album"})
    Copy(kNames + "czech.mp3", Text(folder) + "/a.mp3");
  Copy(kNames + "czech.mp3", "._czech.mp3");
  std::ofstream(music_ + "/Album/cover.jpg") << "jpeg";
  const Ran plan = Run({"plan", "--exclude", "Demos", music_});
  EXPECT_EQ(plan.status, 0) << plan.err;
  EXPECT_EQ(Renames(plan.out, "").size(), 1u) << plan.out;
  EXPECT_NE(plan.out.find("rename " + music_ + "/Album/a.mp3"), Text::npos) << plan.out;
  EXPECT_NE(plan.out.find("1 other file not looked at: 1 .jpg\n"), Text::npos) << plan.out;
  const Ran all = Run({"plan", "--all", music_});
  EXPECT_EQ(Renames(all.out, "").size(), 8u) << all.out;
}

// Every format fixture, each in a folder of its own, is planned to the name
// its artist and title give (none of them needs a cleanup), keeping its own
// extension even where the bytes are of another kind; the files without a
// title are the broken ones, skipped with their reason.
TEST_F(CliRun, EveryFormatFixtureIsPlannedToItsName) {
  auto quoted = [](const Text& s) { return "\"" + s + "\""; };
  std::map<Text, Text> expected;  // the JSON of each path, from "path" to "reason"
  std::size_t broken = 0;
  const std::vector<FormatFixture> fixtures = LoadFormatFixtures();
  for (const FormatFixture& fixture : fixtures) {
    const fs::path name(fixture.name);
    const Text path = Copy(kFormatDir + fixture.name, name.stem().string() + "/" + fixture.name);
    const TagValues values = ValuesWeRead(fixture);
    const Text title = FirstValue(values[TagField::title]);
    const Text target = fs::path(path).parent_path().string() + "/" + FirstValue(values[TagField::artist]) + " - " +
                        title + name.extension().string();
    broken += title.empty();
    expected[path] = R"("path":)" + quoted(path) + R"(,"new":)" + (title.empty() ? "null" : quoted(target)) +
                     R"(,"outcome":)" + quoted(title.empty() ? "skipped" : "planned") + R"(,"reason":)" +
                     (title.empty() ? quoted("cannot be read (not a FLAC file)") : "null");
  }
  // The window program's format: the first value of each field.
  const Ran plan = Run({"plan", "--json", "--format", "%2 - %1", music_});
  EXPECT_EQ(plan.status, 1) << plan.err;  // the broken files cannot be read
  std::map<Text, Text> planned;
  for (const Text& line : Lines(plan.out)) {
    const std::size_t path = line.find(R"("path":")"), tags = line.find(R"(,"tags":)");
    if (path == Text::npos || tags == Text::npos) continue;
    planned[line.substr(path + 8, line.find('"', path + 8) - path - 8)] = line.substr(path, tags - path);
  }
  EXPECT_EQ(planned, expected);
  const Text summary = R"("files":)" + std::to_string(fixtures.size()) + R"(,"planned":)" +
                       std::to_string(fixtures.size() - broken) + R"(,"kept":0,"skipped":)" + std::to_string(broken);
  EXPECT_NE(plan.out.find(summary), Text::npos) << plan.out;
}

}  // namespace

namespace {

// Reading ahead on threads and renaming on lanes change nothing but the
// speed: a random tree planned, applied and undone with one job and with
// eight gives the same lines, the same journal (but for the run's time) and
// the same tree.
TEST_F(CliRun, OneJobAndEightGiveTheSameRun) {
  const char* fixtures[] = {"czech.mp3", "polish.ogg", "cyrillic_title.mp3", "reserved.mp3", "blank_title.mp3"};
  std::mt19937 random(20261224);
  for (int i = 0; i < 700; ++i) {
    const int kind = static_cast<int>(random() % 6);
    const Text folder = "f" + std::to_string(random() % 7) + (random() % 3 == 0 ? "/sub" : "");
    if (kind == 5)
      std::ofstream(music_ + "/" + folder + "/notes" + std::to_string(i) + ".txt") << "x";
    else
      Copy(kNames + fixtures[kind], folder + "/" + std::to_string(i) + (kind == 1 ? ".ogg" : ".mp3"));
  }
  const std::map<Text, Text> before = Snapshot();
  EXPECT_EQ(Run({"plan", "--jobs", "1", music_}).out, Run({"plan", "--jobs", "8", music_}).out);
  // The albums are read on the pool before any file is decided.
  const Text albums = "<{disc:multi}-><{artist:multi} >{albumartist} - {album:unique} {tracktotal} {title}";
  EXPECT_EQ(Run({"plan", "--jobs", "1", "-f", albums, music_}).out, Run({"plan", "--jobs", "8", "-f", albums, music_}).out);
  auto withoutTimes = [](const Text& journal) {
    std::vector<std::vector<Text>> records = Records(journal);
    for (std::vector<Text>& record : records)
      if (record[0] == "run" || record[0] == "undo" || record[0] == "undo-end") record[1] = "";
    return records;
  };
  std::map<Text, Text> after[2];
  Text out[2], undone[2];
  std::vector<std::vector<Text>> journal[2];
  for (int run = 0; run < 2; ++run) {
    const Text path = root_ + "/jobs" + std::to_string(run) + ".journal";
    const Ran apply = Run({"apply", "--jobs", run == 0 ? "1" : "8", "--journal", path, music_});
    out[run] = apply.out.substr(0, apply.out.rfind("journal: "));
    after[run] = Snapshot();
    const Ran undo = Run({"undo", "--jobs", run == 0 ? "1" : "8", path});
    EXPECT_EQ(undo.status, 0) << undo.out;
    undone[run] = undo.out;
    journal[run] = withoutTimes(ReadFile(path));
    EXPECT_EQ(Snapshot(), before);
  }
  EXPECT_EQ(out[0], out[1]);
  EXPECT_EQ(undone[0], undone[1]);
  EXPECT_EQ(journal[0], journal[1]);
  EXPECT_EQ(after[0], after[1]);
}

}  // namespace
