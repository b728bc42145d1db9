/*
 * Follows tags from raw bytes to finished fields: a comment list is split into values, Ogg pages
 * are walked to gather the packet that holds such a list, and FLAC block lengths lead to the block
 * that holds one. FirstValues shows what the parser found, while Finished also shapes the fields
 * once there is a title, so the same input can have different expected texts in different tests.
 * The inputs are built in memory, which lets a case change one byte or cut at a chosen offset.
 */
#include "tags/vorbis_comments.h"

#include <gtest/gtest.h>

#include "tags/flac_comments.h"
#include "tags/ogg_pages.h"
#include "tests/tags/read_fields.h"
#include "tests/tags/tag_bytes.h"

namespace {

using namespace std::literals;

// Uses EXPECT rather than ASSERT, so one failing case reports all its wrong fields and the loop in
// the caller goes on. The text in what tells which row of the table failed.
void ExpectFields(const TagFields& got, const TagFields& want, const std::string& what) {
  EXPECT_EQ(got.title, want.title) << what;
  EXPECT_EQ(got.artist, want.artist) << what;
  EXPECT_EQ(got.album, want.album) << what;
  EXPECT_EQ(got.track, want.track) << what;
}

const Bytes kVorbisId = VorbisIdHeader();

// A value counts as empty after decoding and trimming: "TITLE=\xC2\xA0" is a lone no-break space,
// which trims to nothing, so the next TITLE is taken. Names must match in full, so SUBTITLE and
// TITLES do not supply a title.
TEST(VorbisComments, FirstValueOfEachNameInAnyLetterCase) {
  struct Case {
    const char* what;
    std::initializer_list<std::string_view> comments;
    TagFields out;
  } cases[] = {
      {"names in any case",
       {"title=Song", "ARTIST=Band", "Album=Best Of", "TrackNumber=7"},
       {"Song", "Band", "Best Of", "7"}},
      {"mixed case", {"TiTlE=A~B"}, {"A~B", "", "", ""}},
      {"longer names are other names",
       {"SUBTITLE=Not This", "ALBUMARTIST=Not Him", "TITLE=Real", "ARTIST=Him", "TITLES=x"},
       {"Real", "Him", "", ""}},
      {"the first of two", {"ARTIST=First", "artist=Second"}, {"", "First", "", ""}},
      {"an empty first one is none", {"TITLE=", "TITLE=Later"}, {"Later", "", "", ""}},
      {"a blank first one is none", {"TITLE=\xC2\xA0", "TITLE=Later"}, {"Later", "", "", ""}},
      {"no '=' is no comment", {"TITLE", "", "TITLE=x"}, {"x", "", "", ""}},
      {"the name ends at the first '='", {"TITLE==x=y"}, {"=x=y", "", "", ""}},
      {"no comments", {}, {"", "", "", ""}},
  };
  // Vorbis, Opus and FLAC share the list; only what opens it differs.
  for (const Case& c : cases) {
    // The same comments go through three wrappings and must give the same fields: a Vorbis header,
    // an OpusTags packet, and the bare list as FLAC stores it.
    ExpectFields(FirstValues(OggCommentPacketValues(VorbisCommentHeader(c.comments), TextEncoding::cp1252)), c.out,
                 c.what + " (Vorbis)"s);
    ExpectFields(FirstValues(OggCommentPacketValues(OpusTagsPacket(c.comments), TextEncoding::cp1252)), c.out,
                 c.what + " (Opus)"s);
    ExpectFields(FirstValues(CommentListValues(CommentList(c.comments), TextEncoding::cp1252)), c.out,
                 c.what + " (list)"s);
  }
}

// The rejected setup header and the "opustags" packet both carry a well-formed list with a title.
// An empty result therefore shows that the opening bytes were checked, not that the list failed to
// parse. Bytes after an Opus list are ignored.
TEST(VorbisComments, OnlyVorbisAndOpusCommentPacketsAreRead) {
  struct Case {
    const char* what;
    Bytes packet;
    Text title;
  } cases[] = {
      {"Vorbis", VorbisCommentHeader({"TITLE=x"}), "x"},
      {"Opus", OpusTagsPacket({"TITLE=x"}), "x"},
      {"Opus with binary data after the comments", OpusTagsPacket({"TITLE=x"}) + Bytes{1, 0xFF, 0}, "x"},
      {"the identification header", kVorbisId, ""},
      {"Vorbis setup header", Bytes{5} + B("vorbis") + CommentList({"TITLE=x"}), ""},
      {"Opus in other case", B("opustags") + CommentList({"TITLE=x"}), ""},
      {"magic alone", B("OpusTags"), ""},
      {"nothing", {}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirstValues(OggCommentPacketValues(c.packet, TextEncoding::cp1252)).title, c.title) << c.what;
}

// Each control byte becomes one '#', so "\r\n" gives two. Tabs at either end are trimmed away
// instead, and only the one inside "Tab\tbed" turns into '#'. A zero byte ends the value; that
// case needs the sv suffix, since a plain literal would already stop at the zero. The "\x01" for
// the omega marks a character that code page 1252 lacks and is not turned into '#'.
TEST(VorbisComments, ValuesAreDecodedWithControlBytesAsHashAndTrimmed) {
  struct Case {
    std::string_view comment;
    Text out;
  } cases[] = {
      {"TITLE=Line1\nLine2", "Line1#Line2"},
      {"TITLE=a\r\nb\x01\x1F", "a##b##"},
      {"TITLE=\tTabbed", "Tabbed"},  // a blank at the end
      {"TITLE=Tab\tbed", "Tab#bed"},
      {"TITLE=\t \t", ""},
      {"TITLE=  Padded ", "Padded"},
      {"TITLE=\xC2\xA0No-break\xC2\xA0", "No-break"},
      {"TITLE=\xC2\xA0", ""},
      {"TITLE= \xC2\xA0 ", ""},
      {"TITLE=Song\0junk"sv, "Song"},
      {"TITLE=Stra\xC3\x9F" "e", "Straße"},
      {"TITLE=\xE2\x82\xAC 5", "€ 5"},
      {"TITLE=Caf\xE9", "Caf\xE9"},         // not UTF-8: byte for byte
      {"TITLE=\xCE\xA9mega", "\x01mega"},   // beyond code page 1252
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirstValues(OggCommentPacketValues(VorbisCommentHeader({c.comment}), TextEncoding::cp1252)).title, c.out)
        << c.comment;
}

TEST(VorbisComments, OnlyCommentsWhollyWithinTheListCount) {
  // The vendor length and vendor text, 6 bytes in all, that come before the comment count.
  const Bytes start = LittleEndian32(2) + B("v1");
  // Claims 10 comments but holds two. The size is 6 + 4 for the count + 14 for the title + 15 for
  // the artist = 39 bytes. Cutting 13 leaves 26, which is two bytes into the artist's length
  // field; cutting 1 leaves the artist's text one byte short, and then the whole comment is
  // dropped rather than shortened.
  const Bytes twoComments = start + LittleEndian32(10) + LittleEndian32(10) + B("TITLE=Song") +
                            LittleEndian32(11) + B("ARTIST=Band");
  // n must not exceed the size of b, as the end iterator is computed without a check.
  auto cut = [](const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); };
  // The vendor length 0xFFFFFFFF is the overflow case: added in 32 bits to the 4 bytes already
  // read, it would wrap round to 3 and seem to lie within the list.
  struct Case {
    const char* what;
    Bytes list;
    Text title, artist;
  } cases[] = {
      {"count larger than what is there", twoComments, "Song", "Band"},
      {"comment running past the list", start + LittleEndian32(1) + LittleEndian32(1000) + B("TITLE=Song"), "", ""},
      {"the last comment cut short", cut(twoComments, twoComments.size() - 1), "Song", ""},
      {"cut inside a length", cut(twoComments, twoComments.size() - 13), "Song", ""},
      {"cut inside the count", start + Bytes{1, 0}, "", ""},
      {"cut inside the vendor", LittleEndian32(20) + B("vendor"), "", ""},
      {"vendor longer than anything", LittleEndian32(0xFFFFFFFF) + B("TITLE=Song"), "", ""},
      {"cut inside the vendor length", Bytes{2, 0}, "", ""},
      {"nothing", {}, "", ""},
      {"zero-length comments skipped",
       start + LittleEndian32(3) + LittleEndian32(0) + LittleEndian32(0) + LittleEndian32(7) + B("TITLE=x"), "x", ""},
  };
  for (const Case& c : cases) {
    TagFields t = FirstValues(CommentListValues(c.list, TextEncoding::cp1252));
    EXPECT_EQ(t.title, c.title) << c.what;
    EXPECT_EQ(t.artist, c.artist) << c.what;
  }
}

TEST(OggPages, PageHeaderFieldsAndLacingTable) {
  // The lacing values 255, 255 and 10 add up to the body of 520 bytes, and the header is 27 fixed
  // bytes plus 3 lacing values, so 30. All four bytes of the serial and of the sequence number
  // differ, so a wrong byte order would show.
  Bytes page = OggPageBytes(0x05, 0x01020304, 0x0A0B0C0D, {255, 255, 10}, Bytes(520, 'x'));
  std::optional<OggPage> got = ParseOggPage(page);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->flags, 0x05);
  EXPECT_EQ(got->serial, 0x01020304u);
  EXPECT_EQ(got->sequence, 0x0A0B0C0Du);
  EXPECT_EQ(got->segments, 3);
  EXPECT_EQ(got->headerBytes, 30u);
  EXPECT_EQ(got->bodyBytes, 520u);

