// The named formats: what they accept and refuse with which message, and
// the names they give from sets of values.
#include "rename/named_format.h"

#include <gtest/gtest.h>

#include "rename/named_values.h"
#include "rename/target_names.h"

namespace {

// Positions count from 1 and in characters, not bytes: the two accented letters before {titel}
// take two bytes each, yet its brace is at 6, not 8. An unknown field is reported at its brace, an
// unknown filter at its colon, and a forbidden character at itself, even inside a quoted text. A
// suggestion appears only where a known name is near or the word is another name for a field, so
// {xyzzy} gets none.
TEST(NamedFormat, BadFormatsAreRefusedWithThePositionAndASuggestion) {
  const struct {
    const char* format;
    // The characters that may split the format into folders. With none, "/" is refused like other
    // characters a name cannot hold; with "/", it is the empty folder names that are refused. A
    // ":" is refused either way.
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
      // The names of other tools, the filters and the quoted texts.
      {"{tracknumber} {title}", "", "unknown field {tracknumber} at 1; did you mean {track}?"},
      {"{totaldiscs} {title}", "", "unknown field {totaldiscs} at 1; did you mean {disctotal}?"},
      {"{original_year} {title}", "", "unknown field {original_year} at 1; did you mean {originalyear}?"},
      {"{comp} {title}", "", "unknown field {comp} at 1; did you mean {compilation}?"},
      {"{albumtype} {title}", "", "unknown field {albumtype} at 1; did you mean {releasetype}?"},
      {"{artist:uper} {title}", "", "unknown filter :uper at 8; did you mean :upper?"},
      {"{title:pad=x}", "", "unknown filter :pad=x at 7; did you mean :pad=N?"},
      {"{title:pad}", "", "unknown filter :pad at 7; did you mean :pad=N?"},
      {"{title:left=0}", "", "unknown filter :left=0 at 7; did you mean :left=N?"},
      {"{title:upper:}", "", "unknown filter : at 13"},
      {"{title:multi}", "", "the filter :multi at 7: multi works on {disc}, {disctotal} and {artist}"},
      {"{artist:unique} {title}", "", "the filter :unique at 8: unique works on {album}"},
      {"{title|\"Untitled}", "", "unclosed \" at 8"},
      {"{title|'a'|artist}", "", "'|' at 11 in the field at 1: a quoted text is the last choice, filters follow a \":\""},
      {"{\"x\"} {title}", "", "the field at 1 names no field before its quoted text"},
      {"{title|\"a/b\"}", "", "the format holds '/' at 10, which a file name cannot hold; --into DIR lets a format make folders"},
      {"{title|'a:b'}", "/", "the format holds ':' at 10, which a file name cannot hold"},
      {"{title:upper", "", "unclosed { at 1"},
  };
  // The whole message is compared, so a change of wording must be made in the table too.
  // Expectations instead of assertions let the remaining rows run after a failure.
  for (const auto& c : cases) {
    const Result<NamedFormat> check = ParseNamedFormat(c.format, c.separators);
    EXPECT_FALSE(check) << c.format;
    EXPECT_EQ(check.reason(), c.error) << c.format;
  }
  // A doubled percent sign is text and not a field, so the check passes over "100%%" and stops
  // only at a number outside 1 to 4.
  EXPECT_TRUE(CheckNumberedFields("%2 - %1 (100%%)"));
  EXPECT_EQ(CheckNumberedFields("%2 - %1 %7").reason(), "%7 at 9 is no field: %1 title, %2 artist, %3 album, %4 track (%% gives a percent sign)");
  EXPECT_TRUE(IsNamedFormat("<{track} >{title}"));
  EXPECT_FALSE(IsNamedFormat("%2 - %1"));
}

// Builds a set from the listed fields alone; the others keep their default, which the formats
// below treat as empty. A field listed twice would keep its later value.
NamedValues Values(std::initializer_list<std::pair<NamedField, Text>> values) {
  NamedValues named;
  for (const auto& [field, value] : values) named[static_cast<std::size_t>(field)] = value;
  return named;
}

// The last name of a result is the file's, without extension, and those before it are its folders
// from the outermost in. A chain such as {albumartist|artist} gives its first value that is not
// empty. A part in <> vanishes with its text, and with a "/" it holds, when its field gives
// nothing, which is how "<{album}/>" drops a whole folder.
TEST(NamedFormat, FallbacksOptionalPartsFoldersAndEscapes) {
  using F = NamedField;
  // Has both an album artist and an artist, so that a chain which took the wrong one would show in
  // the name.
  const NamedValues full = Values({{F::title, "Song"}, {F::artist, "Band"}, {F::album, "Album"}, {F::track, "03"},
                                   {F::albumArtist, "Various"}, {F::year, "2004"}});
  // With only a title set, the other fields come out empty, which sets off the fallbacks, the
  // dropped parts and the folders left out.
  const NamedValues bare = Values({{F::title, "Song"}});
  const struct {
    const char* format;
    // Some rows bind this reference to a temporary. Initializing the aggregate with braces extends
    // the temporary's life to that of the table; a constructor taking the reference, or a row
    // copied out of the table, would not keep it alive.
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
      // Quoted texts last; a "/" in one makes a folder.
      {"{album|\"Unknown Album\"}/{title}", bare, {"Unknown Album", "Song"}},
      {"{albumartist|artist|'Unknown Artist'}/{title}", bare, {"Unknown Artist", "Song"}},
      {"{album|'Non-Album/Loose'}/{title}", bare, {"Non-Album", "Loose", "Song"}},
      {"{album|'x}{y'}/{title}", full, {"Album", "Song"}},
      {"{album|'x}{y'}/{title}", bare, {"x}{y", "Song"}},
      {"<{album|'No Album'} - >{title}", bare, {"No Album - Song"}},
      {"{album|''}/{title}", bare, {"Song"}},
      {"{title|'Untitled'}", Values({}), {"Untitled"}},
      // Blanks: one of a run, none at the ends.
      {"{artist} {album} {title}", Values({{F::artist, "A"}, {F::title, "T"}}), {"A T"}},
      {"{title}", Values({{F::title, "Time: 10:30"}}), {"Time 10 30"}},
      {"{title} \xC2\xA0x", Values({{F::title, "a \xC2\xA0 b"}}), {"a b x"}},
      {"{artist}  -  {title}", Values({{F::title, "T"}}), {"- T"}},
      // Filters on the value chosen, before it is made fit for a name.
      {"{albumartist|artist:the:initial}/{title}", Values({{F::artist, "The Beatles"}, {F::title, "T"}}), {"B", "T"}},
      {"{artist:upper} - {title:lower}", Values({{F::artist, "Die Stra\xC3\x9F" "e"}, {F::title, "LOUD"}}),
       {"DIE STRA\xC3\x9F" "E - loud"}},
      {"<{album:left=3}/>{title}", Values({{F::album, "Abc Def"}, {F::title, "T"}}), {"Abc", "T"}},
      {"<{album:left=4}/>{title}", Values({{F::album, "Abc Def"}, {F::title, "T"}}), {"Abc", "T"}},
      {"<{track:pad=3} >{title}", full, {"003 Song"}},
      {"<{artist:first} - >{title}", Values({{F::artist, Text("A") + '\0' + "B"}, {F::title, "T"}}), {"A - T"}},
      {"<{artist} - >{title}", Values({{F::artist, Text("A") + '\0' + "B"}, {F::title, "T"}}), {"A, B - T"}},
      {"<{artist:ascii} - >{title}", Values({{F::artist, "\xE6\x9D\xB1\xE4\xBA\xAC"}, {F::title, "T"}}), {"T"}},
      {"<{disc:multi}->{track} {title}", full, {"03 Song"}},
      {"{album:unique}/{title}", [] {
         // The bracket is a member of its own and not a field, so Values cannot set it; the lambda
         // builds the set in place and adds it.
         NamedValues v = Values({{F::album, "Album"}, {F::title, "T"}});
         v.albumBracket = " [2001]";
         return v;
       }(), {"Album [2001]", "T"}},
      {"{title|'Untitled':upper}", Values({}), {"UNTITLED"}},
  };
  for (const auto& c : cases) {
    const Result<NamedFormat> check = ParseNamedFormat(c.format, "/");
    // Guards the dereference below and prints the reason when a format is refused.
    ASSERT_TRUE(check) << c.format << ": " << check.reason();
    // Trimming works on each name by itself: " .{album}./{title}" first becomes " .Album." and
    // "Song", then loses the blank and the dots around "Album". Blanks are folded over the
    // finished name, so a run that arises around an empty field shrinks as well: "A", nothing and
    // "T" give "A T".
    EXPECT_EQ(ExpandNamedFormat(*check, c.values, {DefaultNameReplacements()}).names, c.names) << c.format;
  }
}

// The flag follows the chain that starts with {title}, not the finished name: a fallback or a
// quoted text counts as a title, and an empty album beside it does not matter. It is decided after
// the filters, so "..." counts through its initial "#", while a title that :ascii empties does
// not.
TEST(NamedFormat, ATitleIsWhereItsChainGivesAValue) {
  const NameMaking making{DefaultNameReplacements()};
  const struct {
    const char* format;
    const char* title;
    bool titled;
  } cases[] = {
      {"{title}", "", false},
      {"{title}", "Song", true},
      {"{title|filename}", "", true},
      {"{title|'Untitled'}", "", true},
      {"{title:initial}", "...", true},   // "#"
      {"{title:ascii}", "\xE6\x9D\xB1", false},  // a filter left it empty
      {"<{album} >{title}", "Song", true},
  };
  for (const auto& c : cases) {
    const Result<NamedFormat> check = ParseNamedFormat(c.format, "/");
    ASSERT_TRUE(check) << c.format << ": " << check.reason();
    NamedValues values;
    values[NamedField::title] = c.title;
    // Set in each row, so that the plain {title} row shows that a file name alone does not count
    // unless the chain asks for it.
    values[NamedField::filename] = "01 track";
    EXPECT_EQ(ExpandNamedFormat(*check, values, making).titled, c.titled) << c.format << " " << c.title;
  }
}

// First the conversions of single values, then a whole set made from tags and a path. The
// conversions change the form only; making a value fit for a file name is left to NameReadyValue,
// tested at the end.
TEST(NamedValues, EachFieldAsTheFormatTakesIt) {
  const struct {
    // A plain function pointer lets one loop run the four conversions; a function added here needs
    // exactly this signature.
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
  // A track loses its total and is brought to two digits, so "3/12" gives "03" and "003" gives
  // "03", while a disc stays unpadded. What is no number stays as it is. A year needs four digits
  // in a row, so "99" gives nothing. For a genre, text behind the bracket wins over the number,
  // and a number without a genre is kept as written.
  for (const auto& c : cases) EXPECT_EQ(c.of(c.value), c.taken) << c.value;

  TagValues tags;
  // Holds two values, leading dots and characters a name cannot hold, to show below what the set
  // keeps and what the cleanup changes.
  tags[TagField::title] = Text("..A/B: C?") + '\0' + "Second";
  tags[TagField::track] = "3/12";
  tags[TagField::date] = "2004-05-06";
  tags[TagField::originalDate] = "1999-01-02";
  tags[TagField::genre] = Text("(17)") + '\0' + "Jazz";
  // No disc tag is set, so that the disc can come only from the folder "CD 2".
  const NamedValues named = NamedFieldValues(tags, "/m/Alben/CD 2/01 Song.Live.MP3", '/', nullptr);
  // The title is passed on raw, with its zero byte and its slash. Filters need the values still
  // apart, and the replacements come after them.
  EXPECT_EQ(named[NamedField::title], tags[TagField::title]);
  EXPECT_EQ(named[NamedField::track], "03");
  EXPECT_EQ(named[NamedField::year], "2004");
  EXPECT_EQ(named[NamedField::date], "2004-05-06");
  // Taken from the original date, while the plain year above comes from the date; the two must not
  // be mixed up.
  EXPECT_EQ(named[NamedField::originalYear], "1999");
  // Each of the values is converted by itself and the zero byte between them is kept.
  EXPECT_EQ(named[NamedField::genre], Text("Rock") + '\0' + "Jazz");
  EXPECT_EQ(named[NamedField::ext], "MP3");
  // Only the last dot starts the extension, so ".Live" stays in the name; the extension above
  // keeps its letter case and has no dot.
  EXPECT_EQ(named[NamedField::filename], "01 Song.Live");
  EXPECT_EQ(named[NamedField::folder], "CD 2");
  EXPECT_EQ(named[NamedField::disc], "2");  // of its disc folder
  EXPECT_EQ(named[NamedField::discTotal], "");  // an album fact
  const NameReplacements table = DefaultNameReplacements();
  // The leading dots go, "/" becomes "," and ":" a blank, the "?" leaves no trace, and the two
  // values are joined with ", ". The double blank after "B" stays here; runs are folded only when
  // a format is expanded to a whole name.
  EXPECT_EQ(NameReadyValue(tags[TagField::title], table), "A,B  C, Second");
  // The control character goes together with the blanks around it, so none is left at the end.
  EXPECT_EQ(NameReadyValue("  Band\x03  ", table), "Band");
  // A title of dots leaves no title.
  EXPECT_EQ(NameReadyValue(".", table), "");
  // A row of the configuration wins.
  EXPECT_EQ(NameReadyValue("AC/DC", {{U'/', " - "}}), "AC - DC");
}

TEST(NamedValues, TheAudiosFieldsAsNamesShowThem) {
  // Returns a copy and not a reference, so it may be called on a temporary set, as is done below
  // with the default facts.
  const auto at = [](const NamedValues& named, NamedField field) { return named[static_cast<std::size_t>(field)]; };
  TagValues tags;
  tags[TagField::title] = "Song";
  // In order: codec, sample rate, channels, bit depth, milliseconds, bit rate and quality. The bit
  // depth of 0 stands for none and gives an empty field, not "0".
  const AudioFacts mp3{"MP3", 44100, 2, 0, 187'400, 245'300, "V0"};
  NamedValues named = NamedFieldValues(tags, "/m/a.mp3", '/', nullptr, mp3);
  EXPECT_EQ(at(named, NamedField::codec), "MP3");
  // ":" as the name rules replace it.
  EXPECT_EQ(at(named, NamedField::length), "3:07");
  // The field itself holds "3:07"; only the cleanup for a name turns the colon into what the table
  // says, a blank by default and "." with the row given further down.
  EXPECT_EQ(NameReadyValue(at(named, NamedField::length), DefaultNameReplacements()), "3 07");
  EXPECT_EQ(at(named, NamedField::bitrate), "245");
  EXPECT_EQ(at(named, NamedField::sampleRate), "44.1");
  EXPECT_EQ(at(named, NamedField::channels), "2");
  EXPECT_EQ(at(named, NamedField::bitDepth), "");
  EXPECT_EQ(at(named, NamedField::quality), "V0");
  EXPECT_EQ(NameReadyValue(at(named, NamedField::length), {{U':', "."}}), "3.07");
  // Not read, or not given: empty, so that a part with them is dropped.
  named = NamedFieldValues(tags, "/m/a.mp3", '/', nullptr);
  // Relies on the audio fields standing together at the end of the enumeration. Another kind of
  // field added behind kFirstAudioField would be expected to be empty here too.
  for (std::size_t i = static_cast<std::size_t>(kFirstAudioField); i < kNamedFieldCount; ++i) EXPECT_EQ(named[i], "");
  EXPECT_EQ(at(NamedFieldValues(tags, "/m/a.mp3", '/', nullptr, AudioFacts{}), NamedField::length), "");

  // The time is rounded to whole seconds before it is split, so 59'500 ms becomes 60 s and "1:00",
  // never "0:60"; likewise 3'599'500 ms moves on to the hour. Hours appear only when there are
  // some, and then the minutes have two digits. A length of 0 that was set gives "0:00", unlike
  // the default facts above.
  const std::pair<std::uint64_t, const char*> lengths[] = {
      {0, "0:00"},         {499, "0:00"},         {500, "0:01"},         {59'500, "1:00"},
      {3'599'499, "59:59"}, {3'599'500, "1:00:00"}, {3'723'000, "1:02:03"}, {360'000'000, "100:00:00"}};
  for (const auto& [ms, want] : lengths) {
    AudioFacts audio;
    audio.milliseconds = ms;
    EXPECT_EQ(AudioFieldText(NamedField::length, audio), want) << ms;
  }
  // The bit rate is rounded to the nearest thousand, 2'345'600 giving "2346", and the sample rate
  // drops a decimal part of zero, so 96000 gives "96" where 44100 gave "44.1".
  const AudioFacts flac{"FLAC", 96000, 6, 24, 1000, 2'345'600, "24-96"};
  EXPECT_EQ(AudioFieldText(NamedField::bitrate, flac), "2346");
  EXPECT_EQ(AudioFieldText(NamedField::sampleRate, flac), "96");
  EXPECT_EQ(AudioFieldText(NamedField::channels, flac), "6");
  EXPECT_EQ(AudioFieldText(NamedField::bitDepth, flac), "24");
}

// One audio field anywhere is enough, also inside an optional part or as a later choice of a
// chain: {title|codec} counts although a file with a title would never use the codec.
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
  // One empty field drops the whole part, its brackets and dash included, even though the sample
  // rate has a value.
  EXPECT_EQ(ExpandNamedFormat(*check, values, {DefaultNameReplacements()}).names, std::vector<Text>{"Song"});
  // The same parsed format is expanded again: the part depends on the values given to each
  // expansion, not on the parsing.
  values[static_cast<std::size_t>(NamedField::bitDepth)] = "24";
  EXPECT_EQ(ExpandNamedFormat(*check, values, {DefaultNameReplacements()}).names, std::vector<Text>{"Song [24-44.1]"});
}

TEST(NamedCandidates, NumberedInBracketsAndCutToTheSystemsLimits) {
  // A path limit of 0 means none; the 255 bounds the name of one entry, counted in bytes here and
  // in UTF-16 units in the next rules.
  const NameRules linux{'/', 0, 255, LengthUnit::bytes};
  const NameRules windows{'\\', 0, 255, LengthUnit::utf16Units};
  const TargetName song{"/m/", "Song", ".mp3"};
  EXPECT_EQ(NamedCandidatePath(song, 1, linux, TextEncoding::utf8), "/m/Song.mp3");
  EXPECT_EQ(NamedCandidatePath(song, 2, linux, TextEncoding::utf8), "/m/Song (2).mp3");
  EXPECT_EQ(NamedCandidatePath({"/m/", "CON", ".mp3"}, 1, linux, TextEncoding::utf8), "/m/CON_.mp3");
  // 300 bytes of title: cut at a character's end, within 255 bytes with the number.
  Text long300;
  while (long300.size() < 300) long300 += "\xC5\xBD" "a.";  // "Ža."
  // The number and extension " (12).mp3" take 9 of the 255 bytes and leave 246 for the body. The
  // repeated piece has 4 bytes, so 61 pieces make 244 and the two bytes of the next letter fill
  // the room exactly.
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
  // The body has 251 bytes and just fits with its extension. Candidate 4 must cut it to 247 to
  // make room for its own " (4)" and so arrives at the same name; candidate 1 therefore gives up
  // that ending. The short "Song (4)" below keeps it, as nothing has to be cut there.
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
  // The entry's own path ends the search when a candidate meets it, although the callback reports
  // that path as taken.
  EXPECT_EQ(own.outcome, EntryOutcome::alreadyNamed);
  EXPECT_EQ(own.path, "/m/Song (2).mp3");
  const FreeName same = FindFreeNamedName(song, "/m/Song.mp3", 99, taken, linux, TextEncoding::utf8);
  EXPECT_EQ(same.outcome, EntryOutcome::alreadyNamed);
  // The first candidate differs from the entry's path in letter case alone. It is accepted
  // although the callback calls it taken, and the outcome is a rename marked caseOnly, not
  // alreadyNamed as in the numbered formats' FindFreeName.
  const FreeName cased = FindFreeNamedName(song, "/m/SONG.mp3", 99, taken, linux, TextEncoding::utf8);
  EXPECT_EQ(cased.outcome, EntryOutcome::renamed);
  EXPECT_TRUE(cased.caseOnly);
  EXPECT_EQ(cased.path, "/m/Song.mp3");
}

}  // namespace
