/*
 * Runs the rename engine on small in-memory file systems and compares the outcomes, targets and
 * remaining names with a table of cases. Each case is built into a fresh file system, its entries
 * are renamed one after another, and what is left is compared as a whole, so a name taken by one
 * entry is met by the next. The same table is run again as a plan followed by the real renames,
 * which must agree. Two further tests cover the audio's facts: how they enter a name, and that
 * reading an entry without them costs no more than reading its tags.
 */
#include "rename/engine.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "tags/tag_reader.h"
#include "tests/rename/engine_fixtures.h"
#include "tests/support/format_fixtures.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/probed_source.h"

namespace {

// The 0 stands for no limit on the whole path; a single name may have 255 bytes. Bytes and not
// letters are counted, so a Cyrillic letter in UTF-8 takes two of them.
const NameRules kLinuxRules{'/', 0, 255, LengthUnit::bytes};

// One thing to put into the file system before a case runs. The read-only mark counts for files
// alone: Build adds a folder without it.
struct File {
  Text path;
  const char* fixture;  // nullptr: a folder
  bool readOnly = false;
};

// What RenameEntry must return for one entry. The target is also given where nothing was renamed:
// for alreadyNamed it is the name as the format spells it, so band2.MP3 on disk reports Band2.mp3,
// and for refused it is the name that was tried. It is empty when no name could be made.
struct Expected {
  EntryOutcome outcome;
  Text target;
  Text reason = Text();
};

// One row of the table. The results stand in the order of the entries, one for each. The members
// with defaults come last, and since the rows are filled by position, a row that sets the encoding
// must also give the format and the refused paths before it.
struct Case {
  const char* what;
  std::vector<File> files;
  std::vector<Text> entries;
  std::vector<Expected> results;
  // Every entry of the file system afterwards, with its read-only mark.
  std::vector<std::pair<Text, bool>> after;
  // With the tags of song.mp3 this gives "Band - Song"; the rows that want names to collide use
  // "%2", which gives "Band" for song.mp3 and other.mp3 alike.
  Text format = "%2 - %1";
  // Paths, under their old names, whose renaming the file system turns down.
  std::vector<Text> refused = {};
  TextEncoding encoding = TextEncoding::cp1252;
  NameRules rules = kWindowProgramNameRules;
};

// The file system ignores letter case here whatever the row's name rules are. The row on Cyrillic
// letters needs that together with the Linux rules: КИНО.mp3 must block Кино.mp3, so that the file
// becomes Кино2.mp3.
MemoryFileSystem Build(const Case& c) {
  MemoryFileSystem files(true, c.encoding);
  for (const File& f : c.files) {
    if (f.fixture) files.AddFile(f.path, EngineFixture(f.fixture), f.readOnly);
    else files.AddFolder(f.path);
  }
  for (const Text& path : c.refused) files.Refuse(path);
  return files;
}

// The root's 3 bytes, 254 letters and the closing separator. The row still places x.mp3 in this
// folder and expects it to stay there: the limit binds the names the engine makes, not what the
// memory file system holds.
const Text kDeep = "C:\\" + Text(254, 'f') + "\\";  // 258 bytes: no room for a name

// Entries of a row share one file system, so their order matters. In the first row a.mp3 takes
// Band.mp3, b.mp3 finds that taken and gets Band2.mp3, and c.mp3 gets Band3.mp3; the numbers start
// at 2, as the plain name is the first.
const Case kCases[] = {
    {"numbered 2 and 3",
     {{"C:\\M\\a.mp3", "song.mp3"}, {"C:\\M\\b.mp3", "other.mp3"}, {"C:\\M\\c.mp3", "song.mp3"}},
     {"C:\\M\\a.mp3", "C:\\M\\b.mp3", "C:\\M\\c.mp3"},
     {{EntryOutcome::renamed, "C:\\M\\Band.mp3"},
      {EntryOutcome::renamed, "C:\\M\\Band2.mp3"},
      {EntryOutcome::renamed, "C:\\M\\Band3.mp3"}},
     {{"C:\\M\\Band.mp3", false}, {"C:\\M\\Band2.mp3", false}, {"C:\\M\\Band3.mp3", false}},
     "%2"},
    {"a file keeps its own numbered name",
     {{"C:\\M\\Band.mp3", "other.mp3"}, {"C:\\M\\band2.MP3", "song.mp3"}},
     {"C:\\M\\band2.MP3"},
     {{EntryOutcome::alreadyNamed, "C:\\M\\Band2.mp3"}},
     {{"C:\\M\\Band.mp3", false}, {"C:\\M\\band2.MP3", false}},
     "%2"},
    {"a name that differs in letter case only is the file's own",
     {{"C:\\M\\band - song.MP3", "song.mp3"}},
     {"C:\\M\\band - song.MP3"},
     {{EntryOutcome::alreadyNamed, "C:\\M\\Band - Song.mp3"}},
     {{"C:\\M\\band - song.MP3", false}}},
    {"another file's name in other letter case is taken",
     {{"C:\\M\\BAND - SONG.mp3", "other.mp3"}, {"C:\\M\\x.mp3", "song.mp3"}},
     {"C:\\M\\x.mp3"},
     {{EntryOutcome::renamed, "C:\\M\\Band - Song2.mp3"}},
     {{"C:\\M\\BAND - SONG.mp3", false}, {"C:\\M\\Band - Song2.mp3", false}}},
    {"a folder holds a name",
     {{"C:\\M\\Band - Song.mp3", nullptr}, {"C:\\M\\x.mp3", "song.mp3"}},
     {"C:\\M\\x.mp3"},
     {{EntryOutcome::renamed, "C:\\M\\Band - Song2.mp3"}},
     {{"C:\\M\\Band - Song.mp3", false}, {"C:\\M\\Band - Song2.mp3", false}}},
    {"read-only is restored under the new name",
     {{"C:\\M\\x.mp3", "song.mp3", true}},
     {"C:\\M\\x.mp3"},
     {{EntryOutcome::renamed, "C:\\M\\Band - Song.mp3"}},
     {{"C:\\M\\Band - Song.mp3", true}}},
    {"a refused rename keeps the name, the reason and the read-only mark",
     {{"C:\\M\\x.mp3", "song.mp3", true}, {"C:\\M\\y.mp3", "other.mp3"}},
     {"C:\\M\\x.mp3", "C:\\M\\y.mp3"},
     {{EntryOutcome::refused, "C:\\M\\Band - Song.mp3", "access denied"},
      {EntryOutcome::renamed, "C:\\M\\Band - Other.mp3"}},
     {{"C:\\M\\Band - Other.mp3", false}, {"C:\\M\\x.mp3", true}},
     "%2 - %1",
     {"C:\\M\\x.mp3"}},
    {"a vanished file, an untagged one and one that is no audio file have no title",
     {{"C:\\M\\untagged.mp3", "untagged.mp3"}, {"C:\\M\\song.txt", "song.mp3"}},
     {"C:\\M\\gone.mp3", "C:\\M\\untagged.mp3", "C:\\M\\song.txt"},
     {{EntryOutcome::noTitle, ""}, {EntryOutcome::noTitle, ""}, {EntryOutcome::noTitle, ""}},
     {{"C:\\M\\song.txt", false}, {"C:\\M\\untagged.mp3", false}}},
    {"letters code page 1252 cannot hold lose the name, not the file",
     {{"C:\\M\\kino.mp3", "kino.mp3", true}, {"C:\\M\\kino.ogg", "kino.ogg"}},
     {"C:\\M\\kino.mp3", "C:\\M\\kino.ogg"},
     {{EntryOutcome::lostCharacters, ""}, {EntryOutcome::lostCharacters, ""}},
     {{"C:\\M\\kino.mp3", true}, {"C:\\M\\kino.ogg", false}}},
    {"a folder too deep for any name",
     {{kDeep + "x.mp3", "song.mp3"}},
     {kDeep + "x.mp3"},
     {{EntryOutcome::tooLong, ""}},
     {{kDeep + "x.mp3", false}}},
    {"UTF-8 names on Linux hold every letter",
     {{"/m/kino.mp3", "kino.mp3"}, {"/m/kino.ogg", "kino.ogg", true}},
     {"/m/kino.mp3", "/m/kino.ogg"},
     {{EntryOutcome::renamed, U8(u8"/m/Кино - Группа крови.mp3")},
      {EntryOutcome::renamed, U8(u8"/m/Кино - Группа крови.ogg")}},
     {{U8(u8"/m/Кино - Группа крови.mp3"), false}, {U8(u8"/m/Кино - Группа крови.ogg"), true}},
     "%2 - %1",
     {},
     TextEncoding::utf8,
     kLinuxRules},
    {"Cyrillic letter case is ignored in UTF-8",
     {{U8(u8"/m/КИНО.mp3"), "other.mp3"}, {"/m/kino.mp3", "kino.mp3"}},
     {"/m/kino.mp3"},
     {{EntryOutcome::renamed, U8(u8"/m/Кино2.mp3")}},
     {{U8(u8"/m/Кино2.mp3"), false}, {U8(u8"/m/КИНО.mp3"), false}},
     "%2",
     {},
     TextEncoding::utf8,
     kLinuxRules},
    {"no limit on the whole path on Linux",
     {{"/" + Text(300, 'f') + "/x.mp3", "song.mp3"}},
     {"/" + Text(300, 'f') + "/x.mp3"},
     {{EntryOutcome::renamed, "/" + Text(300, 'f') + "/Band - Song.mp3"}},
     {{"/" + Text(300, 'f') + "/Band - Song.mp3", false}},
     "%2 - %1",
     {},
     TextEncoding::utf8,
     kLinuxRules},
};

RenameSettings SettingsOf(const Case& c) { return {c.format, c.encoding, c.rules}; }

// The extension comes back in lower case with its dot, or empty if it is none of the audio ones. A
// name that is nothing but an extension counts, a name without a dot does not. Byte D3 is an
// accented O in code page 1252 and must not pass for a plain O.
TEST(RenameEngine, AudioExtensionsInAnyLetterCase) {
  const struct {
    Text entry, extension;
  } cases[] = {
      {"C:\\M\\a.mp3", ".mp3"}, {"a.MP3", ".mp3"}, {"a.Ogg", ".ogg"}, {"a.oPUS", ".opus"}, {"a.FLAC", ".flac"},
      {".ogg", ".ogg"},         {"mp3", ""},        {"a.mp3x", ""},    {"a.mp", ""},       {"a.\xD3GG", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AudioExtension(c.entry), c.extension) << c.entry;
}

TEST(RenameEngine, EntriesAreDecidedAndRenamed) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files = Build(c);
    const RenameSettings settings = SettingsOf(c);
    // The loop below indexes the results by entry; a row with too few would be read past its end,
    // so the test stops here instead.
    ASSERT_EQ(c.entries.size(), c.results.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      const EntryResult result = RenameEntry(files, c.entries[i], settings);
      EXPECT_EQ(result.outcome, c.results[i].outcome) << c.entries[i];
      EXPECT_EQ(result.target, c.results[i].target) << c.entries[i];
      EXPECT_EQ(result.reason, c.results[i].reason) << c.entries[i];
    }
    // The names are compared as sorted lists, so neither the file system's order nor the row's
    // matters. Folders are listed too, with a false mark, and a lost or additional file shows up
    // as a difference.
    std::vector<std::pair<Text, bool>> after;
    for (const MemoryFileSystem::Entry& entry : files.Entries()) after.emplace_back(entry.name, entry.readOnly);
    std::ranges::sort(after);
    std::vector<std::pair<Text, bool>> expected = c.after;
    std::ranges::sort(expected);
    EXPECT_EQ(after, expected);
  }
}

