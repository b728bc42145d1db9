#include "tags/vorbis_comments.h"

#include <gtest/gtest.h>

#include "runtime/numbers.h"
#include "tests/tags/tag_bytes.h"

namespace {

using namespace std::string_view_literals;

// The identification header comes first in every Ogg Vorbis file; its
// marker must not be taken for the comment header's.
const Bytes kFileStart = B("OggS") + Bytes(24, 0) + Bytes{1} + B("vorbis") + Bytes(23, 0) + B("OggS");

void ExpectFields(const TagFields& got, const TagFields& want, const char* what) {
  EXPECT_EQ(got.title, want.title) << what;
  EXPECT_EQ(got.artist, want.artist) << what;
  EXPECT_EQ(got.album, want.album) << what;
  EXPECT_EQ(got.track, want.track) << what;
}

TEST(VorbisComments, FirstCommentOfEachNameInAnyLetterCase) {
  struct Case {
    const char* what;
    Bytes head;
    TagFields out;
  } cases[] = {
      {"names in any case",
       VorbisCommentHeader({"title=Song", "ARTIST=Band", "Album=Best Of", "TrackNumber=7"}),
       {"Song", "Band", "Best Of", "7"}},
      {"mixed case", VorbisCommentHeader({"TiTlE=A~B"}), {"A~B", "", "", ""}},
      {"longer names are other names",
       VorbisCommentHeader({"SUBTITLE=Not This", "ALBUMARTIST=Not Him", "TITLE=Real", "ARTIST=Him", "TITLES=x"}),
       {"Real", "Him", "", ""}},
      {"the first of two", VorbisCommentHeader({"ARTIST=First", "artist=Second"}), {"", "First", "", ""}},
      {"an empty first one counts", VorbisCommentHeader({"TITLE=", "TITLE=Later"}), {"", "", "", ""}},
      {"no '=' is no comment", VorbisCommentHeader({"TITLE", "", "TITLE=x"}), {"x", "", "", ""}},
      {"the name ends at the first '='", VorbisCommentHeader({"TITLE==x=y"}), {"=x=y", "", "", ""}},
      {"no comments", VorbisCommentHeader({}), {"", "", "", ""}},
  };
  for (const Case& c : cases) ExpectFields(VorbisCommentFields(kFileStart + c.head), c.out, c.what);
}

TEST(VorbisComments, ValuesAreDecodedWithControlBytesAsHashAndTrimmed) {
  struct Case {
    std::string_view comment;
    Text out;
  } cases[] = {
      {"TITLE=Line1\nLine2", "Line1#Line2"},
      {"TITLE=a\r\nb\x01\x1F", "a##b##"},
      {"TITLE=\tTabbed", "#Tabbed"},
      {"TITLE=  Padded ", "Padded"},
      {"TITLE=\xC2\xA0No-break\xC2\xA0", "No-break"},
      {"TITLE=Song\0junk"sv, "Song"},
      {"TITLE=Stra\xC3\x9F" "e", "Straße"},
      {"TITLE=\xE2\x82\xAC 5", "€ 5"},
      {"TITLE=Caf\xE9", "Caf\xE9"},         // not UTF-8: byte for byte
      {"TITLE=\xCE\xA9mega", "\x01mega"},   // beyond code page 1252
  };
  for (const Case& c : cases)
    EXPECT_EQ(VorbisCommentFields(VorbisCommentHeader({c.comment})).title, c.out) << c.comment;
}

TEST(VorbisComments, TheHeaderIsReadOnlyAsFarAsTheBytesGo) {
  const Bytes start = Bytes{3} + B("vorbis") + LittleEndian32(2) + B("v1");
  const Bytes twoComments = start + LittleEndian32(10) + LittleEndian32(10) + B("TITLE=Song") +
                            LittleEndian32(11) + B("ARTIST=Band");
  auto cut = [](const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); };
  struct Case {
    const char* what;
    Bytes head;
    Text title, artist;
  } cases[] = {
      {"count larger than what is there", twoComments, "Song", "Band"},
      {"comment running past the bytes", start + LittleEndian32(1) + LittleEndian32(1000) + B("TITLE=Song"), "Song", ""},
      {"cut inside a length", cut(twoComments, twoComments.size() - 13), "Song", ""},
      {"cut inside the count", start + Bytes{1, 0}, "", ""},
      {"cut inside the vendor", Bytes{3} + B("vorbis") + LittleEndian32(20) + B("vendor"), "", ""},
      {"vendor longer than anything", Bytes{3} + B("vorbis") + LittleEndian32(0xFFFFFFFF) + B("TITLE=Song"), "", ""},
      {"cut inside the vendor length", Bytes{3} + B("vorbis") + Bytes{2, 0}, "", ""},
      {"only the identification header", kFileStart, "", ""},
      {"nothing", {}, "", ""},
      {"zero-length comments skipped",
       start + LittleEndian32(3) + LittleEndian32(0) + LittleEndian32(0) + LittleEndian32(7) + B("TITLE=x"), "x", ""},
  };
  for (const Case& c : cases) {
    TagFields t = VorbisCommentFields(c.head);
    EXPECT_EQ(t.title, c.title) << c.what;
    EXPECT_EQ(t.artist, c.artist) << c.what;
  }
}

TEST(VorbisComments, OnlyTheFirst2000BytesAreRead) {
  // Marker, empty vendor, two comments: the title's value starts at offset 25.
  const Bytes start = Bytes{3} + B("vorbis") + LittleEndian32(0) + LittleEndian32(2);
  struct Case {
    std::size_t valueBytes;
    std::uint32_t declared;
    std::size_t title;
    Text artist;
  } cases[] = {
      {1960, 6 + 1960, 1960, "Band"},  // the artist comment ends at byte 2,000
      {1961, 6 + 1961, 1961, "Ban"},
      {1975, 6 + 1975, 1975, ""},      // the artist comment starts at byte 2,000
      {2100, 6 + 5000, 1975, ""},      // the title runs past byte 2,000
  };
  for (const Case& c : cases) {
    Bytes head = start + LittleEndian32(c.declared) + B("TITLE=") + Bytes(c.valueBytes, 'a') + LittleEndian32(11) +
                 B("ARTIST=Band");
    head.resize(2100, 'b');
    TagFields t = VorbisCommentFields(head);
    EXPECT_EQ(t.title, Text(c.title, 'a')) << c.valueBytes;
    EXPECT_EQ(t.artist, c.artist) << c.valueBytes;
  }
}

TEST(OggTags, FinishedOnlyWhenThereIsATitle) {
  SetDecimalPlaces(0);
  ExpectFields(OggTagsFromBytes(VorbisCommentHeader({"TITLE=AC/DC: Live?", "ARTIST=a<b>", "TRACKNUMBER=3/12"})),
               {"AC,DC  Live", "a(b)", "", "03"}, "with title");
  ExpectFields(OggTagsFromBytes(VorbisCommentHeader({"ARTIST=AC/DC", "TRACKNUMBER=3/12"})),
               {"", "AC/DC", "", "3/12"}, "without title");
}

}  // namespace