  Bytes badVersion = page;
  // Byte 4 is the version, directly after the four bytes of the capture pattern "OggS".
  badVersion[4] = 1;
  Bytes badCapture = page;
  badCapture[3] = 's';
  EXPECT_FALSE(ParseOggPage(badVersion));
  EXPECT_FALSE(ParseOggPage(badCapture));
  EXPECT_FALSE(ParseOggPage(std::span(page).first(29))) << "lacing table cut off";
  EXPECT_FALSE(ParseOggPage(std::span(page).first(26))) << "header cut off";
  EXPECT_TRUE(ParseOggPage(std::span(page).first(30))) << "the body is not needed";
}

// The comment packet as the page walk gathers it from the file's bytes.
Bytes GatheredPacket(const Bytes& file) {
  // No comments found and an empty packet both come back as empty bytes, so the cases below cannot
  // tell these two apart.
  MemoryByteSource source(file);
  std::optional<OggComments> comments = OggStreamComments(source, kOggHeadBytes);
  return comments ? comments->packet : Bytes();
}

// As with cut above, n must be at most the size of b.
Bytes Prefix(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); }

TEST(OggPages, TheCommentPacketIsGatheredAcrossPages) {
  // 1,300 bytes: five full segments and one of 25 bytes.
  const Bytes comments = VorbisCommentHeader({"TITLE=" + std::string(1256, 't'), "ARTIST=B"});
  // The page contents and cut offsets below are worked out from this size, so the test stops here
  // if the helper ever frames the comments differently.
  ASSERT_EQ(comments.size(), 1300u);
  const Bytes audio(100, 'a');
  // The identification packet alone, then the comments in pages of two
  // segments: pages 1 and 2 hold 510 bytes of them each, page 3 the rest.
  const std::vector<Bytes> pages = OggPages({kVorbisId, comments, audio}, 2);
  // Changes one byte in a copy of the pages, so the cases do not affect each other. Offset 4 is
  // the version and offset 5 the flags, where 1 means continued and 2 the first page of a stream.
  auto changed = [&](std::size_t page, std::size_t at, std::uint8_t value) {
    std::vector<Bytes> p = pages;
    p[page][at] = value;
    return Joined(p);
  };
  // The pages after the removed one keep their sequence numbers, which leaves a gap in the count.
  auto without = [&](std::size_t page) {
    std::vector<Bytes> p = pages;
    p.erase(p.begin() + static_cast<std::ptrdiff_t>(page));
    return Joined(p);
  };
  const Bytes file = Joined(pages);
  // Where page 2 starts in the file. Its header takes 27 bytes and its two lacing values 2, so
  // page2 + 28 cuts inside the table and nothing of that page counts. page2 + 29 + 100 leaves 100
  // bytes of its body, which are kept after the 510 from page 1.
  const std::size_t page2 = pages[0].size() + pages[1].size();
  // A complete first page with a serial of its own. It must neither add to the packet nor disturb
  // the sequence of the stream being followed.
  const Bytes otherStream = OggPageBytes(2, 99, 0, {3}, B("xyz"));
  // A lacing value below 255 ends a packet, so 510 bytes need 255, 255 and 0. With two segments to
  // a page, the 0 falls on the next page.
  const Bytes exactlyTwoSegments(510, 'e');
  struct Case {
    const char* what;
    Bytes file;
    Bytes packet;
  } cases[] = {
      {"whole", file, comments},
      {"one page for all but the first packet", Joined(OggPages({kVorbisId, comments, audio}, 255)), comments},
      {"a packet of whole segments ends with a zero lacing value",
       Joined(OggPages({kVorbisId, exactlyTwoSegments, audio}, 2)), exactlyTwoSegments},
      {"another stream's pages are stepped over",
       Joined({pages[0], otherStream, pages[1], otherStream, pages[2], pages[3]}), comments},
      {"cut inside a page's body", Prefix(file, page2 + 29 + 100), Prefix(comments, 510 + 100)},
      {"cut inside a lacing table", Prefix(file, page2 + 28), Prefix(comments, 510)},
      {"cut inside the identification page", Prefix(file, pages[0].size() - 1), {}},
      {"a later page of another version", changed(3, 4, 1), Prefix(comments, 1020)},
      {"a later page without the continued flag", changed(3, 5, 0), Prefix(comments, 1020)},
      {"a new packet marked as continued", changed(1, 5, 1), {}},
      {"a page missing", without(3), Prefix(comments, 1020)},
      {"the first page not marked as first", changed(0, 5, 0), {}},
      {"not Ogg", B("RIFF") + file, {}},
      {"only the identification packet", pages[0], {}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    Bytes got = GatheredPacket(c.file);
    // The sizes are compared first and the bytes through EXPECT_TRUE, so a failure prints two
    // numbers rather than a dump of both packets.
    EXPECT_EQ(got.size(), c.packet.size()) << c.what;
    EXPECT_TRUE(got == c.packet) << c.what;
  }
}

// Records the reads, to show what a file costs.
class CountingSource : public ByteSource {
 public:
  explicit CountingSource(std::span<const std::uint8_t> bytes) : inner_(bytes) {}
  std::int64_t Size() override { return inner_.Size(); }
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    // Notes the size asked for, not the number of bytes delivered, so a read beyond the end of a
    // short file is recorded in full.
    reads.push_back({position, out.size()});
    return inner_.ReadAt(position, out);
  }
  Text ReadError() const override { return Text(); }
  std::vector<std::pair<std::uint64_t, std::size_t>> reads;

 private:
  MemoryByteSource inner_;
};

