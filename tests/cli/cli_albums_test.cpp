// Albums found from the files alone, planned end to end with the defaults
// of beets and of Picard written as named formats: the tree holds one album
// of each kind that matters.
#include "tests/cli/cli_run.h"
#include "tests/cli/tagged_files.h"

namespace {

using CliAlbums = CliRun;

const Text kBeets = "{albumartist|artist}/{album:unique}/{track} {title}";
const Text kBeetsCompilations = "Compilations/{album:unique}/{track} {title}";
const Text kBeetsSingles = "Non-Album/{artist}/{title}";
const Text kPicard = "{albumartist|artist}/<{album}/><{disc:multi}->{track} <{artist:multi} - >{title}";

// A file a line: its path below the tree, its ID3 frames, and where the
// formats of beets and of Picard put it below the library.
constexpr const char* kAlbums = R"(
One/01.mp3 | TIT2=A; TPE1=Band; TALB=One; TRCK=1; TYER=2001 | Band/One [2001]/01 A | Band/One/01 A
One/02.mp3 | TIT2=B; TPE1=Band feat. Guest; TALB=One; TRCK=2; TYER=2001 | Band/One [2001]/02 B | Band/One/02 B
One again/01.mp3 | TIT2=C; TPE1=Band; TALB=One; TRCK=1; TYER=2005 | Band/One [2005]/01 C | Band/One/01 C
Double/CD1/01.mp3 | TIT2=D; TPE1=Duo; TALB=Double; TRCK=1 | Duo/Double/01 D | Duo/Double/1-01 D
Double/Disc 2 - Live/01.mp3 | TIT2=E; TPE1=Duo; TALB=Double; TRCK=1 | Duo/Double/01 E | Duo/Double/2-01 E
Tagged/01.mp3 | TIT2=F; TPE1=Trio; TALB=Tagged; TRCK=1; TPOS=1/2 | Trio/Tagged/01 F | Trio/Tagged/1-01 F
Tagged/02.mp3 | TIT2=G; TPE1=Trio; TALB=Tagged; TRCK=1; TPOS=2/2 | Trio/Tagged/01 G | Trio/Tagged/2-01 G
Single disc/01.mp3 | TIT2=H; TPE1=Trio; TALB=Alone; TRCK=1; TPOS=1/1 | Trio/Alone/01 H | Trio/Alone/01 H
Mix/01.mp3 | TIT2=I; TPE1=X; TALB=Club Mix; TRCK=1 | Compilations/Club Mix/01 I | Various Artists/Club Mix/01 X - I
Mix/02.mp3 | TIT2=J; TPE1=Y; TALB=Club Mix; TRCK=2 | Compilations/Club Mix/02 J | Various Artists/Club Mix/02 Y - J
Mix/03.mp3 | TIT2=K; TPE1=Z; TALB=Club Mix; TRCK=3 | Compilations/Club Mix/03 K | Various Artists/Club Mix/03 Z - K
Flagged/01.mp3 | TIT2=L; TPE1=X; TALB=Hits; TRCK=1; TCMP=1 | Compilations/Hits/01 L | Various Artists/Hits/01 L
Best A/01.mp3 | TIT2=M; TPE1=Solo; TALB=Best; TRCK=1 | Solo/Best [1]/01 M | Solo/Best/01 M
Best B/01.mp3 | TIT2=N; TPE1=Solo; TALB=Best; TRCK=1 | Solo/Best [2]/01 N | Solo/Best/01 N
loose.mp3 | TIT2=O; TPE1=Solo | Non-Album/Solo/O | Solo/O
)";

std::vector<Text> Split(const Text& text, const Text& by) {
  std::vector<Text> parts;
  for (std::size_t from = 0;;) {
    const std::size_t at = text.find(by, from);
    parts.push_back(text.substr(from, at == Text::npos ? at : at - from));
    if (at == Text::npos) return parts;
    from = at + by.size();
  }
}