// The audio's facts come only where the settings ask for them; without them
// their fields are empty, and the name is made as of any empty field.
TEST(RenameEngine, TheAudiosFactsAreReadOnlyWhenAsked) {
  MemoryFileSystem files(false, TextEncoding::utf8);
  files.AddFile("/m/a.mp3", FormatFixtureBytes("mp3_lame_v0.mp3"));
  files.AddFile("/m/b.flac", FormatFixtureBytes("flac_id3v2_before_flac.flac"));
  RenameSettings settings("", TextEncoding::utf8, kLinuxRules);
  // The part in angle brackets vanishes as a whole, blank and square brackets included, when its
  // fields are empty.
  settings.named = *ParseNamedFormat("{title}< [{codec} {quality}]>", "");
  // Planned, so that each look finds the files where they were.
  auto planned = [&](const Text& entry) {
    // A new plan for each call: one kept across calls would remember a.mp3 as renamed, and the
    // second look would not find it. The settings are captured by reference, so switching the
    // audio on below reaches the next call.
    PlannedFileSystem plan(files, TextEncoding::utf8);
    return RenameEntry(plan, entry, settings);
  };
  EntryResult result = planned("/m/a.mp3");
  // The title itself ends in ".mp3", and the extension is added after it.
  EXPECT_EQ(result.target, "/m/Quality mp3_lame_v0.mp3.mp3");
  EXPECT_FALSE(result.audio);

  settings.audio = true;
  result = planned("/m/a.mp3");
  EXPECT_EQ(result.target, "/m/Quality mp3_lame_v0.mp3 [MP3 V0].mp3");
  ASSERT_TRUE(result.audio);
  // The result carries the bitrate as well, though the name shows V0 and not a rate.
  EXPECT_EQ(result.audio->bitrate, 217912u);
  const FormatFixture flac = FormatFixtureNamed("flac_id3v2_before_flac.flac");
  result = planned("/m/b.flac");
  // For FLAC the quality is the sample size and rate: 16 bits at 44.1 kHz.
  EXPECT_EQ(result.target, "/m/" + FirstValue(flac.expected[TagField::title]) + " [FLAC 16-44.1].flac");
}