TEST(OggPages, TheCommentPacketIsGatheredUpToTheReadLimit) {
  // A picture comment larger than the limit before the title: the title is
  // beyond what is read, yet the read stops there. The limit counts all that
  // is read, the page headers too; it is no end of the file.
  std::string picture = "METADATA_BLOCK_PICTURE=" + std::string(kMaxOggReadBytes, 'p');
  // ARTIST stands before the picture and TITLE after it, so the result shows on which side of the
  // limit each comment lay.
  Bytes file = Joined(OggPages({kVorbisId, VorbisCommentHeader({"ARTIST=Band", picture, "TITLE=Song"})}, 255));
  CountingSource source(file);
  TagRead read = OggTagsFromSource(source, TextEncoding::cp1252);
  std::size_t asked = 0;
  for (const auto& [position, n] : source.reads) asked += n;
  EXPECT_LE(asked, kMaxOggReadBytes);
  // The missing hundredth leaves room for what is read besides the packet. A full page has 27 +
  // 255 = 282 header bytes for 255 * 255 = 65,025 bytes of body, which is less than half a
  // percent.
  EXPECT_GE(GatheredPacket(file).size(), kMaxOggReadBytes / 100 * 99);
  TagFields tags = Finished(read, TextEncoding::cp1252);
  EXPECT_EQ(tags.title, "");
  EXPECT_EQ(tags.artist, "Band");
  // Reaching the limit is not reported as a problem: the fields found so far stand, and the title
  // is simply absent.
  EXPECT_EQ(read.problem, "");
}

