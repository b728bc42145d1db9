// The named formats on the built tool: folders from tags below --into and
// back, names corrected in letter case, long values, the fields explained.
#include "tests/cli/cli_run.h"
#include "tests/cli/tagged_files.h"
#include "tests/support/format_fixtures.h"

namespace {

using CliNames = CliRun;

// Runs the built tool as a child process on small trees of tagged files and checks the paths its
// format strings lead to. A test writes files into the music folder, runs plan or apply, and
// compares the printed lines, the files on disk and in places the parsed journal with what it
// expects. Where a run is taken back, undo reads the journal that apply wrote, and a snapshot from
// before the run shows whether the tree came back whole. The journals lie beside the music folder,
// not in it, so no snapshot contains them. The fixture gives each test a fresh folder.
TEST_F(CliNames, IntoMakesTheFoldersOfTheTagsAndUndoTakesThemAway) {
  Write(music_ + "/in/a.mp3", TaggedMp3({{"TIT2", "Song"}, {"TPE1", "Band"}, {"TALB", "Album"}, {"TRCK", "3/12"}}));
  // Has both an artist and an album artist, so it shows which one names the folder, and no track
  // number, so that part of the format has nothing to fill it.
  Write(music_ + "/in/b.mp3", TaggedMp3({{"TIT2", "Other"}, {"TPE1", "Band"}, {"TPE2", "Various"}, {"TALB", "Mix"}}));
  Write(music_ + "/in/c.mp3", TaggedMp3({{"TIT2", "Solo"}}));
  Write(music_ + "/in/notes.txt", "notes");
  const std::map<Text, Text> before = Snapshot();
  // Below the music folder, so the snapshot compared after undo would also show any library folder
  // left behind.
  const Text library = music_ + "/library";
  // A part in angle brackets drops out whole, separator included, when its field is empty, and a
  // bar takes the next field when the one before it is empty. So a.mp3 falls back from albumartist
  // to Band and its track 3/12 becomes "03 - ", b.mp3 takes Various and has no number, and c.mp3,
  // with a title alone, lands directly in the library as Solo.mp3.
  const Text format = "<{albumartist|artist}/><{album}/><{track} - >{title}";
  const Ran plan = Run({"plan", "--into", library, "--format", format, music_ + "/in"});
  EXPECT_EQ(plan.status, 0) << plan.err;
  EXPECT_EQ(Renames(plan.out, ""), (std::vector<Text>{
                                       "rename " + music_ + "/in/a.mp3 -> " + library + "/Band/Album/03 - Song.mp3",
                                       "rename " + music_ + "/in/b.mp3 -> " + library + "/Various/Mix/Other.mp3",
                                       "rename " + music_ + "/in/c.mp3 -> " + library + "/Solo.mp3",
                                   }));
  // Planning must leave the disk alone: not even the library folder may exist yet.
  EXPECT_EQ(Snapshot(), before);
  const Text journal = root_ + "/into.journal";
  const Ran apply = Run({"apply", "--journal", journal, "--into", library, "--format", format, music_ + "/in"});
  EXPECT_EQ(apply.status, 0) << apply.out << apply.err;
  EXPECT_TRUE(fs::is_regular_file(library + "/Band/Album/03 - Song.mp3"));
  EXPECT_TRUE(fs::is_regular_file(library + "/Solo.mp3"));
  EXPECT_TRUE(fs::is_regular_file(music_ + "/in/notes.txt"));
  // The folders the run made are in its journal, the first first.
  const ParsedJournal parsed = ParseJournalText(ReadFile(journal));
  EXPECT_EQ(parsed.into, library);
  // Parents stand before their children, and the library itself comes first because it did not
  // exist before the run. Band/Album is listed before Various as the files are taken in the order
  // a, b, c.
  EXPECT_EQ(parsed.folders, (std::vector<Text>{library, library + "/Band", library + "/Band/Album",
                                               library + "/Various", library + "/Various/Mix"}));
  const Ran undo = Run({"undo", journal});
  EXPECT_EQ(undo.status, 0) << undo.out << undo.err;
  EXPECT_EQ(Snapshot(), before);  // the made folders gone, the emptied one left
  EXPECT_FALSE(fs::exists(library));
}

// Onto another file system (the machine's /dev/shm, a tmpfs) a file goes
// by a copy that keeps its bytes and time, and comes back the same way.
TEST_F(CliNames, IntoAnotherFileSystemMovesByACopy) {
  struct stat here, there;
  // A move within one device would be a plain rename and print no copy line, so the test needs two
  // different device numbers.
  if (stat(root_.c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  // An array and not a pointer to a literal, because mkdtemp writes the final name over the X's in
  // place.
  char pattern[] = "/dev/shm/lirenno-into-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const Text library = pattern;
  Write(music_ + "/a.mp3", TaggedMp3({{"TIT2", "Song"}, {"TPE1", "Band"}}));
  Write(music_ + "/a.lrc", "lyrics");
  // Two days back, so that a copy stamped with the time of the run cannot pass for one that kept
  // the file's time.
  fs::last_write_time(music_ + "/a.mp3", fs::file_time_type::clock::now() - std::chrono::hours(48));
  // Read back from the file instead of taken from the clock: the file system may store the time
  // less finely than the clock gives it.
  const auto time = fs::last_write_time(music_ + "/a.mp3");
  const std::map<Text, Text> before = Snapshot();
  const Ran plan = Run({"plan", "--into", library, "-f", "{artist}/{title}", music_});
  // A move across devices is announced with "copy", which Renames() would pass over, so the whole
  // output is searched.
  EXPECT_NE(plan.out.find("copy " + music_ + "/a.mp3 -> " + library + "/Band/Song.mp3\n"), Text::npos) << plan.out;
  const Ran apply = Run({"apply", "--journal", root_ + "/j", "--into", library, "-f", "{artist}/{title}", music_});
  EXPECT_EQ(apply.status, 0) << apply.out << apply.err;
  // The source is gone by now; the snapshot, keyed by paths relative to the music folder, still
  // has its bytes.
  EXPECT_EQ(ReadFile(library + "/Band/Song.mp3"), before.at("a.mp3"));
  EXPECT_EQ(ReadFile(library + "/Band/Song.lrc"), "lyrics");
  EXPECT_EQ(fs::last_write_time(library + "/Band/Song.mp3"), time);
  EXPECT_FALSE(fs::exists(music_ + "/a.mp3"));
  // The two entries are Song.mp3 and Song.lrc; a third would be something the copying left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(library + "/Band"), fs::directory_iterator()), 2);  // no copy left
  const Ran undo = Run({"undo", root_ + "/j"});
  EXPECT_EQ(undo.status, 0) << undo.out << undo.err;
  EXPECT_EQ(Snapshot(), before);
  // Only Band was made by the run. The library folder came from mkdtemp, so undo is not expected
  // to remove it.
  EXPECT_FALSE(fs::exists(library + "/Band"));
  // This folder lies outside root_, where TearDown does not reach. The checks since mkdtemp are
  // EXPECTs, so a failed one does not end the test before this line.
  fs::remove_all(library);
}

TEST_F(CliNames, WhatBelongsToATrackMovesWithIt) {
  // One album in one folder: its lyrics, cue sheet and pictures go along.
  Write(music_ + "/album/01.mp3", TaggedMp3({{"TIT2", "Song"}, {"TPE1", "Band"}, {"TALB", "Album"}}));
  Write(music_ + "/album/01.lrc", "lyrics");
  // The extension in capitals must still be matched to the track, and keeps its capitals in the
  // new name: Song.CUE.
  Write(music_ + "/album/01.CUE", "cue");
  // Begins with the track's stem 01 but is not equal to it, so a mere prefix match would wrongly
  // take it along.
  Write(music_ + "/album/01b.txt", "not its stem");
  Write(music_ + "/album/cover.jpg", "cover");
  Write(music_ + "/album/Back.png", "back");
  // A folder whose music goes to two albums keeps its picture.
  Write(music_ + "/mixed/a.mp3", TaggedMp3({{"TIT2", "A"}, {"TPE1", "Band"}, {"TALB", "One"}}));
  Write(music_ + "/mixed/b.mp3", TaggedMp3({{"TIT2", "B"}, {"TPE1", "Band"}, {"TALB", "Two"}}));
  Write(music_ + "/mixed/folder.jpg", "folder");
  const std::map<Text, Text> before = Snapshot();
  // Outside the music folder, so the snapshot cannot show whether undo cleared it; the last check
  // of the test looks for it separately.
  const Text library = root_ + "/library";
  const Text journal = root_ + "/j";
  const Ran apply =
      Run({"apply", "--journal", journal, "--into", library, "--format", "{artist}/{album}/{title}", music_});
  EXPECT_EQ(apply.status, 0) << apply.out << apply.err;
  for (const char* moved : {"/Band/Album/Song.mp3", "/Band/Album/Song.lrc", "/Band/Album/Song.CUE",
                            "/Band/Album/cover.jpg", "/Band/Album/Back.png", "/Band/One/A.mp3", "/Band/Two/B.mp3"})
    EXPECT_TRUE(fs::is_regular_file(library + moved)) << moved << "\n" << apply.out;
  EXPECT_TRUE(fs::is_regular_file(music_ + "/album/01b.txt"));
  EXPECT_TRUE(fs::is_regular_file(music_ + "/mixed/folder.jpg"));
  // Files that go along get an indented "with" line of their own, not a rename line.
  EXPECT_NE(apply.out.find("  with " + music_ + "/album/01.lrc -> " + library + "/Band/Album/Song.lrc\n"), Text::npos)
      << apply.out;
  // Counts folder.jpg alone: a.mp3 goes to Band/One and b.mp3 to Band/Two, so there is no single
  // folder to follow. The two pictures of the other folder moved.
  EXPECT_NE(apply.out.find("1 picture stayed in its folder: not all its music went to one folder"), Text::npos)
      << apply.out;
  const Ran undo = Run({"undo", journal});
  EXPECT_EQ(undo.status, 0) << undo.out << undo.err;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(fs::exists(library));
}

TEST_F(CliNames, AFolderThatHoldsOtherFilesStaysAfterUndo) {
  Write(music_ + "/in/a.mp3", TaggedMp3({{"TIT2", "Song"}, {"TPE1", "Band"}}));
  const Text library = music_ + "/library";
  const Text journal = root_ + "/j";
  ASSERT_EQ(Run({"apply", "--journal", journal, "--into", library, "--format", "{artist}/{title}", music_ + "/in"})
                .status,
            0);
  // Added after the run, so the journal knows nothing of it. Undo must then leave Band and the
  // library standing, and still end with status 0.
  Write(library + "/Band/mine.txt", "mine");
  EXPECT_EQ(Run({"undo", journal}).status, 0);
  EXPECT_TRUE(fs::is_regular_file(music_ + "/in/a.mp3"));
  EXPECT_TRUE(fs::is_regular_file(library + "/Band/mine.txt"));
}

TEST_F(CliNames, NamesDifferingInLetterCaseOnlyAreCorrected) {
  // Starts with a slash so that it can be appended to music_; Copy adds a slash itself, hence the
  // substr(1).
  const Text lower = U8(u8"/dvořák - rusalka, měsíčku.mp3");
  Copy(kNames + "czech.mp3", lower.substr(1));
  const Ran named = Run({"apply", "--journal", root_ + "/1.journal", music_});
  EXPECT_EQ(named.status, 0) << named.err;
  // Built outside the macro, since the test macros quote their arguments in the execution
  // character set, which may lack these letters.
  const std::vector<Text> expected{"rename " + music_ + lower + " -> " + music_ + kCzechName};
  EXPECT_EQ(Renames(named.out, ": renamed"), expected);
  EXPECT_TRUE(fs::is_regular_file(music_ + kCzechName));
  // Brings the lower-case name back, which the next plan needs as its starting point.
  EXPECT_EQ(Run({"undo", root_ + "/1.journal"}).status, 0);
  // The window program's format keeps such a name.
  const Ran numbered = Run({"plan", "--format", "%2 - %1", music_});
  const Text kept = "keep " + music_ + lower;
  EXPECT_EQ(Lines(numbered.out)[0], kept);
}

TEST_F(CliNames, WholeValuesCutOnlyByTheSystemsLimit) {
  Text title;
  // Ten characters but 14 bytes, as four of them take two bytes in UTF-8. The loop stops after 22
  // rounds at 308 bytes, more than the 255 a file name may have.
  const Text word = U8(u8"Žluťoučký ");
  while (title.size() < 300) title += word;
  Write(music_ + "/a.mp3", TaggedMp3({{"TIT2", title}, {"TPE1", "Band"}}));
  // The same tags again, so one of the two names needs a number, and that has to fit within the
  // limit as well.
  Write(music_ + "/b.mp3", TaggedMp3({{"TIT2", title}, {"TPE1", "Band"}}));
  const Ran apply = Run({"apply", "--journal", root_ + "/j", music_});
  EXPECT_EQ(apply.status, 0) << apply.out << apply.err;
  std::vector<Text> names;
  for (const auto& entry : fs::directory_iterator(music_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // Two names must be there before names[0] and names[1] are read below.
  ASSERT_EQ(names.size(), 2u);
  for (const Text& name : names) {
    // size() counts bytes, as the limit does, not characters.
    EXPECT_LE(name.size(), 255u) << name;
    EXPECT_GT(name.size(), 240u) << name;  // not the window program's 64 bytes
    EXPECT_TRUE(name.starts_with("Band - " + title.substr(0, 100))) << name;
  }
  // Where the cut falls decides which of the two names sorts first, so either may be the numbered
  // one.
  EXPECT_TRUE(names[0].ends_with(" (2).mp3") || names[1].ends_with(" (2).mp3")) << names[0];
}

TEST_F(CliNames, DecomposedValuesGiveComposedNames) {
  // As a Mac writes them: o and a combining diaeresis.
  const Text decomposed = U8(u8"Bjo\u0308rk"), composed = U8(u8"Björk");
  Write(music_ + "/a.mp3", TaggedMp3({{"TIT2", decomposed}, {"TPE1", U8(u8"Sigur Ro\u0301s")}}));
  const Ran plan = Run({"plan", music_});
  const Text expected = "rename " + music_ + "/a.mp3 -> " + music_ + "/" + U8(u8"Sigur Rós") + " - " + composed + ".mp3";
  EXPECT_EQ(Lines(plan.out)[0], expected);
  // A file named in the decomposed form already is renamed to the composed one.
  Copy(music_ + "/a.mp3", U8(u8"Sigur Ro\u0301s - Bjo\u0308rk.mp3"));
  // Leaves the decomposed name as the only file, so the first line of the next plan is about it.
  fs::remove(music_ + "/a.mp3");
  const Ran again = Run({"plan", music_});
  // A comparison by eye would call this name right already; by its bytes it differs, so the plan
  // must say rename and not keep.
  EXPECT_TRUE(Lines(again.out)[0].starts_with("rename ")) << again.out;
}

TEST_F(CliNames, PlanExplainsTheFieldsOfEachName) {
  Write(music_ + "/a.mp3", TaggedMp3({{"TIT2", "Song"}, {"TRCK", "3/12"}}));
  const Ran plan = Run({"plan", "--explain", "--format", "<{track} - ><{artist} - >{title}", music_});
  EXPECT_EQ(plan.status, 0) << plan.err;
  // Without an artist its " - " goes too, so the name does not become "03 -  - Song".
  EXPECT_EQ(Lines(plan.out)[0], "rename " + music_ + "/a.mp3 -> " + music_ + "/03 - Song.mp3");
  // An empty field is still listed when the format names it. The order is not the format's, which
  // has track first and title last.
  EXPECT_EQ(Lines(plan.out)[1], "  title=\"Song\" artist=(empty) track=\"03\"");
}

// The audio's fields in a name, and in --explain what the format names and
// then what else the file says of its audio.
TEST_F(CliNames, TheAudiosFieldsNameFilesAndAreExplained) {
  Copy(kFormatDir + "mp3_lame_v0.mp3", "v0.mp3");
  Copy(kFormatDir + "flac_id3v2_before_flac.flac", "b.flac");
  // The album wins over the title here, and the bit depth brings its own leading space and " bit",
  // which vanish with it.
  const Ran plan = Run({"plan", "--explain", "--format", "{album|title} [{codec} {quality}]< {bitdepth} bit>", music_});
  EXPECT_EQ(plan.status, 0) << plan.err;
  const std::vector<Text> lines = Lines(plan.out);
  // Two files with a rename line and a field line each; fewer would make the indexes below run
  // past the end.
  ASSERT_GE(lines.size(), 4u) << plan.out;
  // The FLAC's tags, as the fixtures' table gives them: no literal in code page 1252 holds them.
  const FormatFixture flac = FormatFixtureNamed("flac_id3v2_before_flac.flac");
  const Text album = flac.expected[TagField::album], title = flac.expected[TagField::title];
  EXPECT_EQ(lines[0], "rename " + music_ + "/b.flac -> " + music_ + "/" + album + " [FLAC 16-44.1] 16 bit.flac");
  EXPECT_EQ(lines[1], "  title=\"" + title + "\" album=\"" + album +
                          "\" codec=\"FLAC\" bitdepth=\"16\" quality=\"16-44.1\" length=\"0:00\" bitrate=\"195\" "
                          "samplerate=\"44.1\" channels=\"1\"");
  // An MP3 has no bit depth, so nothing follows the bracket, while the line below still shows the
  // field as empty because the format names it.
  EXPECT_EQ(lines[2], "rename " + music_ + "/v0.mp3 -> " + music_ + "/Stream facts [MP3 V0].mp3");
  EXPECT_EQ(lines[3], "  title=\"Quality mp3_lame_v0.mp3\" album=\"Stream facts\" codec=\"MP3\" bitdepth=(empty) "
                      "quality=\"V0\" length=\"0:01\" bitrate=\"218\" samplerate=\"44.1\" channels=\"2\"");
}

}  // namespace

namespace {

TEST_F(CliNames, IntoRemovesTheFoldersItEmptiedAndUndoMakesThemAgain) {
  const Text in = music_ + "/in";
  Write(in + "/Double/CD1/01.mp3", TaggedMp3({{"TIT2", "A"}, {"TPE1", "Duo"}, {"TALB", "Double"}}));
  Write(in + "/Double/CD2/01.mp3", TaggedMp3({{"TIT2", "B"}, {"TPE1", "Duo"}, {"TALB", "Double"}}));
  Write(in + "/Double/CD2/01.lrc", "lyrics");  // goes with its track
  Write(in + "/Kept/01.mp3", TaggedMp3({{"TIT2", "C"}, {"TPE1", "Trio"}}));
  Write(in + "/Kept/.DS_Store", "");  // keeps its folder
  Write(in + "/Nested/Deeper/01.mp3", TaggedMp3({{"TIT2", "D"}, {"TPE1", "Trio"}}));
  // The snapshot records folders as well as files, so this one takes part in the comparison after
  // undo.
  fs::create_directories(in + "/Nested/Empty");  // was empty before: keeps its parent
  Write(in + "/top.mp3", TaggedMp3({{"TIT2", "E"}, {"TPE1", "Trio"}}));
  const std::map<Text, Text> before = Snapshot();
  const Text library = root_ + "/library";
  // A folder can go only once its children have gone, so Double comes last, after CD1 and CD2 have
  // left it empty. Kept, Nested and the given folder itself are absent from the list.
  const std::vector<Text> removed{"remove folder " + in + "/Double/CD1", "remove folder " + in + "/Double/CD2",
                                  "remove folder " + in + "/Nested/Deeper", "remove folder " + in + "/Double"};
  // Picks the removal lines in the order printed, so the comparison checks the order too.
  auto removals = [](const Text& out) {
    std::vector<Text> lines;
    for (const Text& line : Lines(out))
      if (line.starts_with("remove folder ")) lines.push_back(line);
    return lines;
  };
  const Ran plan = Run({"plan", "--no-config", "--into", library, "-f", "{artist}/{title}", in});
  EXPECT_EQ(plan.status, 0) << plan.err;
  EXPECT_EQ(removals(plan.out), removed) << plan.out;
  const Text journal = root_ + "/j";
  const Ran apply =
      Run({"apply", "--no-config", "--journal", journal, "--into", library, "-f", "{artist}/{title}", in});
  EXPECT_EQ(apply.status, 0) << apply.err;
  EXPECT_EQ(removals(apply.out), removed) << apply.out;
  EXPECT_FALSE(fs::exists(in + "/Double"));
  EXPECT_TRUE(fs::exists(in + "/Kept/.DS_Store"));
  EXPECT_TRUE(fs::exists(in + "/Nested/Empty"));
  EXPECT_TRUE(fs::exists(in));  // the PATH stays
  // The journal holds the removed folders in the same order as the printed lines; undo has to make
  // them again from it.
  EXPECT_EQ(ParseJournalText(ReadFile(journal)).removed,
            (std::vector<Text>{in + "/Double/CD1", in + "/Double/CD2", in + "/Nested/Deeper", in + "/Double"}));
  const Ran undo = Run({"undo", journal});
  EXPECT_EQ(undo.status, 0) << undo.out << undo.err;
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliNames, NoIntoSetsTheConfigurationsIntoAside) {
  const Text config = root_ + "/config";
  Write(config + "/lirenno/config.toml", "into = \"" + root_ + "/library\"\nformat = \"{artist}/{title}\"\n");
  // The tool is forked from this process and inherits its environment, so this is how it finds the
  // configuration.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  Write(music_ + "/a.mp3", TaggedMp3({{"TIT2", "Song"}, {"TPE1", "Band"}}));
  const Ran into = Run({"plan", music_});
  // Neither a library nor a format is given on the command line: both come from the configuration,
  // so the file goes to library/Band.
  EXPECT_EQ(Renames(into.out, ""), std::vector<Text>{"rename " + music_ + "/a.mp3 -> " + root_ + "/library/Band/Song.mp3"})
      << into.err;
  // With the library set aside the file stays in its own folder, and the format on the command
  // line takes the place of the configured one.
  const Ran there = Run({"plan", "--no-into", "-f", "{artist} - {title}", music_});
  EXPECT_EQ(Renames(there.out, ""), std::vector<Text>{"rename " + music_ + "/a.mp3 -> " + music_ + "/Band - Song.mp3"})
      << there.err;
  // The environment outlives the test, and later tests in the same process would otherwise be
  // pointed at this configuration.
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
