// The commands over a system in memory: the exit status for every mix of
// outcomes, and what each command prints.
#include "cli/command/commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "cli/journal/record_lines.h"
#include "tests/rename/engine_fixtures.h"
#include "tests/support/memory_system.h"
#include "tests/tags/tag_bytes.h"

namespace {

using namespace std::string_view_literals;

Bytes Fixture(const char* name) { return EngineFixture(name); }

// An MP3 file whose title holds a character that has no UTF-8 form: a
// surrogate without its pair.
Bytes LostTitle() {
  return Id3v2Tag(3, Frame(3, "TIT2", Bytes{1, 0xFF, 0xFE} + Utf16(u"a") + Bytes{0x00, 0xD8}) +
                         Frame(3, "TPE1", B("\0Band"sv)));
}

struct Mix {
  const char* what;
  std::vector<std::pair<Text, Bytes>> files;
  std::vector<Text> refused;
  ExitCode plan, apply;
};

std::vector<Mix> Mixes() {
  return {
      {"all renamed or kept", {{"/m/a.mp3", Fixture("song.mp3")}, {"/m/Band - Other.mp3", Fixture("other.mp3")}}, {},
       ExitCode::ok, ExitCode::ok},
      {"no title", {{"/m/a.mp3", Fixture("song.mp3")}, {"/m/b.mp3", Fixture("untagged.mp3")}}, {}, ExitCode::ok,
       ExitCode::ok},
      {"cannot be read", {{"/m/a.mp3", Fixture("song.mp3")}, {"/m/b.mp3", B("not audio at all")}}, {},
       ExitCode::filesLeft, ExitCode::filesLeft},
      {"cannot be named", {{"/m/a.mp3", LostTitle()}}, {}, ExitCode::filesLeft, ExitCode::filesLeft},
      {"refused by the system", {{"/m/a.mp3", Fixture("song.mp3")}}, {"/m/a.mp3"}, ExitCode::ok,
       ExitCode::filesLeft},
  };
}

void Build(MemorySystem& system, const Mix& mix) {
  system.tree().AddFolder("/m");
  for (const auto& [path, bytes] : mix.files) system.tree().AddFile(path, bytes);
  for (const Text& path : mix.refused) system.tree().Refuse(path);
}

TEST(CliCommands, TheExitStatusOfEachMixOfOutcomes) {
  for (const Mix& mix : Mixes()) {
    SCOPED_TRACE(mix.what);
    for (const char* command : {"plan", "apply"}) {
      MemorySystem system;
      Build(system, mix);
      const ExitCode expected = Text(command) == "plan" ? mix.plan : mix.apply;
      EXPECT_EQ(RunCli({command, "/m"}, system), expected) << command << "\n" << system.out();
      // --strict counts every skip as one not done.
      MemorySystem strict;
      Build(strict, mix);
      const bool skips = Text(mix.what) == "no title";
      EXPECT_EQ(RunCli({command, "--strict", "/m"}, strict), skips ? ExitCode::filesLeft : expected) << command;
    }
  }
}

// A read that fails, the first or a later one, leaves the file where it is
// and says so in the system's words: never a wrong kind of file, never a
// name from the part of its tags read before. Each file is read with each
// of its reads failing in turn, until a run reads it without the failing
// one and renames it.
TEST(CliCommands, AFailedReadIsSaidAndTheFileStays) {
  // Files whose tags take more than one read: a cover before the text
  // frames, a picture before the comments, moov after the audio.
  for (const char* fixture : {"mp3/eyed3_v23_cover_first.mp3", "formats/flac_two_titles_more_fields.flac",
                              "formats/m4a_atomicparsley_moov_last.m4a"}) {
    std::ifstream file(Text(LIRENNO_OWN_FIXTURE_DIR "/") + fixture, std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const Text path = "/m/a" + Text(fixture).substr(Text(fixture).rfind('.'));
    int failing = 1;
    for (; failing < 64; ++failing) {
      SCOPED_TRACE(Text(fixture) + ", read " + std::to_string(failing));
      MemorySystem system;
      system.tree().AddFolder("/m");
      system.tree().AddFile(path, bytes);
      system.tree().FailRead(path, failing);
      const ExitCode planned = RunCli({"plan", "/m"}, system);
      if (planned == ExitCode::ok) break;  // the file has no read of that number
      EXPECT_EQ(planned, ExitCode::filesLeft);
      EXPECT_EQ(RunCli({"apply", "--journal", "/j", "/m"}, system), ExitCode::filesLeft);
      EXPECT_TRUE(system.tree().Exists(path));
      const Text line = "skip " + path + ": cannot be read (Input/output error)\n";
      EXPECT_EQ(system.out(),
                line + "1 file: 0 to rename, 0 kept, 1 skipped\n" + line +
                    "1 file: 0 renamed, 0 kept, 1 skipped, 0 refused\nnothing renamed, no journal written\n");
    }
    // The reads that failed were the file's first and later ones.
    EXPECT_GT(failing, 2) << fixture;
    EXPECT_LT(failing, 64) << fixture;
  }
}

TEST(CliCommands, StoppedBadUsageAndWhatCannotStart) {
  MemorySystem stopped;
  stopped.tree().AddFolder("/m");
  stopped.tree().AddFile("/m/a.mp3", Fixture("song.mp3"));
  stopped.stopRequested = true;
  EXPECT_EQ(RunCli({"plan", "/m"}, stopped), ExitCode::stopped);
  EXPECT_EQ(RunCli({"apply", "/m"}, stopped), ExitCode::stopped);

  const struct {
    std::vector<Text> words;
    const char* err;
  } cases[] = {
      {{"plan", "--fromat", "x", "/m"},
       "lirenno-cli: unknown option '--fromat'; did you mean '--format'?\nTry 'lirenno-cli --help'.\n"},
      // Not the words' fault: no advice to read the help.
      {{"plan", "/nowhere"}, "lirenno-cli: /nowhere: No such file or directory\n"},
      {{"plan", "/m/cover.jpg"},
       "lirenno-cli: /m/cover.jpg: not a kind of file lirenno-cli reads (.mp3, .ogg, .oga, .opus, .spx, .flac, .m4a, .m4b, .wma, .wav, .aif, .aiff, .aifc, .wv, .mpc, .ape)\n"},
      {{"undo", "/j"}, "lirenno-cli: cannot read the journal /j: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    MemorySystem system;
    system.tree().AddFolder("/m");
    system.tree().AddFile("/m/cover.jpg", B("jpeg"));
    EXPECT_EQ(RunCli(c.words, system), ExitCode::usage) << c.err;
    EXPECT_EQ(system.err(), c.err);
    EXPECT_EQ(system.out(), "");
  }
}

TEST(CliCommands, UndoThatCannotTakeARenameBackLeavesFiles) {
  MemorySystem system;
  system.tree().AddFolder("/m");
  system.tree().AddFile("/m/a.mp3", Fixture("song.mp3"));
  ASSERT_EQ(RunCli({"apply", "--journal", "/j", "/m"}, system), ExitCode::ok);
  system.tree().AddFile("/m/a.mp3", Fixture("other.mp3"));  // the old name taken again
  EXPECT_EQ(RunCli({"undo", "/j"}, system), ExitCode::filesLeft);
  system.tree().Remove("/m/a.mp3");
  EXPECT_EQ(RunCli({"undo", "/j"}, system), ExitCode::ok);
}

// A run whose every rename is refused has nothing to take back: it leaves no
// journal, no folder it made, and no run in the index; undo --last passes
// over such a run of an older version's journal.
TEST(CliCommands, ARunThatRenamedNothingLeavesNoJournal) {
  MemorySystem system;
  system.tree().AddFolder("/m");
  system.tree().AddFile("/m/a.mp3", Fixture("song.mp3"));
  ASSERT_EQ(RunCli({"apply", "--journal", "/old", "/m"}, system), ExitCode::ok);
  system.tree().AddFolder("/n");
  system.tree().AddFile("/n/b.mp3", Fixture("other.mp3"));
  system.tree().Refuse("/n/b.mp3");
  EXPECT_EQ(RunCli({"apply", "--into", "/sorted", "-f", "{artist}/{title}", "/n"}, system), ExitCode::filesLeft);
  EXPECT_NE(system.out().find("nothing renamed, no journal written\n"), Text::npos) << system.out();
  EXPECT_FALSE(system.tree().Exists("/sorted/Band"));
  for (const auto& [path, text] : system.journals()) EXPECT_FALSE(path.ends_with(".journal")) << path;
  const std::size_t printed = system.out().size();
  EXPECT_EQ(RunCli({"journals", "-q"}, system), ExitCode::ok);
  EXPECT_EQ(system.out().substr(printed), "1 run: 1 ended\n");

  system.journals()["/state/2026-12-25_10-00-00.journal"] =
      Text(kJournalHeader) + RunRecord("2026-12-25T09:00:00.000Z", {"/n"}) +
      RenameRecord("/n/b.mp3", "/n/Band - Other.mp3", std::nullopt) + RefusedRecord("/n/b.mp3", "/n/Band - Other.mp3") +
      EndRecord(false);
  EXPECT_EQ(RunCli({"undo", "--last"}, system), ExitCode::ok);
  EXPECT_NE(system.out().find("taking back the run of /old\n"), Text::npos) << system.out();
  EXPECT_TRUE(system.tree().Exists("/m/a.mp3"));
}

// A saved plan is carried out as planned: what goes with a track goes only
// with it, a folder's pictures only when all its tracks went, and the
// summary counts as the plan's did.
TEST(CliCommands, ASavedPlanMovesCompanionsOnlyWithTheirTracks) {
  MemorySystem system;
  system.tree().AddFolder("/m");
  system.tree().AddFile("/m/a.mp3", Fixture("song.mp3"));
  system.tree().AddFile("/m/a.lrc", B("lyrics"));
  system.tree().AddFile("/m/b.mp3", Fixture("other.mp3"));
  system.tree().AddFile("/m/b.cue", B("cue"));
  system.tree().AddFolder("/m/x");
  system.tree().AddFile("/m/x/c.mp3", Fixture("untagged.mp3"));
  system.tree().AddFile("/m/cover.jpg", B("jpeg"));
  ASSERT_EQ(RunCli({"plan", "-q", "--into", "/sorted", "-f", "{artist}/{title}", "--save", "/p", "/m"}, system),
            ExitCode::ok);
  EXPECT_TRUE(system.out().starts_with("3 files: 2 to rename, 0 kept, 1 skipped\n"
                                       "3 other files not looked at: 1 .cue, 1 .jpg, 1 .lrc\n"
                                       "3 companions to move with their music (lyrics, cue sheets, notes, pictures)\n"))
      << system.out();
  system.tree().Rewrite("/m/a.mp3", Fixture("kino.mp3"));  // changed since: refused
  const std::size_t printed = system.out().size();
  EXPECT_EQ(RunCli({"apply", "-q", "--plan", "/p"}, system), ExitCode::filesLeft);
  EXPECT_TRUE(system.out().substr(printed).starts_with(
      "3 files: 1 renamed, 0 kept, 1 skipped, 1 refused\n"
      "1 companion moved with their music (lyrics, cue sheets, notes, pictures)\n"
      "1 picture stayed in its folder: not all its music went to one folder\n"))
      << system.out().substr(printed);
  for (const char* stayed : {"/m/a.mp3", "/m/a.lrc", "/m/cover.jpg", "/m/x/c.mp3"})
    EXPECT_TRUE(system.tree().Exists(stayed)) << stayed;
  for (const char* moved : {"/sorted/Band/Other.mp3", "/sorted/Band/Other.cue"})
    EXPECT_TRUE(system.tree().Exists(moved)) << moved;
}

// --json's tags are the values as the tags hold them; the names are made
// of them cleaned, the same with --json as without.
TEST(CliCommands, JsonTagsAreAsReadAndNamesAsEver) {
  const Bytes file = Id3v2Tag(3, TextFrame("TIT2", 0, B("Line\nBreak ")) + TextFrame("TPE1", 0, B("  Band")) +
                                   TextFrame("TALB", 0, B(" ")));
  MemorySystem system;
  system.tree().AddFolder("/m");
  system.tree().AddFile("/m/a.mp3", file);
  ASSERT_EQ(RunCli({"plan", "--json", "/m"}, system), ExitCode::ok);
  EXPECT_TRUE(system.out().starts_with(
      R"({"type":"file","command":"plan","path":"/m/a.mp3","new":"/m/Band - Line#Break.mp3","outcome":"planned",)"
      R"("reason":null,"tags":{"title":"Line\nBreak ","artist":"  Band"},"audio":{}})"))
      << system.out();
  MemorySystem text;
  text.tree().AddFolder("/m");
  text.tree().AddFile("/m/a.mp3", file);
  ASSERT_EQ(RunCli({"plan", "/m"}, text), ExitCode::ok);
  EXPECT_TRUE(text.out().starts_with("rename /m/a.mp3 -> /m/Band - Line#Break.mp3\n")) << text.out();
}

// The help of each command is its own, and so is what -q leaves.
TEST(CliCommands, HelpAndQuietSayWhatTheCommandsDo) {
  MemorySystem system;
  EXPECT_EQ(RunCli({"help", "help"}, system), ExitCode::ok);
  EXPECT_TRUE(system.out().starts_with("Usage: lirenno-cli help [COMMAND]\n")) << system.out();
  MemorySystem undo;
  EXPECT_EQ(RunCli({"undo", "--help"}, undo), ExitCode::ok);
  EXPECT_EQ(undo.out().find("renamed, kept or skipped"), Text::npos) << undo.out();
  EXPECT_NE(undo.out().find("1 some rename not taken"), Text::npos) << undo.out();

  MemorySystem runs;
  runs.tree().AddFolder("/m");
  runs.tree().AddFile("/m/a.mp3", Fixture("song.mp3"));
  ASSERT_EQ(RunCli({"apply", "-q", "/m"}, runs), ExitCode::ok);
  const std::size_t printed = runs.out().size();
  EXPECT_EQ(RunCli({"journals", "-q"}, runs), ExitCode::ok);
  EXPECT_EQ(runs.out().substr(printed), "1 run: 1 ended\n");
}

// Where names ignore letter case, targets that differ in case only are one
// name: the plan numbers them, and apply does what the plan said.
TEST(CliCommands, APlanWhereNamesIgnoreCaseIsWhatApplyDoes) {
  for (const bool ignoresCase : {true, false}) {
    SCOPED_TRACE(ignoresCase ? "names ignore case" : "names keep case");
    MemorySystem system(ignoresCase);
    system.tree().AddFolder("/m");
    const char* tags[][2] = {{"Song", "Band"}, {"song", "band"}, {"SONG", "BAND"}};
    for (int i = 0; i < 3; ++i)
      system.tree().AddFile("/m/" + std::to_string(i) + ".mp3",
                            Id3v2Tag(3, TextFrame("TIT2", 0, B(tags[i][0])) + TextFrame("TPE1", 0, B(tags[i][1]))));
    const Text planned = ignoresCase ? "rename /m/0.mp3 -> /m/Band - Song.mp3\n"
                                       "rename /m/1.mp3 -> /m/band - song (2).mp3\n"
                                       "rename /m/2.mp3 -> /m/BAND - SONG (3).mp3\n"
                                     : "rename /m/0.mp3 -> /m/Band - Song.mp3\n"
                                       "rename /m/1.mp3 -> /m/band - song.mp3\n"
                                       "rename /m/2.mp3 -> /m/BAND - SONG.mp3\n";
    EXPECT_EQ(RunCli({"plan", "/m"}, system), ExitCode::ok);
    EXPECT_EQ(system.out(), planned + "3 files: 3 to rename, 0 kept, 0 skipped\n");
    const std::size_t printed = system.out().size();
    EXPECT_EQ(RunCli({"apply", "--journal", "/j", "/m"}, system), ExitCode::ok);
    Text renamed;
    for (std::size_t at = 0, end; (end = planned.find('\n', at)) != Text::npos; at = end + 1)
      renamed += planned.substr(at, end - at) + ": renamed\n";
    EXPECT_TRUE(system.out().substr(printed).starts_with(renamed)) << system.out();
  }
}

// The configuration file gives the defaults; the command line wins, and
// --no-config reads none.
TEST(CliCommands, TheConfigurationUnderTheCommandLine) {
  const Bytes acdc = Id3v2Tag(3, TextFrame("TIT2", 0, B("Back/Black")) + TextFrame("TPE1", 0, B("AC/DC")) +
                                     TextFrame("TALB", 0, B("Back")));
  const struct {
    const char* config;
    std::vector<Text> words;
    ExitCode exit;
    const char* out;  // the first line
  } cases[] = {
      {"", {"plan", "/m"}, ExitCode::ok, "rename /m/a.mp3 -> /m/AC,DC - Back,Black.mp3"},
      {"format = \"{title}\"", {"plan", "/m"}, ExitCode::ok, "rename /m/a.mp3 -> /m/Back,Black.mp3"},
      {"format = \"{title}\"", {"plan", "-f", "%3 %1", "/m"}, ExitCode::ok, "rename /m/a.mp3 -> /m/Back Back,Black.mp3"},
      {"format = \"{title}\"", {"plan", "--no-config", "/m"}, ExitCode::ok,
       "rename /m/a.mp3 -> /m/AC,DC - Back,Black.mp3"},
      {"[replace]\n\"/\" = \" - \"", {"plan", "/m"}, ExitCode::ok, "rename /m/a.mp3 -> /m/AC - DC - Back - Black.mp3"},
      {"into = \"/sorted\"\nformat = \"{artist}/{title}\"", {"plan", "/m"}, ExitCode::ok,
       "rename /m/a.mp3 -> /sorted/AC,DC/Back,Black.mp3"},
      {"jobs = 99", {"plan", "/m"}, ExitCode::usage, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    MemorySystem system;
    system.configPath = "/home/u/.config/lirenno/config.toml";
    if (*c.config) system.journals()[system.configPath] = c.config;
    system.tree().AddFolder("/m");
    system.tree().AddFile("/m/a.mp3", acdc);
    EXPECT_EQ(RunCli(c.words, system), c.exit) << system.err();
    EXPECT_EQ(system.out().substr(0, system.out().find('\n')), c.out);
    if (c.exit == ExitCode::usage) {
      EXPECT_TRUE(system.err().starts_with("lirenno-cli: /home/u/.config/lirenno/config.toml:1: ")) << system.err();
      // A bad file keeps no journal from being taken back.
      EXPECT_NE(RunCli({"journals"}, system), ExitCode::usage);
    }
  }
}

// Every line of --json is one object of a known type, named by its command,
// and the files not read are counted in the summary.
TEST(CliCommands, JsonObjectsOfEveryCommand) {
  MemorySystem system;
  system.tree().AddFolder("/m");
  system.tree().AddFile("/m/a.mp3", Fixture("song.mp3"));
  system.tree().AddFile("/m/b.mp3", Fixture("untagged.mp3"));
  system.tree().AddFile("/m/cover.jpg", B("jpeg"));
  const std::pair<std::vector<Text>, std::vector<Text>> runs[] = {
      {{"plan", "--json", "/m"},
       {R"({"type":"file","command":"plan","path":"/m/a.mp3","new":"/m/Band - Song.mp3","outcome":"planned",)"
        R"("reason":null,"tags":{"title":"Song","artist":"Band","album":"Album","track":"3"})"
        R"(,"audio":{"codec":"MP3","bitrate":32000,"sample_rate":22050,"channels":1,"length":0.156,"quality":"CBR 32"}})",
        R"({"type":"file","command":"plan","path":"/m/b.mp3","new":null,"outcome":"skipped","reason":"no title",)"
        R"("tags":{})" R"(,"audio":{"codec":"MP3","bitrate":32000,"sample_rate":22050,"channels":1,"length":0.156,"quality":"CBR 32"}})",
        R"({"type":"summary","command":"plan","files":2,"planned":1,"kept":0,"skipped":1,"failed":0,)"
        R"("stopped":false,"not_reached":0,"other_files":{".jpg":1},"pictures_stayed":0,"companions":0,"copied":0,"copy_bytes":0})"}},
      {{"apply", "--json", "--journal", "/j", "/m"},
       {R"({"type":"file","command":"apply","path":"/m/a.mp3","new":"/m/Band - Song.mp3","outcome":"renamed",)"
        R"("reason":null,"tags":{"title":"Song","artist":"Band","album":"Album","track":"3"})"
        R"(,"audio":{"codec":"MP3","bitrate":32000,"sample_rate":22050,"channels":1,"length":0.156,"quality":"CBR 32"}})",
        R"({"type":"file","command":"apply","path":"/m/b.mp3","new":null,"outcome":"skipped","reason":"no title",)"
        R"("tags":{})" R"(,"audio":{"codec":"MP3","bitrate":32000,"sample_rate":22050,"channels":1,"length":0.156,"quality":"CBR 32"}})",
        R"({"type":"summary","command":"apply","files":2,"renamed":1,"kept":0,"skipped":1,"failed":0,"refused":0,)"
        R"("stopped":false,"not_reached":0,"other_files":{".jpg":1},"pictures_stayed":0,"companions":0,"copied":0,"copy_bytes":0,"journal":"/j"})"}},
      {{"undo", "--json", "/j"},
       {R"({"type":"file","command":"undo","path":"/m/Band - Song.mp3","new":"/m/a.mp3","outcome":"undone",)"
        R"("reason":null})",
        R"({"type":"summary","command":"undo","undone":1,"not_undone":0,"already_back":0,"stopped":false})"}},
  };
  std::size_t printed = 0;
  for (const auto& [words, lines] : runs) {
    RunCli(words, system);
    Text expected;
    for (const Text& line : lines) expected += line + "\n";
    EXPECT_EQ(system.out().substr(printed), expected) << words[0];
    printed = system.out().size();
  }
}

// Every failed write of lirenno-cli's own files, and every failed flush of
// a folder, is said, with its exit status and the state journals shows
// after it; whatever failed, an undo without faults gives the tree back.
TEST(CliCommands, EachFaultOfAWriteOrAFlushIsSaid) {
  using Names = std::vector<Text>;
  const Names original{"/m/a.mp3", "/m/b.mp3"}, renamed{"/m/Band - Other.mp3", "/m/Band - Song.mp3"};
  auto failing = [](const char* path, const char* record, const char* reason = "No space left on device") {
    return [=](MemorySystem& s) {
      s.writeFault = [=](const Text& p, const Text& lines) {
        return p == path && lines.find(record) != Text::npos ? Text(reason) : Text();
      };
    };
  };
  const struct {
    const char* what;
    std::function<void(MemorySystem&)> fault;
    const char* during;  // the command the fault meets
    ExitCode exit;
    const char* err;
    const char* state;  // what journals shows of the run after it; "" when it lists none
    Names tree;
  } cases[] = {
      {"the end record's write fails", failing("/j", ":end\t"), "apply", ExitCode::filesLeft,
       "lirenno-cli: warning: cannot end the journal /j: No space left on device (journals shows the run as "
       "unfinished; undo takes it back all the same)\n",
       "unfinished", renamed},
      {"the disk fills up within the end record",
       [](MemorySystem& s) {
         s.writeFault = [&s](const Text&, const Text& lines) {
           if (lines.find(":end\t") != Text::npos) s.journalRoom = 5;
           return Text();
         };
       },
       "apply", ExitCode::filesLeft,
       "lirenno-cli: warning: cannot end the journal /j: No space left on device (journals shows the run as "
       "unfinished; undo takes it back all the same)\n",
       "unfinished", renamed},
      {"a refusal's mark fails",
       [&](MemorySystem& s) {
         s.tree().Refuse("/m/a.mp3");
         failing("/j", ":refused\t")(s);
       },
       "apply", ExitCode::filesLeft,
       "lirenno-cli: warning: cannot mark a refused rename in the journal /j: No space left on device (undo finds "
       "the file at its old name)\n",
       "ended", {"/m/Band - Other.mp3", "/m/a.mp3"}},
      {"the renames' records fail", failing("/j", ":rename\t"), "apply", ExitCode::filesLeft,
       "lirenno-cli: stopped: cannot write the journal /j: No space left on device\n", "unfinished", original},
      {"the index cannot be written", failing("/state/index", ":run\t"), "apply", ExitCode::ok,
       "lirenno-cli: warning: the run is not in the index of runs (/state/index: No space left on device): undo "
       "--last and journals do not know it\n",
       "", renamed},
      {"undo's marks fail", failing("/j", ":settled\t"), "undo", ExitCode::ok,
       "lirenno-cli: warning: cannot mark the journal /j: No space left on device (a later undo finds by the files "
       "what was taken back)\n",
       "ended", original},
      {"a folder's flush fails before undo's marks",
       [](MemorySystem& s) { s.flushFault = [](const Text&) { return Text("Input/output error"); }; }, "undo",
       ExitCode::ok,
       "lirenno-cli: warning: cannot mark the journal /j: cannot flush the folder /m: Input/output error (a later "
       "undo finds by the files what was taken back)\n",
       "ended", original},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySystem system;
    system.tree().AddFolder("/m");
    system.tree().AddFile("/m/a.mp3", Fixture("song.mp3"));
    system.tree().AddFile("/m/b.mp3", Fixture("other.mp3"));
    const bool inUndo = Text(c.during) == "undo";
    if (inUndo) {
      ASSERT_EQ(RunCli({"apply", "-q", "--journal", "/j", "/m"}, system), ExitCode::ok);
    }
    const std::size_t printed = system.err().size();
    c.fault(system);
    const std::vector<Text> words = inUndo ? std::vector<Text>{"undo", "-q", "/j"}
                                           : std::vector<Text>{"apply", "-q", "--journal", "/j", "/m"};
    EXPECT_EQ(RunCli(words, system), c.exit);
    EXPECT_EQ(system.err().substr(printed), c.err);
    Names tree;
    system.tree().ForEachEntry([&](const MemoryFileSystem::Entry& e) {
      if (!e.folder) tree.push_back(e.name);
    });
    EXPECT_EQ(tree, c.tree);
    system.writeFault = nullptr;
    system.flushFault = nullptr;
    system.journalRoom = static_cast<std::size_t>(-1);
    const std::size_t listed = system.out().size();
    EXPECT_EQ(RunCli({"journals"}, system), ExitCode::ok);
    const Text journals = system.out().substr(listed);
    if (*c.state)
      EXPECT_NE(journals.find("Z  " + Text(c.state) + "  "), Text::npos) << journals;
    else
      EXPECT_EQ(journals, "no runs recorded\n");
    EXPECT_EQ(RunCli({"undo", "-q", "/j"}, system), ExitCode::ok) << system.err();
    tree.clear();
    system.tree().ForEachEntry([&](const MemoryFileSystem::Entry& e) {
      if (!e.folder) tree.push_back(e.name);
    });
    EXPECT_EQ(tree, original);
  }
}

// A run killed as its journal was made leaves a journal without a line: a
// run that renamed nothing, which undo leaves as it is and --last passes over.
TEST(CliCommands, AJournalWithoutALineIsARunThatRenamedNothing) {
  MemorySystem system;
  const Text path = "/state/2026-12-24_10-00-00.journal";
  system.journals()[path] = "";
  EXPECT_EQ(RunCli({"journals"}, system), ExitCode::ok);
  EXPECT_EQ(system.out(), "(time not recorded)  killed  0 renames   journal " + path + "\n1 run: 1 killed\n");
  EXPECT_EQ(RunCli({"undo", path}, system), ExitCode::ok) << system.err();
  EXPECT_EQ(system.err(), "");
  EXPECT_TRUE(system.out().ends_with("\n0 renamed back, 0 not taken back\n")) << system.out();
  EXPECT_EQ(system.journals()[path], "");
  EXPECT_EQ(RunCli({"undo", "--last"}, system), ExitCode::usage);
  EXPECT_EQ(system.err(), "lirenno-cli: no run left to take back in /state\n");
}

// Journals written before the birth time was recorded are undone by the
// identity they hold, and undo says what that cannot tell.
TEST(CliCommands, AJournalOfVersionTwoIsUndoneByItsIdentityAndSaysSo) {
  MemorySystem system;
  system.tree().AddFolder("/m");
  system.tree().AddFile("/m/Band - Song.mp3", Fixture("song.mp3"));
  const FileIdentity identity = system.Files().Stamp("/m/Band - Song.mp3")->identity;
  system.journals()["/j"] = Text(kJournalHeaderV2) + RunRecord("2026-12-24T09:00:00.000Z", {"/m"}) +
                            RecordLine({"rename", "/m/a.mp3", "/m/Band - Song.mp3", IdentityText(identity)}) +
                            EndRecord(false);
  EXPECT_EQ(RunCli({"undo", "/j"}, system), ExitCode::ok) << system.err();
  EXPECT_EQ(system.out(), "undo /m/Band - Song.mp3 -> /m/a.mp3: renamed back\n1 renamed back, 0 not taken back\n");
  EXPECT_EQ(system.err(),
            "lirenno-cli: note: /j is of version 2, which knows a file by its device and inode alone: a new file given "
            "the inode of a deleted one is taken for it\n");
  EXPECT_TRUE(system.tree().Exists("/m/a.mp3"));
  EXPECT_EQ(JournalState(ParseJournalText(system.journals()["/j"])), "undone");
}

}  // namespace
