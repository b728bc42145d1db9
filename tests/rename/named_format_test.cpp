// The named formats: what they accept and refuse with which message, and
// the names they give from sets of values.
#include "rename/named_format.h"

#include <gtest/gtest.h>

#include "rename/named_values.h"
#include "rename/target_names.h"

namespace {

TEST(NamedFormat, BadFormatsAreRefusedWithThePositionAndASuggestion) {
  const struct {
    const char* format;
    const char* separators;
    const char* error;
  } cases[] = {
      {"{titel}", "", "unknown field {titel} at 1; did you mean {title}?"},
      {"{artist} - {ttle}", "", "unknown field {ttle} at 12; did you mean {title}?"},
      {"{title} {xyzzy}", "", "unknown field {xyzzy} at 9"},
      {"{title} %5", "", "%5 at 9 is no field (%% gives a percent sign)"},
      {"%1 {title}", "", "%1 at 1: a named format names its fields ({title}, {artist} ...)"},
      {"{title", "", "unclosed { at 1"},
      {"<{track} - {title}", "", "unclosed < at 1"},
      {"{title}>", "", "> without < at 8"},
      {"{title} }", "", "a lone } at 9 (}} gives })"},
      {"<{track} <{disc}>> {title}", "", "a part inside the part at 1"},
      {"<> {title}", "", "the part at 1 holds no field"},
      {"< - >{title}", "", "the part at 1 holds no field"},
      {"{} {title}", "", "an empty field at 1"},
      {"{title|}", "", "an empty field at 1"},
      {"{artist}", "", "the format has no {title}"},
      {"{artist}/{title}", "", "the format holds '/' at 9, which a file name cannot hold; --into DIR lets a format make folders"},
      {"{title}: {artist}", "", "the format holds ':' at 8, which a file name cannot hold"},
      {"{artist}//{title}", "/", "an empty folder name at 10"},
      {"/{title}", "/", "an empty folder name at 1"},
      {"{title}/", "/", "the format ends with a folder: the name after it is missing"},
      {"\xC5\xBDlu\xC5\xA5 {titel}", "", "unknown field {titel} at 6; did you mean {title}?"},
  };
  for (const auto& c : cases) {
    const Result<NamedFormat> check = ParseNamedFormat(c.format, c.separators);
    EXPECT_FALSE(check) << c.format;
    EXPECT_EQ(check.reason(), c.error) << c.format;
  }
  EXPECT_EQ(NumberedFormatProblem("%2 - %1 (100%%)"), "");
  EXPECT_EQ(NumberedFormatProblem("%2 - %1 %7"), "%7 at 9 is no field: %1 title, %2 artist, %3 album, %4 track (%% gives a percent sign)");
  EXPECT_TRUE(IsNamedFormat("<{track} >{title}"));
  EXPECT_FALSE(IsNamedFormat("%2 - %1"));
}

NamedValues Values(std::initializer_list<std::pair<NamedField, const char*>> values) {
  NamedValues named;
  for (const auto& [field, value] : values) named[static_cast<std::size_t>(field)] = value;
  return named;
}

TEST(NamedFormat, FallbacksOptionalPartsFoldersAndEscapes) {
  using F = NamedField;
  const NamedValues full = Values({{F::title, "Song"}, {F::artist, "Band"}, {F::album, "Album"}, {F::track, "03"},
                                   {F::albumArtist, "Various"}, {F::year, "2004"}});
  const NamedValues bare = Values({{F::title, "Song"}});
  const struct {
    const char* format;
    const NamedValues& values;
    std::vector<Text> names;
  } cases[] = {
      {"<{artist} - >{title}", full, {"Band - Song"}},
      {"<{artist} - >{title}", bare, {"Song"}},
      {"<{track} - >{title}", full, {"03 - Song"}},
      {"{artist} - {title}", bare, {"- Song"}},  // a field outside a part gives nothing; the name is trimmed
      {"{albumartist|artist} - {title}", full, {"Various - Song"}},
      {"{albumartist|artist|title} - {title}", bare, {"Song - Song"}},
      {"<{albumartist|artist}/><{album}/><{track} - >{title}", full, {"Various", "Album", "03 - Song"}},
      {"<{albumartist|artist}/><{album}/><{track} - >{title}", bare, {"Song"}},
      {"{album}/{title}", bare, {"Song"}},  // a folder whose name came out empty is left out
      {"<({year}) >{title} 100%% {{live}}", full, {"(2004) Song 100% {live}"}},
      {"..{title}. ", full, {"Song"}},
      {" .{album}./{title}", full, {"Album", "Song"}},
  };
  for (const auto& c : cases) {
    const Result<NamedFormat> check = ParseNamedFormat(c.format, "/");
    ASSERT_TRUE(check) << c.format << ": " << check.reason();
    EXPECT_EQ(ExpandNamedFormat(*check, c.values), c.names) << c.format;
  }
}

TEST(NamedValues, EachFieldAsTheFormatTakesIt) {
  const struct {
    Text (*of)(const Text&);
    const char* value;
    const char* taken;
  } cases[] = {
      {TrackOfValue, "3/12", "03"},   {TrackOfValue, "7", "07"},       {TrackOfValue, "123", "123"},
      {TrackOfValue, "003", "03"},    {TrackOfValue, "0", "00"},       {TrackOfValue, "A1", "A1"},
      {DiscOfValue, "1/2", "1"},      {DiscOfValue, "02", "2"},        {YearOfValue, "2004-05-06", "2004"},
      {YearOfValue, "15.03.1999", "1999"}, {YearOfValue, "99", ""},    {YearOfValue, "Mai 1968", "1968"},
      {GenreOfValue, "(17)", "Rock"}, {GenreOfValue, "17", "Rock"},    {GenreOfValue, "(17)Indie", "Indie"},
      {GenreOfValue, "(RX)", "Remix"}, {GenreOfValue, "Jazz", "Jazz"}, {GenreOfValue, "(999)", "(999)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.of(c.value), c.taken) << c.value;

  TagValues tags;
  tags[TagField::title] = Text("..A/B: C?") + '\0' + "Second";
  tags[TagField::artist] = "  Band\x03  ";
  tags[TagField::track] = "3/12";
  tags[TagField::date] = "2004-05-06";
  tags[TagField::genre] = Text("(17)") + '\0' + "Jazz";
  const NamedValues named = NamedFieldValues(tags, DefaultNameReplacements());
  EXPECT_EQ(named[static_cast<std::size_t>(NamedField::title)], "A,B  C, Second");
  EXPECT_EQ(named[static_cast<std::size_t>(NamedField::artist)], "Band");
  EXPECT_EQ(named[static_cast<std::size_t>(NamedField::track)], "03");
  EXPECT_EQ(named[static_cast<std::size_t>(NamedField::year)], "2004");
  EXPECT_EQ(named[static_cast<std::size_t>(NamedField::genre)], "Rock, Jazz");
  // A title of dots leaves no title.
  tags[TagField::title] = ".";
  EXPECT_EQ(NamedFieldValues(tags, DefaultNameReplacements())[0], "");
  // A row of the configuration wins.
  tags[TagField::title] = "AC/DC";
  EXPECT_EQ(NamedFieldValues(tags, {{U'/', " - "}})[0], "AC - DC");
}

TEST(NamedValues, TheAudiosFieldsAsNamesShowThem) {
  const auto at = [](const NamedValues& named, NamedField field) { return named[static_cast<std::size_t>(field)]; };
  TagValues tags;
  tags[TagField::title] = "Song";
  const AudioFacts mp3{"MP3", 44100, 2, 0, 187'400, 245'300, "V0"};
  NamedValues named = NamedFieldValues(tags, DefaultNameReplacements(), mp3);
  EXPECT_EQ(at(named, NamedField::codec), "MP3");
  // ":" as the name rules replace it.
  EXPECT_EQ(at(named, NamedField::length), "3 07");
  EXPECT_EQ(at(named, NamedField::bitrate), "245");
  EXPECT_EQ(at(named, NamedField::sampleRate), "44.1");
  EXPECT_EQ(at(named, NamedField::channels), "2");
  EXPECT_EQ(at(named, NamedField::bitDepth), "");
  EXPECT_EQ(at(named, NamedField::quality), "V0");
  EXPECT_EQ(at(NamedFieldValues(tags, {{U':', "."}}, mp3), NamedField::length), "3.07");
  // Not read, or not given: empty, so that a part with them is dropped.
  named = NamedFieldValues(tags, DefaultNameReplacements());
  for (std::size_t i = static_cast<std::size_t>(kFirstAudioField); i < kNamedFieldCount; ++i) EXPECT_EQ(named[i], "");
  EXPECT_EQ(at(NamedFieldValues(tags, DefaultNameReplacements(), AudioFacts{}), NamedField::length), "");

  const std::pair<std::uint64_t, const char*> lengths[] = {
      {0, "0:00"},         {499, "0:00"},         {500, "0:01"},         {59'500, "1:00"},
      {3'599'499, "59:59"}, {3'599'500, "1:00:00"}, {3'723'000, "1:02:03"}, {360'000'000, "100:00:00"}};
  for (const auto& [ms, want] : lengths) {
    AudioFacts audio;
    audio.milliseconds = ms;
    EXPECT_EQ(AudioFieldText(NamedField::length, audio), want) << ms;
  }
  const AudioFacts flac{"FLAC", 96000, 6, 24, 1000, 2'345'600, "24-96"};
  EXPECT_EQ(AudioFieldText(NamedField::bitrate, flac), "2346");
  EXPECT_EQ(AudioFieldText(NamedField::sampleRate, flac), "96");
  EXPECT_EQ(AudioFieldText(NamedField::channels, flac), "6");
  EXPECT_EQ(AudioFieldText(NamedField::bitDepth, flac), "24");
}

TEST(NamedFormat, TheAudiosFieldsByNameAndWhetherAFormatNamesThem) {
  const struct {
    const char* format;
    bool namesAudio;
  } cases[] = {
      {"{title}", false},
      {"{artist} - {title}", false},
      {"{title} [{codec} {quality}]", true},
      {"<{bitdepth}-{samplerate} >{title}", true},
      {"{title} {length} {bitrate} {channels}", true},
      {"{title|codec}", true},
  };
  for (const auto& c : cases) {
    const Result<NamedFormat> check = ParseNamedFormat(c.format, "");
    ASSERT_TRUE(check) << c.format << ": " << check.reason();
    EXPECT_EQ(check->NamesAudio(), c.namesAudio) << c.format;
  }
  EXPECT_EQ(ParseNamedFormat("{title} {samplrate}", "").reason(),
            "unknown field {samplrate} at 9; did you mean {samplerate}?");
  // A lossy file has no bit depth: the part with it is dropped.
  NamedValues values;
  values[static_cast<std::size_t>(NamedField::title)] = "Song";
  values[static_cast<std::size_t>(NamedField::sampleRate)] = "44.1";
  const Result<NamedFormat> check = ParseNamedFormat("{title}< [{bitdepth}-{samplerate}]>", "");
  ASSERT_TRUE(check);
  EXPECT_EQ(ExpandNamedFormat(*check, values), std::vector<Text>{"Song"});
  values[static_cast<std::size_t>(NamedField::bitDepth)] = "24";
  EXPECT_EQ(ExpandNamedFormat(*check, values), std::vector<Text>{"Song [24-44.1]"});
}

TEST(NamedCandidates, NumberedInBracketsAndCutToTheSystemsLimits) {
  const NameRules linux{'/', 0, 255, LengthUnit::bytes};
  const NameRules windows{'\\', 0, 255, LengthUnit::utf16Units};
  const TargetName song{"/m/", "Song", ".mp3"};
  EXPECT_EQ(NamedCandidatePath(song, 1, linux, TextEncoding::utf8), "/m/Song.mp3");
  EXPECT_EQ(NamedCandidatePath(song, 2, linux, TextEncoding::utf8), "/m/Song (2).mp3");
  EXPECT_EQ(NamedCandidatePath({"/m/", "CON", ".mp3"}, 1, linux, TextEncoding::utf8), "/m/CON_.mp3");
  // 300 bytes of title: cut at a character's end, within 255 bytes with the number.
  Text long300;
  while (long300.size() < 300) long300 += "\xC5\xBD" "a.";  // "Ža."
  const Text cut = *NamedCandidatePath({"/m/", long300, ".mp3"}, 12, linux, TextEncoding::utf8);
  const Text name = cut.substr(3);
  EXPECT_LE(name.size(), 255u);
  ASSERT_TRUE(name.ends_with(" (12).mp3")) << name;
  EXPECT_NE(name[name.size() - 10], '.') << name;  // no dot left before the number
  EXPECT_EQ(name.substr(name.size() - 11, 2), "\xC5\xBD") << name;  // a whole character
  EXPECT_EQ(NamedCandidatePath({"/m/", Text(300, 'x'), ".mp3"}, 1, windows, TextEncoding::utf8)->size(), 3u + 255u);
  // A title that fills the room and reads as a number where it ends is not
  // the fourth candidate too.
  const TargetName full{"/m/", Text(247, 'z') + " (4)", ".mp3"};
  const std::optional<Text> first = NamedCandidatePath(full, 1, linux, TextEncoding::utf8);
  EXPECT_EQ(NamedCandidatePath(full, 4, linux, TextEncoding::utf8), "/m/" + Text(247, 'z') + " (4).mp3");
  EXPECT_EQ(first, "/m/" + Text(247, 'z') + ".mp3");
  EXPECT_EQ(NamedCandidatePath({"/m/", "Song (4)", ".mp3"}, 1, linux, TextEncoding::utf8), "/m/Song (4).mp3");
  EXPECT_EQ(FittedFolderName(Text(300, 'y') + " ", linux, TextEncoding::utf8), Text(255, 'y'));
  EXPECT_EQ(FittedFolderName("aux", linux, TextEncoding::utf8), "aux_");

  auto taken = [](const Text& path) { return path == "/m/Song.mp3" || path == "/m/Song (2).mp3"; };
  EXPECT_EQ(FindFreeNamedName(song, "/m/a.mp3", 99, taken, linux, TextEncoding::utf8).path, "/m/Song (3).mp3");
  // A file numbered by an earlier run keeps its number.
  const FreeName own = FindFreeNamedName(song, "/m/Song (2).mp3", 99, taken, linux, TextEncoding::utf8);
  EXPECT_EQ(own.outcome, EntryOutcome::alreadyNamed);
  EXPECT_EQ(own.path, "/m/Song (2).mp3");
  const FreeName same = FindFreeNamedName(song, "/m/Song.mp3", 99, taken, linux, TextEncoding::utf8);
  EXPECT_EQ(same.outcome, EntryOutcome::alreadyNamed);
  const FreeName cased = FindFreeNamedName(song, "/m/SONG.mp3", 99, taken, linux, TextEncoding::utf8);
  EXPECT_EQ(cased.outcome, EntryOutcome::renamed);
  EXPECT_TRUE(cased.caseOnly);
  EXPECT_EQ(cased.path, "/m/Song.mp3");
}

}  // namespace
