// Ogg files of several logical streams: which stream's comments are read,
// how its pages are told apart from the others', where the walk ends, and
// the format fixtures of the Ogg family.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tags/ogg_pages.h"
#include "tags/vorbis_comments.h"
#include "tests/support/format_fixtures.h"
#include "tests/support/probed_source.h"
#include "tests/tags/tag_bytes.h"

namespace {

using namespace std::literals;

// The first packet of each kind of stream; nothing past the marker is read.
const Bytes kVorbisId = VorbisIdHeader();
const Bytes kOpusHead = B("OpusHead") + Bytes(11, 0);
const Bytes kSpeexHeader = B("Speex   ") + Bytes(72, 0);
const Bytes kTheoraId = Bytes{0x80} + B("theora") + Bytes(35, 0);
const Bytes kFishead = B("fishead\0"sv) + Bytes(56, 0);
const Bytes kKateId = Bytes{0x80} + B("kate\0\0\0"sv) + Bytes(56, 0);

// A Vorbis setup header: the third packet, after the comments.
const Bytes kVorbisSetup = Bytes{5} + B("vorbis") + Bytes(40, 0);

// A FLAC metadata block header (last flag with type, 24-bit big-endian
// length) and its body.
Bytes FlacBlock(std::uint8_t typeAndLast, const Bytes& body) {
  return Bytes{typeAndLast} + BigEndian(static_cast<std::uint32_t>(body.size()), 3) + body;
}

// The first packet of FLAC in Ogg: its marker, mapping version 1.0, the
// count of header packets after it, then "fLaC" and STREAMINFO.
Bytes FlacFirstPacket(std::uint16_t headerPackets) {
  return Bytes{0x7F} + B("FLAC") + Bytes{1, 0} + BigEndian(headerPackets, 2) + B("fLaC") + FlacBlock(0, Bytes(34, 0));
}

// The page with more header type flags set (the last page of its stream).
Bytes Flagged(Bytes page, std::uint8_t flags) {
  page[5] |= flags;
  return page;
}

// Pages of a stream of serial 9 that is no audio stream: its first page,
// then count pages of three bytes each.
std::vector<Bytes> VideoPages(std::size_t count) {
  std::vector<Bytes> pages{OggPageBytes(kOggFirstPage, 9, 0, {static_cast<std::uint8_t>(kTheoraId.size())}, kTheoraId)};
  for (std::uint32_t i = 1; i <= count; ++i) pages.push_back(OggPageBytes(0, 9, i, {3}, B("vid")));
  return pages;
}

Bytes Prefix(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); }

Text Field(const TagRead& read, TagField field) { return FirstValue(read.values[field]); }