// The audio's facts cost only when asked: without them an entry's read is
// the tag reader's alone, read for read and byte for byte.
TEST(RenameEngine, WithoutTheAudioAnEntrysReadIsTheTagReadersAlone) {
  for (const std::string name : {"mp3_lame_v0.mp3", "vorbis_oggenc_tags.oga", "m4a_atomicparsley_moov_last.m4a",
                                 "flac_id3v2_before_flac.flac", "wma_ffmpeg_wmav2.wma", "wav_ffmpeg_list_info.wav",
                                 "aiff_ffmpeg_name_auth.aiff", "wavpack_wavpack_tags.wv"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> bytes = FormatFixtureBytes(name);
    // The substring keeps the dot, giving for example "/m/a.oga". The entry need not exist
    // anywhere: the bytes come from the source, and the path supplies the extension that selects
    // the reader.
    const Text entry = "/m/a" + name.substr(name.rfind('.'));
    // The baseline for the counts. Each read below gets a source of its own, so that no count
    // includes an earlier read.
    ProbedSource tagsAlone(bytes);
    (void)ReadTags(tagsAlone, KindOfExtension(AudioExtension(entry)), {TextEncoding::utf8, FindFirstBytes, kAllFields});
    RenameSettings settings("", TextEncoding::utf8, kLinuxRules);
    settings.named = *ParseNamedFormat("{albumartist|artist} - {title}", "");
    // Must ask for the same fields as the baseline. The format alone uses just a title and
    // artists, and a read for fewer fields could not be compared with one for all of them.
    settings.needs = kAllFields;
    ProbedSource withoutAudio(bytes);
    EXPECT_FALSE(ReadEntryTags(withoutAudio, entry, settings).audio);
    EXPECT_EQ(withoutAudio.reads, tagsAlone.reads);
    EXPECT_EQ(withoutAudio.askedBytes, tagsAlone.askedBytes);
    settings.audio = true;
    ProbedSource withAudio(bytes);
    const TagRead read = ReadEntryTags(withAudio, entry, settings);
    ASSERT_TRUE(read.audio);
    EXPECT_FALSE(read.audio->codec.empty());
    // Shows that the counters do notice the audio's reads, without which the equalities above
    // would prove little.
    EXPECT_GT(withAudio.reads, tagsAlone.reads);
  }
}

// Planned first on a PlannedFileSystem, then done: the same outcomes and
// targets, and the plan leaves the real file system as it was.
TEST(RenameEngine, DecidingGivesWhatDoingDoes) {
  // All entries of a row go through one plan, which has to remember its own renames: in the first
  // row b.mp3 must be planned as Band2.mp3 although Band.mp3 does not exist yet in the real file
  // system.
  for (const Case& c : kCases) {
    if (!c.refused.empty()) continue;  // a plan cannot know what the system refuses
    SCOPED_TRACE(c.what);
    MemoryFileSystem files = Build(c);
    const RenameSettings settings = SettingsOf(c);
    std::vector<EntryResult> planned;
    {
      PlannedFileSystem plan(files, c.encoding);
      for (const Text& entry : c.entries) planned.push_back(RenameEntry(plan, entry, settings));
    }
    // Has to come before the loop below, whose renames are real and would be counted.
    EXPECT_EQ(files.renames, 0);
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      const EntryResult done = RenameEntry(files, c.entries[i], settings);
      EXPECT_EQ(planned[i].outcome, done.outcome) << c.entries[i];
      EXPECT_EQ(planned[i].target, done.target) << c.entries[i];
    }
  }
}

}  // namespace