// The tree holds an album of each kind that matters: one folder with a guest
// on a track; the same name in another year; disc folders; disc tags in one
// folder; an album of one disc; a compilation by its artists alone and one
// by its flag; one name in two folders with nothing to tell them apart;
// a single.
TEST_F(CliAlbums, EachKindOfAlbumWithTheFormatsOfBeetsAndPicard) {
  const Text in = music_ + "/in";
  struct File {
    Text path, beets, picard;
  };
  std::vector<File> files;
  for (const Text& line : Lines(kAlbums)) {
    if (line.empty()) continue;
    const std::vector<Text> columns = Split(line, " | ");
    ASSERT_EQ(columns.size(), 4u) << line;
    Bytes body;
    for (const Text& frame : Split(columns[1], "; "))
      body = body + Frame(3, frame.substr(0, 4), Bytes{3} + B(frame.substr(5)));
    const Bytes tag = Id3v2Tag(3, body) + Bytes(400, 0xFF);
    Write(in + "/" + columns[0], Text(tag.begin(), tag.end()));
    files.push_back({columns[0], columns[2], columns[3]});
  }
  const Text library = root_ + "/library";
  const Ran beets = Run({"plan", "--no-config", "--into", library, "-f", kBeets, "--compilation-format",
                         kBeetsCompilations, "--single-format", kBeetsSingles, in});
  const Ran picard = Run({"plan", "--no-config", "--into", library, "-f", kPicard, in});
  ASSERT_EQ(beets.status, 0) << beets.err;
  ASSERT_EQ(picard.status, 0) << picard.err;
  const std::vector<Text> beetsLines = Renames(beets.out, ""), picardLines = Renames(picard.out, "");
  for (const File& file : files) {
    const Text from = "rename " + in + "/" + file.path + " -> " + library + "/";
    EXPECT_NE(std::ranges::find(beetsLines, from + file.beets + ".mp3"), beetsLines.end()) << file.beets << beets.out;
    EXPECT_NE(std::ranges::find(picardLines, from + file.picard + ".mp3"), picardLines.end())
        << file.picard << picard.out;
  }
  // The same with one reader and with many: the album pass keeps the list's order.
  const Ran one = Run({"plan", "--no-config", "--jobs", "1", "--into", library, "-f", kPicard, in});
  EXPECT_EQ(one.out, picard.out);
}

TEST_F(CliAlbums, ACompilationFlaggedInEachFormat) {
  // The files of tests/fixtures/fields: no artist, each flagged as its format flags it.
  const Text fields = Text(LIRENNO_OWN_FIXTURE_DIR) + "/fields/";
  std::vector<Text> names;
  for (const auto& entry : fs::directory_iterator(fields))
    if (entry.path().filename() != "expected.tsv") names.push_back(entry.path().filename().string());
  for (const Text& name : names) Copy(fields + name, "in/" + name + "/" + name);
  const Ran plan = Run({"plan", "--no-config", "--json", "-f", "{title}", "--compilation-format",
                        "{compilation} {title} {ext}", music_ + "/in"});
  ASSERT_EQ(plan.status, 0) << plan.err;
  for (const Text& name : names) {
    const Text ext = name.substr(name.rfind('.') + 1);
    EXPECT_NE(plan.out.find("/" + name + "/1 Song " + ext + "." + ext + "\""), Text::npos) << name << plan.out;
  }
  EXPECT_NE(plan.out.find("\"album\":{\"compilation\":true"), Text::npos);
}

TEST_F(CliAlbums, ExplainAndJsonShowTheAlbumFacts) {
  Write(music_ + "/in/Mix/01.mp3", TaggedMp3({{"TIT2", "I"}, {"TPE1", "X"}, {"TALB", "Club Mix"}, {"TRCK", "1/2"}}));
  Write(music_ + "/in/Mix/02.mp3", TaggedMp3({{"TIT2", "J"}, {"TPE1", "Y"}, {"TALB", "Club Mix"}, {"TPUB", "Lab"}}));
  const Ran explain = Run({"plan", "--no-config", "--explain", "-f", "{albumartist} - {tracktotal} {title}",
                           music_ + "/in"});
  // The second track takes the total of the first's tag.
  EXPECT_NE(explain.out.find("  title=\"J\" albumartist=\"Various Artists\" tracktotal=\"02\" album: disc=(empty) "
                             "disctotal=(empty) tracktotal=\"02\" compilation=\"yes\" albumartist=\"Various Artists\"\n"),
            Text::npos)
      << explain.out;
  const Ran json = Run({"plan", "--no-config", "--json", "-f", "{albumartist} {title}", music_ + "/in"});
  EXPECT_NE(json.out.find("\"tags\":{\"title\":\"J\",\"artist\":\"Y\",\"album\":\"Club Mix\",\"label\":\"Lab\"},\"audio\":{},"
                          "\"album\":{\"compilation\":true,\"disc\":null,\"disctotal\":null,\"tracktotal\":\"02\","
                          "\"albumartist\":\"Various Artists\"}"),
            Text::npos)
      << json.out;
  // A format without album facts has no album object.
  const Ran plain = Run({"plan", "--no-config", "--json", "-f", "{artist} {title}", music_ + "/in"});
  EXPECT_EQ(plain.out.find("\"album\":{"), Text::npos) << plain.out;
}

}  // namespace
