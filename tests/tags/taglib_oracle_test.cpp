// TagLib as a second reader of every format fixture: where its FileRef and
// ReadTags show other title, artist, album or track, the difference must be
// one written down below, with its reason.
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tags/tag_reader.h"
#include "tests/support/format_fixtures.h"

namespace {

// The four fields as TagLib's Tag shows them: texts, and the track as a
// number (0 for none). Several values of a field stay apart, with a zero
// byte between them, as ReadTags gives them. Not opened: TagLib found the
// file invalid, or ReadTags gave a problem.
struct Shown {
  // True by default, so a value-initialized Shown means a file that opened and showed nothing,
  // which is not equal to kNotOpened.
  bool opened = true;
  std::string title, artist, album;
  unsigned track = 0;
  // Compares opened as well as the four fields, so a file that would not open never passes for one
  // that opened without tags.
  bool operator==(const Shown&) const = default;
};

// GoogleTest prints both sides of a failed comparison through this operator. The brackets make
// blanks at the end of a value visible.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  if (!s.opened) return out << "(not opened)";
  return out << "[" << s.title << "] [" << s.artist << "] [" << s.album << "] " << s.track;
}

// The fields stay empty here, so that two readers that both fail on a file compare equal.
const Shown kNotOpened{false, {}, {}, {}, 0};

Shown ByTagLib(const std::string& path) {
  const TagLib::FileRef file(path.c_str());
  if (file.isNull() || !file.tag()) return kNotOpened;
  const TagLib::Tag& tag = *file.tag();
  // to8Bit(true) asks for UTF-8, the encoding Ours requests from ReadTags. With false, letters
  // beyond Latin-1 could not match.
  return {true, tag.title().to8Bit(true), tag.artist().to8Bit(true), tag.album().to8Bit(true), tag.track()};
}

Shown Ours(const std::string& name) {
  const std::vector<std::uint8_t> bytes = FormatFixtureBytes(name);
  MemoryByteSource file(bytes);
  // The format is chosen from the extension of the fixture's name, with the bytes handed over from
  // memory.
  const TagRead read = ReadTags(file, KindOfExtension(std::filesystem::path(name).extension().string()),
                                {TextEncoding::utf8, FindFirstBytes, kNameFields});
  if (!read.problem.empty()) return kNotOpened;
  const TagValues& values = read.values;
  // strtoul stops at the first character that is no digit, so "3/12" gives 3, and an empty text
  // gives 0, the value TagLib uses for no track.
  const auto track = static_cast<unsigned>(std::strtoul(values[TagField::track].c_str(), nullptr, 10));
  return {true, values[TagField::title], values[TagField::artist], values[TagField::album], track};
}

// Works on its own copy: "A", a zero byte and "B" come back as "A B", while a single value comes
// back as it was.
std::string JoinedWithBlanks(std::string values) {
  for (char& c : values)
    if (c == '\0') c = ' ';
  return values;
}

// Where TagLib 1.13 shows other values than we do, on purpose: what it
// shows, from what we show and the fixture's row of expected.tsv.
struct Difference {
  const char* why;
  // Takes ours by value, so a function can change a field or two and return the rest untouched.
  // Fields it leaves alone are therefore still compared with what TagLib shows.
  Shown (*taglibShows)(Shown ours, const TagValues& written);
};

Shown NotOpened(Shown, const TagValues&) { return kNotOpened; }
// The empty braces keep opened at true: TagLib opens the file and finds no field in it.
Shown NothingRead(Shown, const TagValues&) { return {}; }
Shown NoTitleOrArtist(Shown ours, const TagValues&) {
  ours.title = ours.artist = "";
  return ours;
}
Shown NoArtist(Shown ours, const TagValues&) {
  ours.artist = "";
  return ours;
}
Shown NoAlbumOrTrack(Shown ours, const TagValues&) {
  ours.album = "";
  ours.track = 0;
  return ours;
}
Shown TitlesJoined(Shown ours, const TagValues&) {
  ours.title = JoinedWithBlanks(ours.title);
  return ours;
}
Shown ArtistsJoined(Shown ours, const TagValues&) {
  ours.artist = JoinedWithBlanks(ours.artist);
  return ours;
}
// Fits fixtures with a track of at least 1: the number is unsigned, and 0 would wrap round to the
// largest value.
Shown TrackLess1(Shown ours, const TagValues&) {
  --ours.track;
  return ours;
}
// Takes the texts from the expected row, where the blanks at their ends are still present. The
// track comes from ours, since Shown needs it as a number.
Shown AsWritten(Shown ours, const TagValues& written) {
  return {true, written[TagField::title], written[TagField::artist], written[TagField::album], ours.track};
}
// Ignores both arguments, because the trailer's values appear neither in what we read nor in what
// is passed as written.
Shown TheId3v1Trailer(Shown, const TagValues&) { return {true, "Titul v1", "Kapela v1", "Album v1", 9}; }