TEST(OggStreams, TheCommentsComeFromTheFirstAudioStreamToBegin) {
  const std::vector<Bytes> vorbis =
      OggPages({kVorbisId, VorbisCommentHeader({"TITLE=Vorbis", "AUTHOR=Writer"}), kVorbisSetup}, 255, 1);
  const std::vector<Bytes> opus = OggPages({kOpusHead, OpusTagsPacket({"TITLE=Opus"})}, 255, 2);
  const std::vector<Bytes> speex = OggPages({kSpeexHeader, CommentList({"TITLE=Speex", "author=Writer"})}, 255, 3);
  // Theora and Kate have comment headers of their own.
  const std::vector<Bytes> theora =
      OggPages({kTheoraId, Bytes{0x81} + B("theora") + CommentList({"TITLE=Video"})}, 255, 4);
  const std::vector<Bytes> kate =
      OggPages({kKateId, Bytes{0x81} + B("kate\0\0\0"sv) + CommentList({"TITLE=Subtitles"})}, 255, 6);
  // The fishead, a fisbone, and the empty last packet, a page each.
  const std::vector<Bytes> skeleton = OggPages({kFishead, B("fisbone\0"sv) + Bytes(44, 0), {}}, 1, 5);
  const Bytes audioFrame{0xFF, 0xF8, 0x69, 0x08, 0, 0};
  const Bytes lateComments = FlacBlock(4, CommentList({"TITLE=Late"}));
  struct Case {
    const char* what;
    Bytes file;
    Text title, artist;
  } cases[] = {
      {"Vorbis, whose author is no artist", Joined(vorbis), "Vorbis", ""},
      {"Opus", Joined(opus), "Opus", ""},
      {"Speex: a bare list, the author as the artist", Joined(speex), "Speex", "Writer"},
      {"FLAC: the comment block after STREAMINFO",
       Joined(OggPages(
           {FlacFirstPacket(2), FlacBlock(4, CommentList({"TITLE=FLAC"})), FlacBlock(0x81, Bytes(8, 0)), audioFrame},
           255)),
       "FLAC", ""},
      {"FLAC: a picture over two pages before the comment block, a block's bytes inside it",
       Joined(OggPages({FlacFirstPacket(2), FlacBlock(6, lateComments + Bytes(70'000, 'p')),
                        FlacBlock(0x84, CommentList({"TITLE=FLAC"}))},
                       255)),
       "FLAC", ""},
      {"FLAC: the last block before any comment block",
       Joined(OggPages({FlacFirstPacket(0), FlacBlock(0x81, Bytes(8, 0)), lateComments}, 255)), "", ""},
      {"FLAC: an audio frame before any comment block",
       Joined(OggPages({FlacFirstPacket(0), FlacBlock(3, Bytes(18, 0)), audioFrame, lateComments}, 255)), "", ""},
      {"FLAC: an empty header packet", Joined(OggPages({FlacFirstPacket(0), {}, lateComments}, 255)), "", ""},
      {"a Theora stream first", Joined({theora[0], vorbis[0], theora[1], vorbis[1]}), "Vorbis", ""},
      {"a Skeleton stream first",
       Joined({skeleton[0], speex[0], skeleton[1], speex[1], Flagged(skeleton[2], kOggLastPage)}), "Speex", "Writer"},
      {"a stream of an unknown kind first", Joined({kate[0], opus[0], kate[1], opus[1]}), "Opus", ""},
      {"two audio streams: the one that begins first", Joined({opus[0], vorbis[0], vorbis[1], opus[1]}), "Opus", ""},
      {"no audio stream", Joined(theora), "", ""},
      {"an audio stream that begins after the first pages", Joined({theora[0], theora[1], vorbis[0], vorbis[1]}), "",
       ""},
      {"a second packet that is no comment packet",
       Joined(OggPages({kVorbisId, Bytes{5} + B("vorbis") + CommentList({"TITLE=Setup"})}, 255)), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TagRead read = OggTagsFromBytes(c.file, TextEncoding::utf8);
    EXPECT_EQ(Field(read, TagField::title), c.title);
    EXPECT_EQ(Field(read, TagField::artist), c.artist);
    EXPECT_EQ(read.problem, "");
  }
}

TEST(OggStreams, TheStreamsPagesAreToldApartBySerialAndFollowTheirOwnSequence) {
  // The comment packet over three pages of two segments, the title on the
  // last of them.
  const Bytes comments = VorbisCommentHeader({"ARTIST=Band", "GENRE=" + std::string(1000, 'g'), "TITLE=Vorbis"});
  const std::vector<Bytes> vorbis = OggPages({kVorbisId, comments, kVorbisSetup}, 2, 1);
  ASSERT_EQ(vorbis.size(), 4u);
  const std::vector<Bytes> video = VideoPages(3);
  const std::vector<Bytes> opus = OggPages({kOpusHead, OpusTagsPacket({"TITLE=Opus"})}, 255, 2);
  auto interleaved = [](const std::vector<Bytes>& own, const std::vector<Bytes>& other) {
    return Joined({own[0], other[0], own[1], other[1], own[2], other[2], own[3]});
  };
  // The stream with its third page changed at one byte.
  auto changed = [&](std::size_t at, std::uint8_t value) {
    std::vector<Bytes> own = vorbis;
    own[2][at] = value;
    return own;
  };
  struct Case {
    const char* what;
    Bytes file;
    Text title;
  } cases[] = {
      {"one stream", Joined(vorbis), "Vorbis"},
      {"another stream's pages between the comment's pages", interleaved(vorbis, video), "Vorbis"},
      {"another audio stream's pages between them",
       Joined({vorbis[0], opus[0], vorbis[1], opus[1], vorbis[2], vorbis[3]}), "Vorbis"},
      {"a gap in the other stream's sequence", interleaved(vorbis, {video[0], video[1], video[3]}), "Vorbis"},
      {"a gap in the stream's own sequence", Joined({vorbis[0], video[0], vorbis[1], video[1], vorbis[3]}), ""},
      {"a page of the comment's under another serial", interleaved(changed(14, 3), video), ""},
      {"a later page of the comment's not marked as continued", interleaved(changed(5, 0), video), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TagRead read = OggTagsFromBytes(c.file, TextEncoding::utf8);
    EXPECT_EQ(Field(read, TagField::title), c.title);
    EXPECT_EQ(Field(read, TagField::artist), "Band") << "what was gathered before the break";
    EXPECT_EQ(read.problem, "") << "a break in the pages is no end of the file";
  }
}

TEST(OggStreams, TheWalkEndsWhereNoCommentsCanFollow) {
  const std::vector<Bytes> vorbis = OggPages({kVorbisId, VorbisCommentHeader({"TITLE=Vorbis"})}, 255, 1);
  const std::vector<Bytes> opus = OggPages({kOpusHead, OpusTagsPacket({"TITLE=Opus"})}, 255, 2);
  // Pages beyond the head, read only when the walk goes on to them.
  const Bytes farPages = Joined(VideoPages(30'000));
  auto withOtherPages = [&](std::size_t count) {
    std::vector<Bytes> pages = VideoPages(count - 1);
    pages.insert(pages.begin(), vorbis[0]);
    pages.push_back(vorbis[1]);
    return Joined(pages);
  };
  struct Case {
    const char* what;
    Bytes file;
    Text title;
    int reads;
  } cases[] = {
      {"the comments read", Joined(vorbis) + farPages, "Vorbis", 1},
      {"the stream ends on its first page", Joined({Flagged(vorbis[0], kOggLastPage), opus[0], opus[1]}) + farPages, "",
       1},
      {"FLAC's headers end without comments",
       Joined(OggPages({FlacFirstPacket(1), FlacBlock(0x81, Bytes(8, 0))}, 255)) + farPages, "", 1},
      {"the first pages end without an audio stream", Joined(VideoPages(1)) + Joined(vorbis) + farPages, "", 1},
      {"as many pages of other streams as are looked at", withOtherPages(kMostOtherPages), "Vorbis", 2},
      {"one more", withOtherPages(kMostOtherPages + 1), "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbedSource file(c.file);
    TagRead read = OggTagsFromSource(file, TextEncoding::utf8);
    EXPECT_EQ(Field(read, TagField::title), c.title);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(file.reads, c.reads);
  }
}

TEST(OggStreams, TheWalkReadsNoMoreThanItsLimitInAll) {
  // A FLAC picture larger than the limit before the comment block: the walk
  // over the stream's own pages is bounded too, not only the comment packet
  // and the pages of other streams.
  const Bytes file = Joined(OggPages(
      {FlacFirstPacket(2), FlacBlock(6, Bytes(kMaxOggReadBytes, 'p')), FlacBlock(0x84, CommentList({"TITLE=FLAC"}))},
      255));
  ProbedSource source(file);
  TagRead read = OggTagsFromSource(source, TextEncoding::utf8);
  EXPECT_EQ(Field(read, TagField::title), "");
  EXPECT_EQ(read.problem, "") << "the limit is no end of the file";
  EXPECT_LE(source.askedBytes, kMaxOggReadBytes);
}

TEST(OggStreams, ACommentPacketThatTheFileCutsShortBeforeTheTitleIsAProblem) {
  // The title on the last of three pages of the comment packet, the artist
  // on the first.
  const std::vector<Bytes> vorbis = OggPages(
      {kVorbisId, VorbisCommentHeader({"ARTIST=Band", "GENRE=" + std::string(1000, 'g'), "TITLE=Vorbis"})}, 2, 1);
  const std::vector<Bytes> titleFirst = OggPages(
      {kVorbisId, VorbisCommentHeader({"TITLE=Vorbis", "GENRE=" + std::string(1000, 'g'), "ARTIST=Band"})}, 2, 1);
  ASSERT_EQ(vorbis.size(), 4u);
  const Bytes file = Joined(vorbis);
  const std::size_t page2 = vorbis[0].size() + vorbis[1].size();
  // A picture block and the comment block's start on one page.
  const Bytes flac = Joined(
      OggPages({FlacFirstPacket(2), FlacBlock(6, Bytes(100, 'p')), FlacBlock(4, CommentList({"TITLE=FLAC"}))}, 255));
  const std::size_t flacPage1 = OggPages({FlacFirstPacket(2)}, 255)[0].size();
  const Bytes video = Joined(VideoPages(3));
  auto cut = [](std::size_t at) { return "tag cut short at byte " + std::to_string(at); };
  struct Case {
    const char* what;
    Bytes file;
    Text title;
    Text problem;
  } cases[] = {
      {"cut inside a page's body", Prefix(file, page2 + 29 + 100), "", cut(page2 + 29 + 100)},
      {"cut at a page's end with the packet running on", Prefix(file, page2 + vorbis[2].size()), "",
       cut(page2 + vorbis[2].size())},
      {"cut inside a page header", Prefix(file, page2 + 10), "", cut(page2 + 10)},
      {"cut inside a lacing table", Prefix(file, page2 + 28), "", cut(page2 + 28)},
      {"cut after the first page", vorbis[0], "", cut(vorbis[0].size())},
      {"cut inside the first page", Prefix(file, vorbis[0].size() - 1), "", cut(vorbis[0].size() - 1)},
      {"cut after the title", Prefix(Joined(titleFirst), file.size() - 5), "Vorbis", ""},
      {"cut among the pages of other streams", Joined({vorbis[0], video}), "", cut(vorbis[0].size() + video.size())},
      {"FLAC: cut inside a picture before the comment block", Prefix(flac, flacPage1 + 30 + 50), "",
       cut(flacPage1 + 30 + 50)},
      {"FLAC: cut inside the comment block", Prefix(flac, flac.size() - 5), "", cut(flac.size() - 5)},
      {"the whole file", file, "Vorbis", ""},
      {"no audio stream, its pages cut short", Prefix(video, video.size() - 2), "", ""},
      {"not Ogg", B("RIFF") + file, "", "not an Ogg file"},
      {"cut inside the first page header", Prefix(file, 20), "", "not an Ogg file"},
      {"nothing", {}, "", "not an Ogg file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TagRead read = OggTagsFromBytes(c.file, TextEncoding::utf8);
    EXPECT_EQ(Field(read, TagField::title), c.title);
    EXPECT_EQ(read.problem, c.problem);
  }
  // A file that claims more bytes than it holds is cut where they end.
  const Bytes held = Prefix(file, page2 + 100);
  MemoryByteSource stub(held, std::int64_t{1} << 62);
  EXPECT_EQ(OggTagsFromSource(stub, TextEncoding::utf8).problem, cut(held.size()));
}

// Reads a whole file of tests/fixtures/formats.
Bytes FixtureBytes(const std::string& name) {
  std::ifstream file(kFormatDir + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Each Ogg file of the fixtures, read with the reads it costs: those whose
// comments lie beyond the head, past a Theora stream's headers or a cover,
// are read on in windows.
TEST(OggStreams, TheOggFixturesGiveTheirTags) {
  const std::map<std::string, int> reads{
      {"vorbis_oggenc_tags.oga", 1},
      {"opus_opusenc_tags.opus", 2},
      {"speex_speexenc_tags.spx", 1},
      {"speex_speexenc_skeleton.spx", 1},
      {"oggflac_flac_tags.oga", 1},
      {"ogg_theora_first_vorbis.ogg", 3},
      {"ogg_vorbis_comment_interleaved.ogg", 3},
  };
  for (const FormatFixture& fixture : LoadFormatFixtures()) {
    const std::string& name = fixture.name;
    if (!name.starts_with("speex_") && !name.starts_with("oggflac_") && !name.starts_with("ogg_") &&
        !name.starts_with("opus_") && !name.starts_with("vorbis_"))
      continue;
    SCOPED_TRACE(name);
    const Bytes bytes = FixtureBytes(name);
    ProbedSource file(bytes);
    const TagRead read = OggTagsFromSource(file, TextEncoding::utf8);
    EXPECT_EQ(read.problem, "");
    for (TagField field : kFormatColumns)
      EXPECT_EQ(read.values[field], fixture.expected[field]) << "field " << static_cast<int>(field);
    ASSERT_TRUE(reads.contains(name)) << "the reads it costs";
    EXPECT_EQ(file.reads, reads.at(name));
  }
}

}  // namespace