TEST(OggTags, CommentsWithinTheHeadCostOneReadAndLaterOnesAreReadOn) {
  // As encoders write it: the setup header after the comments on their page.
  Bytes small = Joined(OggPages({kVorbisId, VorbisCommentHeader({"TITLE=Song"}), Bytes(5000, 's')}, 255));
  CountingSource head(small);
  EXPECT_EQ(Finished(OggTagsFromSource(head, TextEncoding::cp1252), TextEncoding::cp1252).title, "Song");
  // Compares the whole list of reads, so a second read, or a first one of another size, fails the
  // test.
  EXPECT_EQ(head.reads, (std::vector<std::pair<std::uint64_t, std::size_t>>{{0, kOggHeadBytes}}));

  // A cover of 200 KB in pages of 255 segments before the title.
  std::string picture = "METADATA_BLOCK_PICTURE=" + std::string(200'000, 'p');
  // The comment packet is recognized by its own opening bytes, so an OpusTags packet is read even
  // after a Vorbis identification packet.
  Bytes large = Joined(OggPages({kVorbisId, OpusTagsPacket({picture, "TITLE=Song", "TRACKNUMBER=4"})}, 255));
  CountingSource later(large);
  TagFields tags = Finished(OggTagsFromSource(later, TextEncoding::cp1252), TextEncoding::cp1252);
  EXPECT_EQ(tags.title, "Song");
  EXPECT_EQ(tags.track, "04");
  // The picture alone fills more than three pages of 65,025 bytes. The bound covers the first read
  // of the head as well.
  EXPECT_LE(later.reads.size(), 6u) << "read in windows, not page by page";
}

// With a title, the fields are made fit for file names: '/' becomes ',', ':' a blank, '<' and '>'
// round brackets, a '?' at the end leaves nothing, and "3/12" becomes "03". Without one, or with a
// title that trims to nothing, the other fields stay as they were read.
TEST(OggTags, FinishedOnlyWhenThereIsATitle) {
  ExpectFields(Finished(OggTagsFromBytes(OggVorbisHead({"TITLE=AC/DC: Live?", "ARTIST=a<b>", "TRACKNUMBER=3/12"}),
                                         TextEncoding::cp1252),
                        TextEncoding::cp1252),
               {"AC,DC  Live", "a(b)", "", "03"}, "with title");
  ExpectFields(Finished(OggTagsFromBytes(OggVorbisHead({"ARTIST=AC/DC", "TRACKNUMBER=3/12"}), TextEncoding::cp1252),
                        TextEncoding::cp1252),
               {"", "AC/DC", "", "3/12"}, "without title");
  ExpectFields(Finished(OggTagsFromBytes(OggVorbisHead({"TITLE=\xC2\xA0", "ARTIST=AC/DC"}), TextEncoding::cp1252),
                        TextEncoding::cp1252),
               {"", "AC/DC", "", ""}, "blank title");
}

// A FLAC metadata block header: last flag with type, 24-bit big-endian length.
Bytes FlacBlock(std::uint8_t typeAndLast, const Bytes& body) {
  // The length field has 24 bits, so a body must stay below 16 MiB. A body of 70,000 bytes is
  // 0x011170 and is written as 01 11 70.
  auto n = static_cast<std::uint32_t>(body.size());
  return Bytes{typeAndLast, static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
               static_cast<std::uint8_t>(n)} +
         body;
}

// In the first byte of a block, 0x80 marks the last one and the low seven bits give the type: 0x84
// is a last comment block, 0x86 a last picture, after which a further comment block is not looked
// at. With the block cut off by one byte, the track comment is incomplete and dropped, and
// Finished turns the missing track into "00" because there is a title.
TEST(FlacTags, TheCommentBlockIsFoundByTheBlockLengths) {
  const Bytes streamInfo = FlacBlock(0, Bytes(34, 0));
  const Bytes comments = CommentList({"TITLE=Song", "ARTIST=AC/DC", "TRACKNUMBER=9"});
  // The picture holds a comment block's bytes: only the lengths lead to the real one.
  const Bytes picture = FlacBlock(6, FlacBlock(4, CommentList({"TITLE=Fake"})) + Bytes(70'000, 'p'));
  const Bytes audio(100, 0xFF);
  struct Case {
    const char* what;
    Bytes file;
    TagFields out;
  } cases[] = {
      {"after the stream info", B("fLaC") + streamInfo + FlacBlock(0x84, comments) + audio,
       {"Song", "AC,DC", "", "09"}},
      {"after a picture", B("fLaC") + streamInfo + picture + FlacBlock(4, comments) + FlacBlock(0x81, Bytes(8, 0)),
       {"Song", "AC,DC", "", "09"}},
      {"without a title", B("fLaC") + streamInfo + FlacBlock(0x84, CommentList({"ARTIST=AC/DC"})),
       {"", "AC/DC", "", ""}},
      {"the block cut off", B("fLaC") + streamInfo + Prefix(FlacBlock(0x84, comments), 4 + comments.size() - 1),
       {"Song", "AC,DC", "", "00"}},
      {"no comment block", B("fLaC") + streamInfo + FlacBlock(0x86, Bytes(10, 0)) + FlacBlock(4, comments), {}},
      {"an invalid block before", B("fLaC") + FlacBlock(127, {}) + FlacBlock(4, comments), {}},
      {"a block running past the file", B("fLaC") + Prefix(picture, 5000), {}},
      {"not FLAC", B("fLaX") + FlacBlock(0x84, comments), {}},
      {"only the magic", B("fLaC"), {}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    MemoryByteSource source(c.file);
    ExpectFields(Finished(FlacTagsFromSource(source, TextEncoding::cp1252), TextEncoding::cp1252), c.out, c.what);
  }
}

}  // namespace