// Keyed by the fixture's exact file name. A renamed fixture must be renamed here too, or it is
// compared as if no difference were known and the count at the end of the test falls short.
const std::map<std::string, Difference> kDifferences{
    {"aiff_ffmpeg_name_auth.aiff", {"TagLib reads no NAME and AUTH chunks", NoTitleOrArtist}},
    {"aiff_id3_and_name_auth.aiff", {"TagLib reads no NAME and AUTH chunks", NoTitleOrArtist}},
    {"wav_ffmpeg_list_info.wav", {"TagLib's tag() of a WAV file is its ID3 chunk alone, without INFO", NothingRead}},
    {"wav_id3_and_list_info.wav",
     {"TagLib's tag() of a WAV file is its ID3 chunk alone, without INFO", NoAlbumOrTrack}},
    {"wav_ffmpeg_rf64.wav", {"TagLib's tag() of a WAV file is its ID3 chunk alone, without INFO", NothingRead}},
    {"speex_speexenc_tags.spx", {"speexenc writes the artist as author=, which TagLib does not take", NoArtist}},
    {"speex_speexenc_skeleton.spx", {"TagLib 1.13 cannot open an Ogg file that begins with Skeleton", NotOpened}},
    {"ogg_theora_first_vorbis.ogg", {"TagLib 1.13 cannot open an Ogg file that begins with Theora", NotOpened}},
    {"ogg_vorbis_comment_interleaved.ogg", {"TagLib 1.13 cannot open an Ogg file that begins with Theora", NotOpened}},
    {"m4a_content_named.mp3", {"TagLib goes by the extension and finds no MP3 tag; we read the M4A", NothingRead}},
    {"mp3_id3v24_appended_footer.mp3",
     {"TagLib 1.13 looks for no ID3v2 tag at the end: the ID3v1 wins", TheId3v1Trailer}},
    {"mp3_id3v23_trailing_blanks.mp3", {"TagLib keeps the blanks that end the values; we trim them", AsWritten}},
    {"mp3_id3v24_two_artists.mp3", {"TagLib's tag() joins the two artists with a blank", ArtistsJoined}},
    {"flac_two_titles_more_fields.flac", {"TagLib's tag() joins the two titles with a blank", TitlesJoined}},
    {"wma_mutagen_wm_track_only.wma", {"WM/Track counts from 0: we add 1, TagLib shows it as stored", TrackLess1}},
};

TEST(TagLibOracle, EveryFormatFixtureAsTagLibReadsItOrAsWrittenDown) {
  std::size_t differences = 0;
  for (const FormatFixture& fixture : LoadFormatFixtures()) {
    SCOPED_TRACE(fixture.name);
    const Shown ours = Ours(fixture.name);
    const Shown taglib = ByTagLib(kFormatDir + fixture.name);
    const auto difference = kDifferences.find(fixture.name);
    if (difference == kDifferences.end()) {
      EXPECT_EQ(taglib, ours);
      continue;
    }
    ++differences;
    SCOPED_TRACE(difference->second.why);
    // Fails once both readers agree, so an entry cannot outlive its reason, for example after a
    // change of TagLib or of our reader.
    EXPECT_NE(taglib, ours) << "no longer a difference";
    // Differing is not enough: TagLib must show just what the entry's function derives, so a
    // second, unexpected difference in the same file still fails.
    EXPECT_EQ(taglib, difference->second.taglibShows(ours, fixture.expected));
  }
  // Counts the entries met in the loop. An entry whose fixture is gone is never met, and the count
  // stays below the size of the map.
  EXPECT_EQ(differences, kDifferences.size()) << "a difference for a fixture that is not there";
}

}  // namespace
