/*
 * Builds ASF files in memory, byte by byte, and checks which tag values and which problem text
 * AsfTagsFromSource gives for them. Small helpers encode numbers and strings, larger ones wrap
 * these into objects and objects into a header, and the variants named Claiming write a size of
 * the test's choosing instead of the true one. Most tests are tables whose rows go through Read
 * and are compared field by field. The later tests put a recording source in between to pin down
 * which ranges of a file are asked for, and the last one reads real files from the fixture list.
 */
#include "tags/asf_tags.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/format_fixtures.h"
#include "tests/tags/tag_bytes.h"

namespace {

using namespace std::literals;

// GUIDs as the file stores them.
const Bytes kHeaderGuid{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
// Differs from the header's and the Data Object's GUID in the first byte alone (0x33 against 0x30
// and 0x36), so a comparison that skipped that byte would mix up the three.
const Bytes kContentDescriptionGuid{0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                    0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const Bytes kExtendedGuid{0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                          0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
const Bytes kHeaderExtensionGuid{0xB5, 0x03, 0xBF, 0x5F, 0x2E, 0xA9, 0xCF, 0x11,
                                 0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const Bytes kMetadataGuid{0xEA, 0xCB, 0xF8, 0xC5, 0xAF, 0x5B, 0x77, 0x48,
                          0x84, 0x67, 0xAA, 0x8C, 0x44, 0xFA, 0x4C, 0xCA};
const Bytes kLibraryGuid{0x94, 0x1C, 0x23, 0x44, 0x98, 0x94, 0xD1, 0x49,
                         0xA1, 0x41, 0x1D, 0x13, 0x4E, 0x45, 0x70, 0x54};
// Has to stand above kFileProperties, which is built from it at start-up: constants of one file
// are initialised in the order they are written.
const Bytes kFilePropertiesGuid{0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const Bytes kDataGuid{0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

// One more than the largest std::int64_t. A size like this turns negative if it is handled as
// signed, and added to a position it must not wrap round to a small one.
constexpr std::uint64_t k2To63 = std::uint64_t{1} << 63;

// Attribute value types.
constexpr std::uint16_t kString = 0, kByteArray = 1, kBool = 2, kDword = 3, kQword = 4, kWord = 5, kGuid = 6;

// Low byte first: 300 (0x012C) becomes 2C 01. The casts are needed because braces do not allow the
// narrowing from int to a byte.
Bytes Le16(std::uint16_t v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }
// The low half comes first, and the first cast drops the high half. 2^40 becomes four zero bytes
// and then 00 01 00 00.
Bytes Le64(std::uint64_t v) {
  return LittleEndian32(static_cast<std::uint32_t>(v)) + LittleEndian32(static_cast<std::uint32_t>(v >> 32));
}
// Wraps silently above 65,535 bytes. Longer values therefore go into a MetadataObject, whose value
// length has 32 bits.
std::uint16_t Size16(const Bytes& b) { return static_cast<std::uint16_t>(b.size()); }
std::uint32_t Size32(const Bytes& b) { return static_cast<std::uint32_t>(b.size()); }

// UTF-16LE with its zero unit, as the attributes store names and strings.
Bytes Z(std::u16string_view s) { return Utf16(s) + Bytes{0, 0}; }

// Writes the size as given, without comparing it to the data, so that a test can state one that is
// too small, too large or zero.
Bytes ObjectClaiming(const Bytes& guid, std::uint64_t size, const Bytes& data) { return guid + Le64(size) + data; }
// The size counts the object's own 24 bytes too: 16 of GUID and 8 of size.
Bytes Object(const Bytes& guid, const Bytes& data) { return ObjectClaiming(guid, 24 + data.size(), data); }

// Size and count are free to contradict the objects that follow. The fields before them take 16 +
// 8 + 4 + 2 = 30 bytes.
Bytes HeaderClaiming(std::uint64_t size, std::uint32_t count, const std::vector<Bytes>& objects) {
  return kHeaderGuid + Le64(size) + LittleEndian32(count) + Bytes{1, 2} + Joined(objects);
}
// A Header Object holding the objects, its size and count theirs.
Bytes Header(const std::vector<Bytes>& objects) {
  // 30 is what the fixed fields take, so a header without objects has a size of 30, the smallest
  // that can be true.
  return HeaderClaiming(30 + Joined(objects).size(), static_cast<std::uint32_t>(objects.size()), objects);
}

// What follows the header: a Data Object whose size is its header's
// (50 bytes) plus the audio it claims.
Bytes DataObject(std::uint64_t audioBytes) { return ObjectClaiming(kDataGuid, 50 + audioBytes, Bytes(26, 0)); }

// Any object that holds no tags, as the File Properties Object stands first.
const Bytes kFileProperties = Object(kFilePropertiesGuid, Bytes(80, 0));

// The five lengths, then the strings as given.
Bytes ContentDescriptionOf(std::array<std::uint16_t, 5> lengths, const Bytes& strings) {
  // Five 16-bit lengths make 10 bytes, and the strings follow without anything between them. Where
  // a string starts is thus known only from the lengths before it.
  Bytes data;
  for (std::uint16_t length : lengths) data = data + Le16(length);
  return Object(kContentDescriptionGuid, data + strings);
}
// The lengths are in bytes and include the zero unit: "Song" counts 10, and an empty string still
// counts 2.
Bytes ContentDescription(std::u16string_view title, std::u16string_view author) {
  return ContentDescriptionOf({Size16(Z(title)), Size16(Z(author)), 0, 0, 0}, Z(title) + Z(author));
}

// The value holds bytes already encoded, and nothing checks that they suit the type, so a row can
// pair a number type with 9 bytes. The name is only a view, and the text behind it has to outlive
// the attribute.
struct Attribute {
  std::u16string_view name;
  std::uint16_t type;
  Bytes value;
};

// Each attribute is its name's length, the name, the type, a 16-bit value length and the value.
// Here the name stands before the type, unlike in MetadataObject.
Bytes ExtendedContentDescription(const std::vector<Attribute>& attributes) {
  Bytes data = Le16(static_cast<std::uint16_t>(attributes.size()));
  for (const Attribute& a : attributes)
    data = data + Le16(Size16(Z(a.name))) + Z(a.name) + Le16(a.type) + Le16(Size16(a.value)) + a.value;
  return Object(kExtendedGuid, data);
}

// The Metadata or the Metadata Library Object (guid), language and stream 0.
Bytes MetadataObject(const Bytes& guid, const std::vector<Attribute>& attributes) {
  // Each attribute starts with 12 bytes of fixed fields: 4 zero bytes, the name's length, the type
  // and a 32-bit value length. Name and value follow together, so both lengths are known before
  // either is reached.
  Bytes data = Le16(static_cast<std::uint16_t>(attributes.size()));
  for (const Attribute& a : attributes)
    data = data + Bytes(4, 0) + Le16(Size16(Z(a.name))) + Le16(a.type) + LittleEndian32(Size32(a.value)) + Z(a.name) +
           a.value;
  return Object(guid, data);
}

// 22 bytes stand before the inner objects: 16 filler bytes, a 16-bit number and the 32-bit size.
// Only that inner size can be false, as Object still writes the true size of the whole.
Bytes HeaderExtensionClaiming(std::uint32_t size, const std::vector<Bytes>& objects) {
  return Object(kHeaderExtensionGuid, Bytes(16, 0x11) + Le16(6) + LittleEndian32(size) + Joined(objects));
}
Bytes HeaderExtension(const std::vector<Bytes>& objects) {
  return HeaderExtensionClaiming(Size32(Joined(objects)), objects);
}

// n must not exceed the size of b, as an iterator past the end is undefined behaviour.
Bytes Prefix(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); }

// The source lives only for this call, so a test sees nothing but the returned TagRead. Tests that
// look at the reads themselves make their own source.
TagRead Read(const Bytes& file, TextEncoding encoding = TextEncoding::utf8) {
  MemoryByteSource source(file);
  return AsfTagsFromSource(source, encoding);
}

// Every value type in both layouts: the extended content description, and
// the two metadata objects in the header extension.
TEST(AsfTags, AttributeValuesOfEveryType) {
  // One expected text serves all three layouts. The type decides and not the bytes: "3" stored as
  // a byte array or under type 7 gives nothing. A number's width comes from its length, so a BOOL
  // of 2 or 4 bytes is read in either layout.
  struct Case {
    const char* what;
    std::uint16_t type;
    Bytes value;
    Text track;
  } cases[] = {
      {"a string", kString, Z(u"3/12"), "3/12"},
      {"a string trimmed, up to its zero unit", kString, Z(u" 7\u00A0") + Utf16(u"junk"), "7"},
      {"a string without its zero unit, an odd byte after it", kString, Utf16(u"12") + Bytes{'x'}, "12"},
      {"a blank string", kString, Z(u" \t"), ""},
      {"a WORD", kWord, Le16(5), "5"},
      {"a DWORD", kDword, LittleEndian32(4'000'000'000), "4000000000"},
      {"a QWORD", kQword, Le64(std::uint64_t{1} << 40), "1099511627776"},
      {"the largest QWORD", kQword, Le64(~std::uint64_t{0}), "18446744073709551615"},
      {"a BOOL of 32 bits", kBool, LittleEndian32(1), "1"},
      {"a BOOL of 16 bits, as the metadata objects hold it", kBool, Le16(1), "1"},
      {"a number without bytes", kDword, {}, ""},
      {"a number of more than 8 bytes", kQword, Bytes(9, 1), ""},
      {"a byte array", kByteArray, Z(u"3"), ""},
      {"a GUID", kGuid, Bytes(16, '3'), ""},
      {"an unknown type", 7, Z(u"3"), ""},
  };
  // The track field suits all rows since it takes free text such as "3/12" as well as plain
  // numbers. The layout is added to the message, because the same row is checked three times.
  for (const Case& c : cases) {
    const std::vector<Attribute> attributes{{u"WM/TrackNumber", c.type, c.value}};
    EXPECT_EQ(Read(Header({ExtendedContentDescription(attributes)})).values[TagField::track], c.track)
        << c.what << " (extended content description)";
    EXPECT_EQ(Read(Header({HeaderExtension({MetadataObject(kMetadataGuid, attributes)})})).values[TagField::track],
              c.track)
        << c.what << " (metadata)";
    EXPECT_EQ(Read(Header({HeaderExtension({MetadataObject(kLibraryGuid, attributes)})})).values[TagField::track],
              c.track)
        << c.what << " (metadata library)";
  }
}

TEST(AsfTags, EachNameGivesItsFieldInAnyAsciiLetterCase) {
  // Every field gets a different value, so two names that were swapped would show. The year is a
  // DWORD, to see that a number reaches a text field as its digits.
  const TagRead read = Read(Header({ExtendedContentDescription({
      {u"title", kString, Z(u"Song")},
      {u"AUTHOR", kString, Z(u"Band")},
      {u"WM/AlbumTitle", kString, Z(u"Album")},
      {u"wm/tracknumber", kString, Z(u"3/12")},
      {u"WM/PartOfSet", kString, Z(u"1/2")},
      {u"WM/Year", kDword, LittleEndian32(1988)},
      {u"Wm/AlbumArtist", kString, Z(u"Various")},
      {u"WM/Genre", kString, Z(u"Rock")},
      {u"WM/COMPOSER", kString, Z(u"Writer")},
  })}));
  const std::pair<TagField, Text> fields[] = {
      {TagField::title, "Song"},          {TagField::artist, "Band"}, {TagField::album, "Album"},
      {TagField::track, "3/12"},          {TagField::disc, "1/2"},    {TagField::date, "1988"},
      {TagField::albumArtist, "Various"}, {TagField::genre, "Rock"},  {TagField::composer, "Writer"},
  };
  for (const auto& [field, value] : fields) EXPECT_EQ(read.values[field], value) << static_cast<int>(field);
  EXPECT_EQ(read.problem, "");

  struct Case {
    const char* what;
    Bytes name;
    Text album;
  } cases[] = {
      {"without its zero unit", Utf16(u"WM/AlbumTitle"), "x"},
      {"shorter", Z(u"WM/Album"), ""},
      {"longer", Z(u"WM/AlbumTitleX"), ""},
      {"with a space after it", Z(u"WM/AlbumTitle "), ""},
      {"another separator", Z(u"WM\\AlbumTitle"), ""},
      {"a capital I with a dot", Z(u"WM/ALBUMT\u0130TLE"), ""},
      {"empty", Z(u""), ""},
  };
  for (const Case& c : cases) {
    // Written out by hand because ExtendedContentDescription passes each name through Z, and the
    // first row needs a name that lacks its zero unit.
    const Bytes data = Le16(1) + Le16(Size16(c.name)) + c.name + Le16(kString) + Le16(Size16(Z(u"x"))) + Z(u"x");
    EXPECT_EQ(Read(Header({Object(kExtendedGuid, data)})).values[TagField::album], c.album) << c.what;
  }
}

// One is added to the value as decimal text: 2 gives "3", and "099" gives "100". The largest QWORD
// gives 18446744073709551616, which no longer fits in 64 bits, so adding in an integer would wrap
// to 0. "2/9" is not all digits and gives nothing.
TEST(AsfTags, WmTrackCountsFromZeroAndStandsInOnlyForAMissingTrackNumber) {
  // Shared by the rows where the track number, or the same value once more, arrives in a later
  // object. There the 3 made from this one must give way to the 5, or stay a single "3".
  const Bytes zeroBased2 = ExtendedContentDescription({{u"WM/Track", kDword, LittleEndian32(2)}});
  struct Case {
    const char* what;
    std::vector<Bytes> objects;
    Text track;
  } cases[] = {
      {"alone", {zeroBased2}, "3"},
      {"zero", {ExtendedContentDescription({{u"wm/track", kWord, Le16(0)}})}, "1"},
      {"a string", {ExtendedContentDescription({{u"WM/Track", kString, Z(u"9")}})}, "10"},
      {"a string of nines", {ExtendedContentDescription({{u"WM/Track", kString, Z(u"099")}})}, "100"},
      {"the largest QWORD",
       {ExtendedContentDescription({{u"WM/Track", kQword, Le64(~std::uint64_t{0})}})},
       "18446744073709551616"},
      {"a string that is no number", {ExtendedContentDescription({{u"WM/Track", kString, Z(u"2/9")}})}, ""},
      {"after WM/TrackNumber",
       {ExtendedContentDescription({{u"WM/TrackNumber", kString, Z(u"5")}, {u"WM/Track", kDword, LittleEndian32(2)}})},
       "5"},
      {"before WM/TrackNumber",
       {ExtendedContentDescription({{u"WM/Track", kDword, LittleEndian32(2)}, {u"WM/TrackNumber", kString, Z(u"5")}})},
       "5"},
      {"with WM/TrackNumber in the metadata library",
       {zeroBased2, HeaderExtension({MetadataObject(kLibraryGuid, {{u"WM/TrackNumber", kDword, LittleEndian32(5)}})})},
       "5"},
      {"with a blank WM/TrackNumber",
       {ExtendedContentDescription({{u"WM/TrackNumber", kString, Z(u" ")}, {u"WM/Track", kDword, LittleEndian32(2)}})},
       "3"},
      {"again in the metadata library",
       {zeroBased2, HeaderExtension({MetadataObject(kLibraryGuid, {{u"WM/Track", kDword, LittleEndian32(2)}})})},
       "3"},
  };
  // A blank WM/TrackNumber counts as missing, so its row still expects the "3" from WM/Track.
  for (const Case& c : cases) EXPECT_EQ(Read(Header(c.objects)).values[TagField::track], c.track) << c.what;
}

// A string that runs past its object is dropped, not shortened. The author starts where the
// title's length says it ends: with a title length of 200 both are lost, while an author length of
// 200 leaves the title intact.
TEST(AsfTags, ContentDescriptionStringsAreTakenOnlyWhole) {
  const Bytes title = Z(u"Song"), author = Z(u"Band");
  // Both are 10: four letters and the zero unit, 2 bytes each. In the row with three lengths only
  // 6 of the 10 length bytes are there, and nothing is read.
  const std::uint16_t t = Size16(title), a = Size16(author);
  struct Case {
    const char* what;
    Bytes object;
    Text title, artist;
  } cases[] = {
      {"title and author", ContentDescription(u"Song", u"Band"), "Song", "Band"},
      {"an odd title length: its last byte is no unit, the author follows it",
       ContentDescriptionOf({7, a, 0, 0, 0}, Utf16(u"abc") + Bytes{'x'} + author), "abc", "Band"},
      {"strings without zero units", ContentDescriptionOf({6, 4, 0, 0, 0}, Utf16(u"abc") + Utf16(u"de")), "abc", "de"},
      {"no title", ContentDescriptionOf({0, a, 0, 0, 0}, author), "", "Band"},
      {"the author past the object", ContentDescriptionOf({t, 200, 0, 0, 0}, title + author), "Song", ""},
      {"the title past the object", ContentDescriptionOf({200, a, 0, 0, 0}, title + author), "", ""},
      {"the lengths cut short", Object(kContentDescriptionGuid, Le16(t) + Le16(a) + Le16(0)), "", ""},
      {"copyright, description and rating are not read", ContentDescriptionOf({0, 0, t, t, t}, title + title + title),
       "", ""},
  };
  for (const Case& c : cases) {
    const TagRead read = Read(Header({c.object}));
    EXPECT_EQ(read.values[TagField::title], c.title) << c.what;
    EXPECT_EQ(read.values[TagField::artist], c.artist) << c.what;
  }
  // Decoded into the run's encoding.
  const Bytes file = Header({ContentDescription(u"Stra\u00DFe \u20AC", u"\u0141zy")});
  // The literal is split before the "e" because e is a hexadecimal digit: written in one piece,
  // \x9Fe would be read as a single escape.
  EXPECT_EQ(Read(file, TextEncoding::utf8).values[TagField::title], Text("Stra\xC3\x9F") + "e \xE2\x82\xAC");
  EXPECT_EQ(Read(file, TextEncoding::cp1252).values[TagField::title], Text("Stra\xDF") + "e \x80");
  // Code page 1252 has no L with a stroke, so its base letter stands in. The sharp s and the euro
  // sign above do have bytes there, 0xDF and 0x80.
  EXPECT_EQ(Read(file, TextEncoding::cp1252).values[TagField::artist], "Lzy");
}

// The content descriptions come first wherever they lie, and a value that
// a later object repeats counts once.
TEST(AsfTags, ValuesOfSeveralObjectsInTheirOrderEachOnce) {
  // Puts one string attribute where the metadata library lies in a file, inside a header
  // extension.
  auto library = [](std::u16string_view name, std::u16string_view value) {
    return HeaderExtension({MetadataObject(kLibraryGuid, {{name, kString, Z(value)}})});
  };
  struct Case {
    const char* what;
    std::vector<Bytes> objects;
    TagField field;
    // Several values are joined by a zero character. Those rows need the s suffix, since a plain
    // "Band\0Two" would end at "Band" when turned into a string.
    Text values;
  } cases[] = {
      {"the author again in the extended description, as ffmpeg writes it",
       {ContentDescription(u"Song", u"Band"), ExtendedContentDescription({{u"Author", kString, Z(u"Band")}})},
       TagField::artist,
       "Band"},
      {"another author there",
       {ContentDescription(u"Song", u"Band"), ExtendedContentDescription({{u"Author", kString, Z(u"Two")}})},
       TagField::artist,
       "Band\0Two"s},
      {"the extended description first in the file",
       {ExtendedContentDescription({{u"Author", kString, Z(u"Two")}}), ContentDescription(u"Song", u"Band")},
       TagField::artist,
       "Band\0Two"s},
      {"the metadata library first in the file",
       {library(u"WM/AlbumTitle", u"Library"), ExtendedContentDescription({{u"WM/AlbumTitle", kString, Z(u"Own")}})},
       TagField::album,
       "Own\0Library"s},
      {"the same value in the metadata library",
       {library(u"WM/AlbumTitle", u"Own"), ExtendedContentDescription({{u"WM/AlbumTitle", kString, Z(u"Own")}})},
       TagField::album,
       "Own"},
      {"two values of one object both",
       {ExtendedContentDescription({{u"WM/Genre", kString, Z(u"Rock")}, {u"WM/Genre", kString, Z(u"Pop")}})},
       TagField::genre,
       "Rock\0Pop"s},
      {"the metadata objects in their order",
       {HeaderExtension({MetadataObject(kLibraryGuid, {{u"WM/Genre", kString, Z(u"Library")}}),
                         MetadataObject(kMetadataGuid, {{u"WM/Genre", kString, Z(u"Metadata")}})})},
       TagField::genre,
       "Library\0Metadata"s},
  };
  // In the last row the library object lies before the metadata object and its value comes first:
  // between these two kinds the file's order counts.
  for (const Case& c : cases) EXPECT_EQ(Read(Header(c.objects)).values[c.field], c.values) << c.what;
}

// In these rows a cut file gives a problem only if no title was found before the cut. A file that
// ends 10 bytes into the album, after the title, loses the album and still reports nothing.
TEST(AsfTags, ObjectsAreWalkedByTheirSizesWithinTheHeaderAndTheFile) {
  const Bytes song = ContentDescription(u"Song", u"Band");
  const Bytes album = ExtendedContentDescription({{u"WM/AlbumTitle", kString, Z(u"Album")}});
  const Bytes withTitle = Header({kFileProperties, song, album}) + DataObject(100) + Bytes(100, 0xAA);
  // Holds the title after all, but as its last object, so a short count or a cut loses just that.
  // The title's bytes run from 240 to 250 of 260, and the file cut by 15 bytes ends at 245, in the
  // middle of them.
  const Bytes withoutTitle = Header({kFileProperties, album, song});
  // Where the song object would start: 30 + 104 + 72 = 206. The row that adds 24 + 10 + 5 ends the
  // header after 5 of the title's 10 bytes. The title is dropped without a problem, as the header
  // ends there and not the file.
  const std::size_t albumEnd = 30 + kFileProperties.size() + album.size();
  // The song's data without its 24 bytes of GUID and size, to be put behind a false size. With 23
  // the walk ends, as no object is smaller than its own fields. With 2^63 the data is still read
  // up to the header's end.
  const Bytes songData(song.begin() + 24, song.end());
  Bytes nested = MetadataObject(kLibraryGuid, {{u"WM/AlbumTitle", kString, Z(u"Nested")}});
  // Each round adds 46 bytes, 24 of the object and 22 of the extension's fields. Only the
  // outermost extension is looked into, so the album in the middle stays unread and the depth
  // costs no recursion.
  for (int i = 0; i < 1000; ++i) nested = HeaderExtension({nested});
  struct Case {
    const char* what;
    Bytes file;
    Text title, album, problem;
  } cases[] = {
      {"whole", withTitle, "Song", "Album", ""},
      {"nothing", {}, "", "", "not an ASF file"},
      {"another object first", DataObject(0) + withTitle, "", "", "not an ASF file"},
      {"the header's GUID alone", kHeaderGuid, "", "", "tag cut short at byte 16"},
      {"the header cut inside its count", Prefix(withTitle, 27), "", "", "tag cut short at byte 27"},
      {"a header size of 0", HeaderClaiming(0, 2, {song, album}), "", "", "not an ASF file"},
      {"a header size below its own fields", HeaderClaiming(29, 2, {song, album}), "", "", "not an ASF file"},
      {"a header without objects", Header({}), "", "", ""},
      {"an object of size 0 ends the walk", Header({album, ObjectClaiming(kFilePropertiesGuid, 0, Bytes(80, 0)), song}),
       "", "Album", ""},
      {"an object of size 23 ends the walk",
       Header({album, ObjectClaiming(kContentDescriptionGuid, 23, songData), song}), "", "Album", ""},
      {"an object of 2^63 bytes ends the walk",
       Header({album, ObjectClaiming(kFilePropertiesGuid, k2To63, Bytes(80, 0)), song}), "", "Album", ""},
      {"an object of 2^63 bytes gives what the header holds of it",
       Header({album, ObjectClaiming(kContentDescriptionGuid, k2To63, songData)}), "Song", "Album", ""},
      {"an object running past the header is cut at its end",
       HeaderClaiming(albumEnd + 24 + 10 + 5, 3, {kFileProperties, album, song}) + DataObject(0), "", "Album", ""},
      {"more objects claimed than the header holds",
       HeaderClaiming(withoutTitle.size(), 1000, {kFileProperties, album, song}), "Song", "Album", ""},
      {"fewer objects claimed than the header holds",
       HeaderClaiming(withoutTitle.size(), 2, {kFileProperties, album, song}), "", "Album", ""},
      {"the file ending inside the title", Prefix(withoutTitle, withoutTitle.size() - 15), "", "Album",
       "tag cut short at byte " + std::to_string(withoutTitle.size() - 15)},
      {"the file ending inside the header after the title", Prefix(Header({song, album}), song.size() + 40), "Song", "",
       ""},
      {"a header of 2^63 bytes before the title", HeaderClaiming(k2To63, 3, {kFileProperties, album}), "", "Album",
       "tag cut short at byte " + std::to_string(30 + kFileProperties.size() + album.size())},
      {"a header of 2^63 bytes with the title", HeaderClaiming(k2To63, 3, {kFileProperties, song}), "Song", "", ""},
      {"a content description inside the header extension is not read", Header({HeaderExtension({song, album})}), "",
       "", ""},
      {"header extensions nested 1,000 deep are not entered", Header({nested}), "", "", ""},
      {"a header extension's size past it: the objects it holds",
       Header({HeaderExtensionClaiming(0xFFFFFFFF, {MetadataObject(kLibraryGuid, {{u"Title", kString, Z(u"T")}})})}),
       "T", "", ""},
      {"an object of size 0 in the header extension ends its walk",
       Header({HeaderExtension({ObjectClaiming(kFilePropertiesGuid, 0, {}),
                                MetadataObject(kLibraryGuid, {{u"Title", kString, Z(u"T")}})})}),
       "", "", ""},
      {"a header extension cut inside its fields", Header({Object(kHeaderExtensionGuid, Bytes(21, 0))}), "", "", ""},
  };
  for (const Case& c : cases) {
    const TagRead read = Read(c.file);
    EXPECT_EQ(read.values[TagField::title], c.title) << c.what;
    EXPECT_EQ(read.values[TagField::album], c.album) << c.what;
    EXPECT_EQ(read.problem, c.problem) << c.what;
  }
}

// A count is only an upper limit: 500 with one attribute present gives that one, and 0 gives none
// although its bytes are there. What came before a broken attribute is kept.
TEST(AsfTags, AttributesAreTakenUpToTheFirstThatRunsPastItsObject) {
  const Attribute genre{u"WM/Genre", kString, Z(u"Rock")};
  const Attribute album{u"WM/AlbumTitle", kString, Z(u"Album")};
  // Extended content descriptions: the count, then genre, then album.
  const Bytes genreBytes = Le16(Size16(Z(genre.name))) + Z(genre.name) + Le16(kString) + Le16(10) + genre.value;
  // The album's name with its true length, as the start of an attribute whose type or value length
  // is then false or cut off.
  const Bytes albumName = Le16(Size16(Z(album.name))) + Z(album.name);
  // A Metadata Library Object's data, the album's value cut short.
  const Bytes library = MetadataObject(kLibraryGuid, {genre, album});
  // Drops the 24 bytes before the data and the last 2 of the album's value. Its length still says
  // 12 where 10 are left, so the album is not taken, although only its zero unit is gone.
  const Bytes libraryCut(library.begin() + 24, library.end() - 2);
  struct Case {
    const char* what;
    Bytes object;
    Text genre, album;
  } cases[] = {
      {"a count larger than what is there", Object(kExtendedGuid, Le16(500) + genreBytes), "Rock", ""},
      {"a count of 0", Object(kExtendedGuid, Le16(0) + genreBytes), "", ""},
      {"a value past the object",
       Object(kExtendedGuid, Le16(2) + genreBytes + albumName + Le16(kString) + Le16(200) + Z(u"Album")), "Rock", ""},
      {"a name past the object", Object(kExtendedGuid, Le16(2) + genreBytes + Le16(300) + Z(album.name)), "Rock", ""},
      {"cut inside a value's type", Object(kExtendedGuid, Le16(2) + genreBytes + albumName + Bytes{0}), "Rock", ""},
      {"no count", Object(kExtendedGuid, Bytes{1}), "", ""},
      {"a metadata value of 4 GiB",
       HeaderExtension({Object(kLibraryGuid, Le16(1) + Bytes(4, 0) + Le16(Size16(Z(album.name))) + Le16(kString) +
                                                 LittleEndian32(0xFFFFFFFF) + Z(album.name) + album.value)}),
       "", ""},
      {"a metadata name past the object",
       HeaderExtension({Object(kLibraryGuid, Le16(1) + Bytes(4, 0) + Le16(0xFFFF) + Le16(kString) +
                                                 LittleEndian32(Size32(album.value)) + Z(album.name) + album.value)}),
       "", ""},
      {"metadata attributes before one that runs past", HeaderExtension({Object(kLibraryGuid, libraryCut)}), "Rock",
       ""},
  };
  for (const Case& c : cases) {
    const TagRead read = Read(Header({c.object}));
    EXPECT_EQ(read.values[TagField::genre], c.genre) << c.what;
    EXPECT_EQ(read.values[TagField::album], c.album) << c.what;
  }
}

// Records the reads, to show what a file costs.
class CountingSource : public ByteSource {
 public:
  // The claimed size may be far above the bytes held, so a test can pose as a file of many
  // gigabytes without the memory for it.
  CountingSource(std::span<const std::uint8_t> bytes, std::int64_t claimedSize) : inner_(bytes, claimedSize) {}
  std::int64_t Size() override { return inner_.Size(); }
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    // Noted before the read and with the length asked for, so a read that comes back short still
    // appears in full.
    reads.push_back({position, out.size()});
    return inner_.ReadAt(position, out);
  }
  Text ReadError() const override { return Text(); }
  std::vector<std::pair<std::uint64_t, std::size_t>> reads;

 private:
  MemoryByteSource inner_;
};

using Reads = std::vector<std::pair<std::uint64_t, std::size_t>>;

TEST(AsfTags, TheHeaderIsReadAsFarAsItsObjectsGoAndTheAudioNever) {
  constexpr std::uint64_t kGigabytes = std::uint64_t{6} << 30;
  // 188 bytes of header and 50 of the Data Object, well within the first read of 4096 bytes. The
  // Data Object claims 6 GiB of audio that is not there.
  const Bytes small = Header({kFileProperties, ContentDescription(u"Song", u"Band")}) + DataObject(kGigabytes);
  CountingSource head(small, static_cast<std::int64_t>(small.size() + kGigabytes));
  EXPECT_EQ(AsfTagsFromSource(head, TextEncoding::utf8).values[TagField::title], "Song");
  EXPECT_EQ(head.reads, (Reads{{0, 4096}}));

  // A cover of 70 KB before the title, as mutagen puts it.
  const Bytes header =
      Header({kFileProperties,
              HeaderExtension({MetadataObject(kLibraryGuid, {{u"WM/Picture", kByteArray, Bytes(70'000, 'p')}})}),
              ContentDescription(u"Song", u"Band")});
  const Bytes large = header + DataObject(kGigabytes);
  CountingSource cover(large, static_cast<std::int64_t>(large.size() + kGigabytes));
  EXPECT_EQ(AsfTagsFromSource(cover, TextEncoding::utf8).values[TagField::title], "Song");
  // In pieces, the first as large as a window.
  EXPECT_EQ(cover.reads, (Reads{{0, 4096}, {0, 65536}, {65536, header.size() - 65536}}));

  // A header claiming 2^63 bytes, in a file that claims a terabyte but
  // ends after 5 KB: no more is asked for than the first piece.
  const Bytes endless = HeaderClaiming(k2To63, 2, {kFileProperties, Object(kFilePropertiesGuid, Bytes(5000, 0))});
  CountingSource stub(endless, std::int64_t{1} << 40);
  const TagRead read = AsfTagsFromSource(stub, TextEncoding::utf8);
  // The file holds 5,158 bytes. The second read comes back short, which shows the real end
  // whatever Size() claims, and no third one follows.
  EXPECT_EQ(stub.reads, (Reads{{0, 4096}, {0, 65536}}));
  EXPECT_EQ(read.problem, "tag cut short at byte " + std::to_string(endless.size()));
  // The same claim in a sparse file, zeros after the objects: the object
  // of size zero after them ends the walk, and the reading.
  const Bytes claiming =
      HeaderClaiming(k2To63, 9, {kFileProperties, ContentDescription(u"Song", u"Band")}) + Bytes(1 << 20, 0);
  // The objects end at byte 188, and the zeros after them read as an object of size 0. The walk
  // ends there, within the first 4096 bytes, although the header claims 9 objects.
  CountingSource sparse(claiming, std::int64_t{1} << 40);
  EXPECT_EQ(AsfTagsFromSource(sparse, TextEncoding::utf8).values[TagField::title], "Song");
  EXPECT_EQ(sparse.reads, (Reads{{0, 4096}}));

  // One of 17 MiB that the file holds whole is read to 16 MiB: the title
  // after them is not found, yet the file is not cut short.
  const Bytes padding = Object(kFilePropertiesGuid, Bytes(17 * 1024 * 1024, 0));
  const Bytes huge = Header({padding, ContentDescription(u"Song", u"Band")});
  // The claimed size is the true one here, so neither the header nor the file is at odds with the
  // bytes.
  CountingSource whole(huge, static_cast<std::int64_t>(huge.size()));
  const TagRead hugeRead = AsfTagsFromSource(whole, TextEncoding::utf8);
  // Position plus length of the last read gives the end of all reading, without fixing how the
  // pieces before it are divided.
  EXPECT_EQ(whole.reads.back().first + whole.reads.back().second, 16 * 1024 * 1024);
  EXPECT_EQ(hugeRead.values[TagField::title], "");
  EXPECT_EQ(hugeRead.problem, "");
}

// EXPECT_TRUE and not ASSERT_TRUE, which works only in functions returning void. A file that
// cannot be opened therefore fails the test but still gives an empty vector. The stream buffer
// iterators take every byte, where formatted reading would skip white space.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(AsfTags, FormatFixtures) {
  int read = 0;
  for (const FormatFixture& fixture : LoadFormatFixtures()) {
    // The list also holds fixtures of other formats, and the prefix of the name picks those for
    // this reader.
    if (!fixture.name.starts_with("wma_")) continue;
    SCOPED_TRACE(fixture.name);
    // Kept in a variable of its own so that the bytes live as long as the source that reads from
    // them.
    const std::vector<std::uint8_t> bytes = FileBytes(kFormatDir + fixture.name);
    MemoryByteSource file(bytes);
    const TagRead got = AsfTagsFromSource(file, TextEncoding::utf8);
    EXPECT_EQ(got.problem, "");
    for (TagField field : kFormatColumns)
      EXPECT_EQ(got.values[field], fixture.expected[field]) << static_cast<int>(field);
    ++read;
  }
  // Without this the test would pass with nothing checked if the list had no name starting with
  // "wma_".
  EXPECT_GT(read, 0);
}

}  // namespace
