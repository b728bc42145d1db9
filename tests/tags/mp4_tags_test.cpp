/*
 * Checks the MP4 tag reader on files that are mostly built in memory, box within box, by small
 * helpers that return bytes. A test lists such files as cases with the fields and the problem text
 * it expects; RunCases reads each one and compares the whole result. Where it matters which bytes
 * are touched, a source that records its reads stands in for the file, so that huge files can be
 * tested without holding them. Files from the fixtures folder and the table of genre names are
 * checked at the end. Positions in the expected problems are added up from the helpers' sizes, so
 * they follow when a helper changes.
 */
#include "tags/mp4_tags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tags/genres.h"
#include "tests/support/format_fixtures.h"
#include "tests/tags/read_fields.h"
#include "tests/tags/tag_bytes.h"
#include "text/cp1252.h"

namespace {

using namespace std::string_view_literals;

// The iTunes item names, the copyright sign as the byte 0xA9.
std::string Copyright(std::string_view name) { return "\xA9" + std::string(name); }
const std::string kNam = Copyright("nam"), kArt = Copyright("ART"), kAlb = Copyright("alb"), kDay = Copyright("day"),
                  kGen = Copyright("gen"), kWrt = Copyright("wrt");

// Filled from the last byte backwards, the lowest 8 bits first: 0x0102 gives six zero bytes, then
// 1, then 2.
Bytes BigEndian64(std::uint64_t v) {
  Bytes out(8);
  for (std::size_t i = 8; i-- > 0; v >>= 8) out[i] = static_cast<std::uint8_t>(v);
  return out;
}

// A box with a 32-bit size that counts its header.
Bytes Box(std::string_view type, const Bytes& payload) {
  // The 8 are four bytes of size and four of type, so a payload of 20 bytes gives a box that says
  // 28.
  return BigEndian(static_cast<std::uint32_t>(payload.size() + 8), 4) + B(type) + payload;
}
// A box whose 32-bit size is whatever it claims (0: to the end).
Bytes ClaimingBox(std::uint32_t size, std::string_view type, const Bytes& payload) {
  return BigEndian(size, 4) + B(type) + payload;
}
// Size 1 and a 64-bit size after the type.
Bytes LargeBox(std::string_view type, const Bytes& payload) {
  // The header is 16 bytes here: the 1 that announces the long form, the type and the 64-bit size.
  // An empty payload therefore gives size 16, the least such a box can have.
  return BigEndian(1, 4) + B(type) + BigEndian64(payload.size() + 16) + payload;
}
// The long form with a size that need not fit the payload, for boxes that lie or whose contents
// are left out.
Bytes ClaimingLargeBox(std::uint64_t size, std::string_view type, const Bytes& payload) {
  return BigEndian(1, 4) + B(type) + BigEndian64(size) + payload;
}

// A data box: type indicator, locale, value.
Bytes Data(std::uint32_t indicator, const Bytes& value) {
  // The value starts after 8 bytes of prefix, four for the type indicator and four zero bytes of
  // locale. A data box with less than that has no value.
  return Box("data", BigEndian(indicator, 4) + Bytes(4, 0) + value);
}
// Indicator 1 marks UTF-8. The tests also use 0 for implicit, 2 for UTF-16 and 21 for a signed
// integer.
Bytes TextData(std::u8string_view text) { return Data(1, Utf8(text)); }
Bytes TextItem(std::string_view name, std::u8string_view text) { return Box(name, TextData(text)); }
// trkn and disk: two bytes zero, the number, the total, and for trkn two
// bytes zero more.
Bytes PairItem(std::string_view name, std::uint16_t number, std::uint16_t total) {
  // PairItem("trkn", 3, 12) has the value 0 0 0 3 0 12 0 0. The tests for shorter values build
  // their boxes by hand.
  return Box(name, Data(0, Bytes{0, 0} + BigEndian(number, 2) + BigEndian(total, 2) + Bytes{0, 0}));
}
// The number in gnre is one more than the index GenreName takes: 18 here is GenreName(17), Rock.
Bytes GenreItem(std::uint16_t number) { return Box("gnre", Data(0, BigEndian(number, 2))); }

// 28 bytes in all: the header, a brand, a version and three more brands. The positions the tests
// work out start from this size.
Bytes Ftyp() { return Box("ftyp", B("M4A ") + BigEndian(0x200, 4) + B("M4A mp42isom")); }
// The filler is not zero, so audio taken for boxes by mistake would not pass for empty space. By
// default the box has 72 bytes, which puts what follows ftyp and mdat at byte 100.
Bytes Mdat(std::size_t n = 64) { return Box("mdat", Bytes(n, 0x55)); }
Bytes Hdlr() { return Box("hdlr", Bytes(8, 0) + B("mdirappl") + Bytes(9, 0)); }
Bytes Ilst(const Bytes& items) { return Box("ilst", items); }
// meta as iTunes writes it, a full box (version and flags), or as QuickTime
// does, without them.
Bytes Meta(const Bytes& children, bool fullBox = true) {
  // The two forms differ in where the first child begins, at byte 4 or at byte 0 of the payload,
  // and nothing in meta's own header says which one it is.
  return Box("meta", (fullBox ? Bytes(4, 0) : Bytes()) + children);
}
Bytes Udta(const Bytes& children) { return Box("udta", children); }
// A movie header and a track before the tags, as every writer puts them.
Bytes MoovBefore() { return Box("mvhd", Bytes(100, 0)) + Box("trak", Box("tkhd", Bytes(84, 0))); }
// The tags lie at moov, udta, meta, ilst, with hdlr before ilst in meta. The parameter takes the
// finished ilst box, and some tests append a further box to it, which then becomes its sibling in
// meta.
Bytes Moov(const Bytes& ilst, bool fullMeta = true) {
  return Box("moov", MoovBefore() + Udta(Meta(Hdlr() + ilst, fullMeta)));
}

// Constants at namespace scope in one source file are initialized in the order they are written,
// so this must stay below kNam, kArt and kAlb, and above kIlst, which is built from it.
const Bytes kItems =
    TextItem(kNam, u8"Song") + TextItem(kArt, u8"Band") + TextItem(kAlb, u8"Album") + PairItem("trkn", 3, 12);
const Bytes kIlst = Ilst(kItems);

// ftyp, mdat, then moov: how ffmpeg and AtomicParsley leave most files.
Bytes MoovLast(const Bytes& moov) { return Ftyp() + Mdat() + moov; }

// Copies the UTF-8 bytes unchanged. Literals with a zero byte inside need the sv suffix, which
// carries the length; as a plain pointer the text would end at the zero.
Text U(std::u8string_view s) { return Text(s.begin(), s.end()); }

// A field that is not listed is expected to be unset, and the problem to be empty. So {} in a case
// means that nothing is found and nothing is complained about, while {{}, "..."} means no fields
// but a problem.
struct Expected {
  std::vector<std::pair<TagField, Text>> values;
  Text problem = Text();
};

// What kItems reads as. The pair 3 and 12 of trkn becomes the text "3/12".
const std::vector<std::pair<TagField, Text>> kSong = {
    {TagField::title, "Song"}, {TagField::artist, "Band"}, {TagField::album, "Album"}, {TagField::track, "3/12"}};

const char* FieldName(std::size_t i) {
  static const char* names[] = {"title", "artist",      "album", "track",   "disc",
                                "date",  "albumArtist", "genre", "composer"};
  return names[i];
}

// Goes over the whole range of fields and not just the listed ones, so that a field the reader
// fills in by mistake fails the test too.
void ExpectRead(const TagRead& read, const Expected& expected) {
  TagValues want;
  for (const auto& [field, value] : expected.values) want[field] = value;
  for (std::size_t i = 0; i < kTagFieldCount; ++i) EXPECT_EQ(read.values.values[i], want.values[i]) << FieldName(i);
  EXPECT_EQ(read.problem, expected.problem);
}

// For cases where the file fits in memory and the reads themselves are not looked at.
TagRead Read(const Bytes& file, TextEncoding encoding = TextEncoding::utf8) {
  MemoryByteSource source(file);
  return Mp4TagsFromSource(source, encoding);
}

struct Case {
  const char* what;
  Bytes file;
  Expected expected;
};

// The trace puts the case's name into the message of a failure. ExpectRead uses EXPECT and not
// ASSERT, so one failing case does not keep the later ones from running.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRead(Read(c.file), c.expected);
  }
}

std::string At(std::size_t n) { return std::to_string(n); }

// The tags count only on the path moov, udta, meta, ilst from the top level; an ilst on the same
// path inside a trak is left alone. Each step of the path is tried with a 32-bit and with a 64-bit
// size, and moov and ilst also with size 0.
TEST(Mp4Tags, MoovIsFoundWhereverItLiesAndBySizesOfEachKind) {
  const Bytes moovAfterLargeMdat = Ftyp() + LargeBox("mdat", Bytes(300, 0x55)) + Moov(kIlst);
  // Size 0 means up to the end of what encloses the box: the file for moov and mdat, meta for
  // ilst. An mdat of size 0 before moov thus swallows the moov, and the file counts as one without
  // tags. A file whose path to ilst simply stops is no error either, nor are 5 bytes after the
  // last box, too few for a header.
  RunCases({
      {"moov after mdat", MoovLast(Moov(kIlst)), {kSong}},
      {"moov before mdat", Ftyp() + Moov(kIlst) + Mdat(), {kSong}},
      {"free, wide and skip boxes around",
       Ftyp() + Box("free", Bytes(20, 0)) + Box("wide", {}) + Mdat() + Box("skip", Bytes(3, 1)) + Moov(kIlst) +
           Box("free", {}),
       {kSong}},
      {"mdat with a 64-bit size", moovAfterLargeMdat, {kSong}},
      {"moov with a 64-bit size",
       Ftyp() + Mdat() + LargeBox("moov", MoovBefore() + Udta(Meta(Hdlr() + kIlst))),
       {kSong}},
      {"udta, meta and ilst with 64-bit sizes",
       MoovLast(Box("moov", LargeBox("udta", LargeBox("meta", Bytes(4, 0) + LargeBox("ilst", kItems))))),
       {kSong}},
      {"moov of size 0 runs to the end",
       Ftyp() + Mdat() + ClaimingBox(0, "moov", MoovBefore() + Udta(Meta(kIlst))),
       {kSong}},
      {"mdat of size 0 after moov", Ftyp() + Moov(kIlst) + ClaimingBox(0, "mdat", Bytes(100, 0x55)), {kSong}},
      {"mdat of size 0 before moov takes the rest", Ftyp() + ClaimingBox(0, "mdat", Bytes(10, 0x55)) + Moov(kIlst), {}},
      {"ilst of size 0 within meta",
       MoovLast(Box("moov", Udta(Meta(Hdlr() + ClaimingBox(0, "ilst", kItems))))),
       {kSong}},
      {"no moov", Ftyp() + Mdat(), {}},
      {"moov without udta", MoovLast(Box("moov", MoovBefore())), {}},
      {"udta without meta", MoovLast(Box("moov", Udta(Box("name", B("x"))))), {}},
      {"meta without ilst", MoovLast(Box("moov", Udta(Meta(Hdlr())))), {}},
      {"udta with QuickTime's 4 zero bytes at its end",
       MoovLast(Box("moov", Udta(Meta(Hdlr() + kIlst) + Bytes(4, 0)))),
       {kSong}},
      {"a few bytes after the last box", Ftyp() + Mdat() + Bytes(5, 0), {}},
      {"ilst inside a trak is not the file's", MoovLast(Box("moov", Box("trak", Udta(Meta(kIlst))))), {}},
  });
}

// In the full form meta's payload starts with version and flags, in the other with the size of the
// first child. The flags 0 0 0 1 are the trap: taken as a box size, 1 would announce a 64-bit
// size. The cases with ilst first show that hdlr is not needed to tell the forms apart. With 3 or
// 4 bytes there is no room for a child, which is no problem to report.
TEST(Mp4Tags, MetaWithOrWithoutVersionAndFlags) {
  RunCases({
      {"full box, as iTunes", MoovLast(Moov(kIlst, true)), {kSong}},
      {"without, as QuickTime", MoovLast(Moov(kIlst, false)), {kSong}},
      {"without, ilst first", MoovLast(Box("moov", Udta(Meta(kIlst, false)))), {kSong}},
      {"full box, ilst first", MoovLast(Box("moov", Udta(Meta(kIlst, true)))), {kSong}},
      {"full box with flags", MoovLast(Box("moov", Udta(Box("meta", Bytes{0, 0, 0, 1} + Hdlr() + kIlst)))), {kSong}},
      {"meta of 3 bytes", MoovLast(Box("moov", Udta(Box("meta", Bytes(3, 0))))), {}},
      {"meta of 4 bytes", MoovLast(Box("moov", Udta(Box("meta", Bytes(4, 0))))), {}},
  });
}

TEST(Mp4Tags, ItemsGiveTheirFields) {
  // The items stand in another order than the expected fields, as a field is found by the item's
  // name and not by its place.
  const Bytes all = TextItem(kNam, u8"Titel") + TextItem(kArt, u8"Künstler") + TextItem(kAlb, u8"Album") +
                    PairItem("trkn", 7, 11) + TextItem("aART", u8"Alle") + TextItem(kDay, u8"2003-05-01") +
                    PairItem("disk", 1, 2) + TextItem(kGen, u8"Rock") + TextItem(kWrt, u8"Komponist");
  auto file = [](const Bytes& items) { return MoovLast(Moov(Ilst(items))); };
  // Put before the item under test, so that a case in which that item gives nothing still shows
  // that the ilst was read.
  const Bytes title = TextItem(kNam, u8"T");
  const std::pair<TagField, Text> t{TagField::title, "T"};
  // A number of 0 means there is none, so 0 of 12 gives no track at all, while a total of 0 is
  // left out: 3 and 0 give "3". A value of 2 bytes ends before the number. As a signed integer
  // 0xFF is -1 and gives nothing. For gnre the range is 1 to 192: 192 is GenreName(191), 193 lies
  // past the table. A genre as text and one as number are both kept, with a zero byte between
  // them.
  RunCases({
      {"every field",
       file(all),
       {{{TagField::title, "Titel"},
         {TagField::artist, U(u8"Künstler")},
         {TagField::album, "Album"},
         {TagField::track, "7/11"},
         {TagField::albumArtist, "Alle"},
         {TagField::date, "2003-05-01"},
         {TagField::disc, "1/2"},
         {TagField::genre, "Rock"},
         {TagField::composer, "Komponist"}}}},
      {"trkn without total", file(title + PairItem("trkn", 3, 0)), {{t, {TagField::track, "3"}}}},
      {"trkn of 4 bytes", file(title + Box("trkn", Data(0, Bytes{0, 0, 0, 3}))), {{t, {TagField::track, "3"}}}},
      {"trkn of 6 bytes", file(title + Box("trkn", Data(0, Bytes{0, 0, 0, 3, 0, 9}))), {{t, {TagField::track, "3/9"}}}},
      {"trkn number 0", file(title + PairItem("trkn", 0, 12)), {{t}}},
      {"trkn of 2 bytes", file(title + Box("trkn", Data(0, Bytes{0, 3}))), {{t}}},
      {"trkn as a signed integer", file(title + Box("trkn", Data(21, Bytes{5}))), {{t, {TagField::track, "5"}}}},
      {"trkn as a negative integer", file(title + Box("trkn", Data(21, Bytes{0xFF}))), {{t}}},
      {"trkn as text", file(title + Box("trkn", TextData(u8"4/10"))), {{t, {TagField::track, "4/10"}}}},
      {"trkn of another type", file(title + Box("trkn", Data(13, Bytes{0, 0, 0, 3, 0, 9}))), {{t}}},
      {"the greatest numbers", file(title + PairItem("trkn", 65535, 65535)), {{t, {TagField::track, "65535/65535"}}}},
      {"disk without total", file(title + Box("disk", Data(0, Bytes{0, 0, 0, 2}))), {{t, {TagField::disc, "2"}}}},
      {"gnre 18 is Rock", file(title + GenreItem(18)), {{t, {TagField::genre, "Rock"}}}},
      {"gnre 1 is Blues", file(title + GenreItem(1)), {{t, {TagField::genre, "Blues"}}}},
      {"gnre 192 is the last", file(title + GenreItem(192)), {{t, {TagField::genre, "Psybient"}}}},
      {"gnre 0", file(title + GenreItem(0)), {{t}}},
      {"gnre 193", file(title + GenreItem(193)), {{t}}},
      {"gnre 65535", file(title + GenreItem(65535)), {{t}}},
      {"gnre as a one-byte integer", file(title + Box("gnre", Data(21, Bytes{9}))), {{t, {TagField::genre, "Jazz"}}}},
      {"gnre as a four-byte integer",
       file(title + Box("gnre", Data(21, Bytes{0, 0, 0, 10}))),
       {{t, {TagField::genre, "Metal"}}}},
      {"gnre empty", file(title + Box("gnre", Data(0, {}))), {{t}}},
      {"gnre after ©gen",
       file(title + TextItem(kGen, u8"Krautrock") + GenreItem(18)),
       {{t, {TagField::genre, U(u8"Krautrock\0Rock"sv)}}}},
  });
}

// An item may hold several data boxes. Their texts are joined with a zero byte in the order of the
// file, and a value of blanks is dropped before that: "A", " " and "B" give A and B with one zero
// between them.
TEST(Mp4Tags, DataBoxesAndTheirTexts) {
  auto file = [](const Bytes& items) { return MoovLast(Moov(Ilst(items))); };
  // What cannot be used is passed over without a problem: a value of another type, a data box of 7
  // bytes where the prefix takes 8, a child that is no data box. Text marked as UTF-8 that is not
  // valid falls back to Latin-1, so the byte 0xE9 becomes é. A data box with size 5 has no end to
  // go on from, so it ends its own item, but the text before it stays and the next item is still
  // read.
  RunCases({
      {"several data boxes, several values",
       file(Box(kNam, TextData(u8"Eins") + TextData(u8"Zwei")) +
            Box(kArt, TextData(u8"A") + TextData(u8" ") + TextData(u8"B"))),
       {{{TagField::title, U(u8"Eins\0Zwei"sv)}, {TagField::artist, U(u8"A\0B"sv)}}}},
      {"a data box of another type is passed over",
       file(Box(kNam, Data(13, B("\xFF\xD8\xFF")) + TextData(u8"Song"))),
       {{{TagField::title, "Song"}}}},
      {"implicit type taken as UTF-8", file(Box(kNam, Data(0, Utf8(u8"Lied")))), {{{TagField::title, "Lied"}}}},
      {"UTF-16", file(Box(kNam, Data(2, Utf16(u"Straße", true)))), {{{TagField::title, U(u8"Straße")}}}},
      {"UTF-8 that is not is Latin-1", file(Box(kNam, Data(1, B("Caf\xE9")))), {{{TagField::title, U(u8"Café")}}}},
      {"trailing zero byte", file(Box(kNam, Data(1, B("Song\0"sv)))), {{{TagField::title, "Song"}}}},
      {"blanks trimmed", file(TextItem(kNam, u8" \tSong \u00A0")), {{{TagField::title, "Song"}}}},
      {"blank title", file(TextItem(kNam, u8"  ") + TextItem(kArt, u8"Band")), {{{TagField::artist, "Band"}}}},
      {"data box too short for its prefix",
       file(Box(kNam, Box("data", Bytes(7, 1)) + TextData(u8"Song"))),
       {{{TagField::title, "Song"}}}},
      {"other children of an item",
       file(Box(kNam, Box("name", B("x")) + TextData(u8"Song"))),
       {{{TagField::title, "Song"}}}},
      {"freeform items and a cover are passed over",
       file(Box("covr", Data(14, Bytes(300, 0x89))) +
            Box("----", Box("mean", Bytes(4, 0) + B("com.apple.iTunes")) + Box("name", Bytes(4, 0) + B("TITLE")) +
                            TextData(u8"Not this")) +
            TextItem(kNam, u8"This")),
       {{{TagField::title, "This"}}}},
      {"an item of size 0 runs to ilst's end",
       file(TextItem(kArt, u8"Band") + ClaimingBox(0, kNam, TextData(u8"Last"))),
       {{{TagField::title, "Last"}, {TagField::artist, "Band"}}}},
      {"a broken data box ends its item",
       file(Box(kNam, TextData(u8"Song") + ClaimingBox(5, "data", Bytes(20, 0))) + TextItem(kArt, u8"Band")),
       {{{TagField::title, "Song"}, {TagField::artist, "Band"}}}},
      {"an empty ilst", file({}), {}},
  });
}

TEST(Mp4Tags, TextIsWrittenInTheRunsEncoding) {
  // Not inside a test macro, which would spell it out in code page 1252.
  constexpr std::u8string_view title = u8"Příliš žluťoučký";
  // The title has letters that code page 1252 holds and some that it does not. The Ω of the artist
  // is not in it and has no plain letter to stand for it.
  const Bytes file = MoovLast(Moov(Ilst(TextItem(kNam, title) + TextItem(kArt, u8"Ωmega"))));
  const TagRead utf8 = Read(file, TextEncoding::utf8);
  EXPECT_EQ(utf8.values[TagField::title], U(title));
  const TagRead cp1252 = Read(file, TextEncoding::cp1252);
  // í, š, ž and ý have bytes of their own in code page 1252; ř, ť and č do not and come out as r,
  // t and c.
  EXPECT_EQ(cp1252.values[TagField::title], "Pr\xEDli\x9A \x9Elutou\x63k\xFD");
  // One lost character for the one letter Ω, though it takes two bytes in UTF-8.
  EXPECT_EQ(cp1252.values[TagField::artist], Text(1, kLostChar) + "mega");
}

// The first box must be an ftyp with a possible size; a good moov later in the file does not make
// up for it. A size of 4 is less than the header itself, so that ftyp does not count. An ftyp with
// nothing after it is an MP4 file without tags, and so no problem.
TEST(Mp4Tags, WhatIsNoMp4File) {
  RunCases({
      {"0 bytes", {}, {{}, "not an MP4 file"}},
      {"7 bytes", B("\0\0\0\x08fty"sv), {{}, "not an MP4 file"}},
      {"moov first", Moov(kIlst) + Ftyp(), {{}, "not an MP4 file"}},
      {"free before ftyp", Box("free", {}) + Ftyp() + Moov(kIlst), {{}, "not an MP4 file"}},
      {"an MP3 file", B("ID3\x03\0\0\0\0\0\0"sv) + Bytes(100, 0), {{}, "not an MP4 file"}},
      {"ftyp of size 4", ClaimingBox(4, "ftyp", Moov(kIlst)), {{}, "not an MP4 file"}},
      {"ftyp alone", Ftyp(), {}},
  });
}

// The problem names the byte at which the faulty box begins, not the place where reading stopped.
TEST(Mp4Tags, SizesThatCannotBeAreCaught) {
  // 28 with the Ftyp above, and afterMdat is 100.
  const std::size_t afterFtyp = Ftyp().size();
  const std::size_t afterMdat = afterFtyp + Mdat().size();
  // moov's children begin after its header, mvhd and trak.
  const std::size_t udtaAt = afterMdat + 8 + MoovBefore().size();
  // The headers of udta and meta, meta's version and flags, the whole hdlr and the header of ilst:
  // 316 + 8 + 8 + 4 + 33 + 8 = 377. This holds for files built with MoovLast and Moov.
  const std::size_t ilstItemsAt = udtaAt + 8 + 8 + 4 + Hdlr().size() + 8;
  // One more than the greatest std::int64_t, so it turns negative if it is ever kept in a signed
  // number. Added to a position it still fits 64 unsigned bits, whereas 28 + (2^64 - 1) wraps
  // round to 27.
  const std::uint64_t huge = std::uint64_t{1} << 63;
  // A size below its own header, 8 or 16 bytes, is broken, and so is a child that reaches past its
  // parent. A box at the top level that is merely too long runs past the end of the file, but a
  // moov of that kind is still searched. Once the title is found, a broken item after it is not
  // reported; with just the artist found it is. A broken data box spoils its own item and is not
  // reported. In the case of the child cut by moov's end, 3 of the 8 bytes of the 64-bit size are
  // there.
  RunCases({
      {"top-level box claiming 2^63 bytes",
       Ftyp() + ClaimingLargeBox(huge, "mdat", Bytes(50, 0)) + Moov(kIlst),
       {{}, "a box at byte " + At(afterFtyp) + " runs past the end of the file"}},
      {"top-level box claiming 2^64 - 1 bytes",
       Ftyp() + ClaimingLargeBox(~std::uint64_t{0}, "free", {}) + Moov(kIlst),
       {{}, "a broken box at byte " + At(afterFtyp)}},
      {"mdat cut short before moov",
       Ftyp() + ClaimingBox(5000, "mdat", Bytes(100, 0)),
       {{}, "a box at byte " + At(afterFtyp) + " runs past the end of the file"}},
      {"moov claiming 2^63 bytes", Ftyp() + Mdat() + ClaimingLargeBox(huge, "moov", Udta(Meta(kIlst))), {kSong}},
      {"udta claiming 2^63 bytes",
       MoovLast(Box("moov", ClaimingLargeBox(huge, "udta", Meta(kIlst)))),
       {{}, "a broken box at byte " + At(afterMdat + 8)}},
      {"item claiming 2^63 bytes",
       MoovLast(Moov(Ilst(TextItem(kArt, u8"Band") + ClaimingLargeBox(huge, kNam, TextData(u8"Song"))))),
       {{{TagField::artist, "Band"}}, "a broken box at byte " + At(ilstItemsAt + TextItem(kArt, u8"Band").size())}},
      {"item claiming 2^63 bytes after the title",
       MoovLast(Moov(Ilst(TextItem(kNam, u8"Song") + ClaimingLargeBox(huge, kArt, TextData(u8"Band"))))),
       {{{TagField::title, "Song"}}}},
      {"data claiming 2^63 bytes", MoovLast(Moov(Ilst(Box(kNam, ClaimingLargeBox(huge, "data", Bytes(8, 0)))))), {}},
      {"top-level size 4",
       Ftyp() + ClaimingBox(4, "mdat", Bytes(100, 0)),
       {{}, "a broken box at byte " + At(afterFtyp)}},
      {"top-level 64-bit size 15",
       Ftyp() + ClaimingLargeBox(15, "mdat", Bytes(100, 0)),
       {{}, "a broken box at byte " + At(afterFtyp)}},
      {"top-level 64-bit size 0",
       Ftyp() + ClaimingLargeBox(0, "mdat", Bytes(100, 0)),
       {{}, "a broken box at byte " + At(afterFtyp)}},
      {"moov of size 7",
       Ftyp() + Mdat() + ClaimingBox(7, "moov", Bytes(100, 0)),
       {{}, "a broken box at byte " + At(afterMdat)}},
      {"moov's child of size 7",
       MoovLast(Box("moov", ClaimingBox(7, "mvhd", Bytes(100, 0)) + Udta(Meta(kIlst)))),
       {{}, "a broken box at byte " + At(afterMdat + 8)}},
      {"moov's child beyond moov",
       MoovLast(Box("moov", Box("mvhd", Bytes(10, 0)) + ClaimingBox(500, "udta", Meta(kIlst)))),
       {{}, "a broken box at byte " + At(afterMdat + 8 + 18)}},
      {"moov's child's 64-bit size cut by moov's end",
       MoovLast(Box("moov", B("\0\0\0\x01udta\0\0\0"sv))),
       {{}, "a broken box at byte " + At(afterMdat + 8)}},
      {"item of size 3",
       MoovLast(Moov(Ilst(ClaimingBox(3, kNam, TextData(u8"Song"))))),
       {{}, "a broken box at byte " + At(ilstItemsAt)}},
      {"item beyond ilst",
       MoovLast(Moov(Ilst(ClaimingBox(300, kNam, TextData(u8"Song"))) + Box("free", Bytes(400, 0)))),
       {{}, "a broken box at byte " + At(ilstItemsAt)}},
      {"a few bytes after the last item", MoovLast(Moov(Ilst(kItems + Bytes(7, 0)))), {kSong}},
  });
}

// Boxes within boxes, as deep as bytes allow: the reader looks only where
// the tags are and goes no deeper.
TEST(Mp4Tags, DeepNestingIsNotFollowed) {
  // Built from the inside out: inner is wrapped depth times, and each round adds a header of 8
  // bytes, so 1,000 levels add 8,000 bytes.
  auto nested = [](std::string_view type, int depth, const Bytes& inner) {
    Bytes out = inner;
    for (int i = 0; i < depth; ++i) out = Box(type, out);
    return out;
  };
  // A box of the wrong type inside the right one ends the search without a problem: within the
  // outermost udta there is a udta and no meta. In the last case the nested trak is stepped over
  // by its size, and the tags behind it are found.
  RunCases({
      {"udta 1,000 deep", MoovLast(Box("moov", nested("udta", 1000, Meta(kIlst)))), {}},
      {"moov 1,000 deep", MoovLast(nested("moov", 1000, Udta(Meta(kIlst)))), {}},
      {"meta 1,000 deep", MoovLast(Box("moov", Udta(nested("meta", 1000, Bytes(4, 0) + kIlst)))), {}},
      {"data 1,000 deep in the title", MoovLast(Moov(Ilst(Box(kNam, nested("data", 1000, TextData(u8"Song")))))), {}},
      {"items 1,000 deep", MoovLast(Moov(Ilst(nested(kNam, 1000, TextData(u8"Song"))))), {}},
      {"the tags after 1,000 deep", MoovLast(Box("moov", nested("trak", 1000, {}) + Udta(Meta(kIlst)))), {kSong}},
  });
}

TEST(Mp4Tags, TagCutShortByTheEndOfTheFile) {
  // The title comes last, behind a cover of 500 bytes, so that a cut in the cover loses the title
  // but not the artist.
  const Bytes whole = MoovLast(
      Moov(Ilst(TextItem(kArt, u8"Band") + Box("covr", Data(14, Bytes(500, 0x89))) + TextItem(kNam, u8"Song"))));
  // The file as it would be if writing or copying had stopped after n bytes. The sizes in the
  // boxes stay those of the whole file.
  auto first = [&](std::size_t n) { return Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)); };
  const std::size_t afterMdat = Ftyp().size() + Mdat().size();
  const std::size_t udtaAt = afterMdat + 8 + MoovBefore().size();
  // The same sum as in the test of impossible sizes, 377 with these helpers; the cover then starts
  // 28 bytes later, after the artist.
  const std::size_t itemsAt = udtaAt + 8 + 8 + 4 + Hdlr().size() + 8;
  const std::size_t coverAt = itemsAt + TextItem(kArt, u8"Band").size();
  // The opposite order. Here the cover is the last box, so taking 100 bytes off the end leaves the
  // title whole.
  const Bytes titleFirst = MoovLast(Moov(Ilst(TextItem(kNam, u8"Song") + Box("covr", Data(14, Bytes(500, 0x89))))));
  // The byte in the message is the end of the file, where the tag breaks off. With just 4 bytes of
  // moov's header there is no moov to speak of, hence no problem. The offset 18 is udta's and
  // meta's headers and 2 of the 4 bytes of version and flags; 30 is 10 bytes into hdlr. A cut
  // after the title is not reported, as the title is already there.
  RunCases({
      {"whole", whole, {{{TagField::title, "Song"}, {TagField::artist, "Band"}}}},
      {"in moov's header", first(afterMdat + 4), {}},
      {"in mvhd", first(afterMdat + 50), {{}, "tag cut short at byte " + At(afterMdat + 50)}},
      {"before udta", first(udtaAt), {{}, "tag cut short at byte " + At(udtaAt)}},
      {"in udta's header", first(udtaAt + 5), {{}, "tag cut short at byte " + At(udtaAt + 5)}},
      {"in meta's header", first(udtaAt + 10), {{}, "tag cut short at byte " + At(udtaAt + 10)}},
      {"in meta's version", first(udtaAt + 18), {{}, "tag cut short at byte " + At(udtaAt + 18)}},
      {"in hdlr", first(udtaAt + 30), {{}, "tag cut short at byte " + At(udtaAt + 30)}},
      {"in ilst's header", first(itemsAt - 3), {{}, "tag cut short at byte " + At(itemsAt - 3)}},
      {"at ilst's items", first(itemsAt), {{}, "tag cut short at byte " + At(itemsAt)}},
      {"in the cover after the artist",
       first(coverAt + 200),
       {{{TagField::artist, "Band"}}, "tag cut short at byte " + At(coverAt + 200)}},
      {"in the title",
       first(whole.size() - 2),
       {{{TagField::artist, "Band"}}, "tag cut short at byte " + At(whole.size() - 2)}},
      {"after the title, in the cover",
       Bytes(titleFirst.begin(), titleFirst.end() - 100),
       {{{TagField::title, "Song"}}}},
  });
}

// The whole file as bytes at places: a stub of a large file, whose parts
// between are not held. Every read is recorded.
struct SparseFile : MemoryByteSource {
  // The base class gets no bytes, just the size to claim; what is read comes from parts_, whose
  // positions count from the start of the file.
  SparseFile(std::vector<std::pair<std::uint64_t, Bytes>> parts, std::int64_t size)
      : MemoryByteSource({}, size), parts_(std::move(parts)) {}
  // Takes the place of the base class's reading. Bytes that no part holds read as zero, which a
  // reader of boxes would see as a size of 0.
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    // Recorded before the check of the end, so a read that yields nothing is counted as well.
    reads.push_back({position, out.size()});
    // Has to come before the subtraction below, which is unsigned and would wrap to a huge number
    // for a position past the end.
    if (position >= static_cast<std::uint64_t>(Size())) return 0;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), Size() - position));
    std::fill_n(out.begin(), n, 0);
    // Each part's bytes go to their place in the window that is asked for, and those outside it
    // are skipped. With a part at 28 and a read of 16 bytes at 20, the part's first byte lands in
    // out[8].
    for (const auto& [at, bytes] : parts_)
      for (std::size_t i = 0; i < bytes.size(); ++i)
        if (at + i >= position && at + i < position + n) out[at + i - position] = bytes[i];
    return n;
  }
  std::vector<std::pair<std::uint64_t, Bytes>> parts_;
  // Position and length as asked for, in the order of the calls; the length can be more than what
  // was returned.
  std::vector<std::pair<std::uint64_t, std::size_t>> reads;
};

// Both ranges leave out their end: a read of 16 bytes at 20 does not touch a range that begins at
// 36. A read of length 0 touches nothing.
bool Overlaps(std::pair<std::uint64_t, std::size_t> read, std::uint64_t begin, std::uint64_t end) {
  return read.second > 0 && read.first < end && read.first + read.second > begin;
}

// moov after an mdat of a terabyte, its track's sample tables 50 MiB: of
// neither is a byte read, only the headers on the way to ilst and ilst.
TEST(Mp4Tags, NeitherTheAudioNorTheSampleTablesAreRead) {
  const Bytes ftyp = Ftyp();
  for (bool largeSize : {false, true}) {
    SCOPED_TRACE(largeSize ? "64-bit size" : "32-bit size");
    const std::uint64_t mdatAt = ftyp.size();
    // 0xC0000000 is 3 GiB, which fits 32 unsigned bits but would be negative in a signed int. The
    // other size is 2^40 bytes and needs the 64-bit form.
    const std::uint64_t mdatSize = largeSize ? std::uint64_t{1} << 40 : 0xC0000000;
    const Bytes mdatHeader = largeSize ? ClaimingLargeBox(mdatSize, "mdat", {})
                                       : ClaimingBox(static_cast<std::uint32_t>(mdatSize), "mdat", {});
    const std::uint64_t moovAt = mdatAt + mdatSize;
    // 50 MiB that no part holds. They lie directly in the trak, behind its header, and read as
    // zeros.
    const std::uint64_t stblSize = 50 << 20;
    const Bytes udta = Udta(Meta(Hdlr() + kIlst));
    // moov's own header, trak's header, the sample tables and udta. The sum must be exact, or udta
    // would reach past moov or be missed.
    const Bytes moovHeader = ClaimingBox(static_cast<std::uint32_t>(8 + 8 + stblSize + udta.size()), "moov", {});
    const Bytes trakHeader = ClaimingBox(static_cast<std::uint32_t>(8 + stblSize), "trak", {});
    // Past the two headers of 8 bytes for moov and trak.
    const std::uint64_t stblAt = moovAt + 16;
    const std::uint64_t udtaAt = stblAt + stblSize;
    const std::int64_t size = static_cast<std::int64_t>(udtaAt + udta.size());
    // Three islands in the file: the first headers, the headers of moov and trak, and the tags.
    // Were the reader to look for boxes in between, it would find zeros.
    SparseFile file({{0, ftyp + mdatHeader}, {moovAt, moovHeader + trakHeader}, {udtaAt, udta}}, size);
    ExpectRead(Mp4TagsFromSource(file, TextEncoding::utf8), {kSong});
    for (const auto& read : file.reads) {
      // The range starts after mdat's header, since the header has to be read to know where moov
      // begins.
      EXPECT_FALSE(Overlaps(read, mdatAt + mdatHeader.size(), moovAt)) << read.first << " " << read.second;
      EXPECT_FALSE(Overlaps(read, stblAt, udtaAt)) << read.first << " " << read.second;
    }
    // ftyp, mdat (twice for a 64-bit size), moov, trak, udta, meta and its
    // first bytes, hdlr, ilst, and ilst whole.
    EXPECT_EQ(file.reads.size(), largeSize ? 11u : 10u);
  }
}

// The moov of an ilst of that size that holds items, as far as they go.
Bytes MoovClaiming(std::uint32_t ilstSize, const Bytes& items) {
  // Each size counts its own header and the box inside it, so the claims agree with each other
  // however few items follow. An ilst of 1,000 bytes gives a meta of 1,012, a udta of 1,020 and a
  // moov of 1,028.
  const std::uint32_t metaSize = 8 + 4 + ilstSize, udtaSize = 8 + metaSize;
  return ClaimingBox(8 + udtaSize, "moov",
                     ClaimingBox(udtaSize, "udta",
                                 ClaimingBox(metaSize, "meta", Bytes(4, 0) + ClaimingBox(ilstSize, "ilst", items))));
}

TEST(Mp4Tags, IlstIsReadInPiecesUpTo16MiBAndWithinTheFile) {
  // ftyp and mdat alone, as moov is added in two forms below.
  const Bytes head = MoovLast({});
  // An ilst that claims 100 MiB, its title first, in a sparse file of 200
  // MiB: the item of zeros after the title runs to the ilst's end, and no
  // more is read than the first piece.
  const Bytes moov = MoovClaiming(100 << 20, TextItem(kNam, u8"Song"));
  SparseFile big({{0, head + moov}}, std::int64_t{200} << 20);
  ExpectRead(Mp4TagsFromSource(big, TextEncoding::utf8), {{{TagField::title, "Song"}}});
  // The place of the first item, just after ilst's header: the title's bytes are the last ones of
  // moov.
  const std::uint64_t ilstAt = head.size() + moov.size() - TextItem(kNam, u8"Song").size();
  // The last read is the first piece of 64 KiB. The title in it is complete, and the zeros after
  // it are an item of size 0, which leaves nothing further to look for.
  EXPECT_EQ(big.reads.back(), (std::pair<std::uint64_t, std::size_t>{ilstAt, 64 * 1024}));

  // Items of 17 MiB before the title are read to 16 MiB: the title is not
  // found, yet the file is not cut short.
  Bytes covers;
  // Each box is exactly 1 MiB with its header, so the seventeen go 1 MiB past the limit.
  for (int i = 0; i < 17; ++i) covers = covers + ClaimingBox(1 << 20, "covr", Bytes((1 << 20) - 8, 'c'));
  // The ilst claims 100 bytes more than the covers need, and the file below is 100 bytes longer
  // than what is held. It is thus complete, and an empty title can come only from the limit.
  const Bytes full = MoovClaiming(static_cast<std::uint32_t>(8 + covers.size() + 100), covers);
  SparseFile whole({{0, head + full}}, static_cast<std::int64_t>(head.size() + full.size() + 100));
  const TagRead read = Mp4TagsFromSource(whole, TextEncoding::utf8);
  EXPECT_EQ(read.values[TagField::title], "");
  EXPECT_EQ(read.problem, "");
  // The covers are the last bytes of full, so this is where ilst's items begin, from which the
  // limit is counted.
  const std::uint64_t coversAt = head.size() + full.size() - covers.size();
  // Checks that the last piece ends exactly at the limit, neither short of it nor a piece beyond.
  EXPECT_EQ(whole.reads.back().first + whole.reads.back().second, coversAt + kMaxIlstBytes);

  // The same ilst in a file that ends after its title: only that much is asked for.
  SparseFile small({{0, head + moov}}, static_cast<std::int64_t>(head.size() + moov.size()));
  ExpectRead(Mp4TagsFromSource(small, TextEncoding::utf8), {{{TagField::title, "Song"}}});
  // The file is smaller than one piece, so the reader must cut its request down to the file's end
  // and not rely on ReadAt to return less.
  for (const auto& [at, n] : small.reads) EXPECT_LE(at + n, head.size() + moov.size());
}

TEST(Mp4Tags, AFileOfUnknownSize) {
  struct Unsized : MemoryByteSource {
    using MemoryByteSource::MemoryByteSource;
    // -1 stands for a size that is not known. The reader then has to find the end by what ReadAt
    // returns: the tags are still found, and an empty source is still no MP4 file.
    std::int64_t Size() override { return -1; }
  };
  const Bytes file = MoovLast(Moov(kIlst));
  Unsized source(file);
  ExpectRead(Mp4TagsFromSource(source, TextEncoding::utf8), {kSong});
  Unsized empty(Bytes{});
  EXPECT_EQ(Mp4TagsFromSource(empty, TextEncoding::utf8).problem, "not an MP4 file");
}

// Reads the top-level boxes of a fixture to find its mdat's contents.
std::pair<std::uint64_t, std::uint64_t> MdatContents(const Bytes& file) {
  // A small walk of its own over the boxes, so that the check of the reads does not lean on the
  // reader under test.
  std::uint64_t at = 0;
  while (at + 8 <= file.size()) {
    std::uint64_t size = 0, header = 8;
    // Big-endian: each step moves the earlier bytes up by 8 bits, so 0 0 1 2 becomes 258.
    for (int i = 0; i < 4; ++i) size = size << 8 | file[at + i];
    // The real size follows the type in bytes 8 to 15, and the contents begin 8 bytes later than
    // usual.
    if (size == 1) {
      size = 0;
      for (int i = 8; i < 16; ++i) size = size << 8 | file[at + i];
      header = 16;
    } else if (size == 0) {
      // Size 0 takes the rest of the file, so the walk ends after this box.
      size = file.size() - at;
    }
    if (Text(file.begin() + static_cast<std::ptrdiff_t>(at + 4), file.begin() + static_cast<std::ptrdiff_t>(at + 8)) ==
        "mdat")
      return {at + header, at + size};
    at += size;
  }
  // Without an mdat the range is empty, which the caller catches by expecting the begin to lie
  // below the end.
  return {0, 0};
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An ASSERT cannot be used in a function that returns a value. A file that does not open gives
  // empty bytes, and the test that called goes on and fails on its own checks.
  EXPECT_TRUE(in) << path;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// tests/fixtures/formats: files made by ffmpeg, AtomicParsley and mutagen,
// one of them named .mp3; every field as expected.tsv gives it, and no byte
// of the audio read.
TEST(Mp4Tags, FormatFixturesGiveEveryField) {
  // Counted so that the loop cannot pass by matching no names, for instance after the fixtures are
  // renamed.
  int files = 0;
  for (const FormatFixture& fixture : LoadFormatFixtures()) {
    if (!fixture.name.starts_with("m4a_") && !fixture.name.starts_with("m4b_")) continue;
    SCOPED_TRACE(fixture.name);
    ++files;
    const Bytes bytes = ReadFile(kFormatDir + fixture.name);
    // The whole file as a single part at byte 0. Nothing is left out here; the class serves for
    // its record of reads.
    SparseFile file({{0, bytes}}, static_cast<std::int64_t>(bytes.size()));
    const TagRead read = Mp4TagsFromSource(file, TextEncoding::utf8);
    for (TagField field : kFormatColumns)
      EXPECT_EQ(read.values[field], fixture.expected[field]) << FieldName(static_cast<std::size_t>(field));
    EXPECT_EQ(read.problem, "");
    const auto [mdatBegin, mdatEnd] = MdatContents(bytes);
    // An empty range would overlap no read, and the check below would then prove nothing.
    EXPECT_LT(mdatBegin, mdatEnd);
    for (const auto& r : file.reads) EXPECT_FALSE(Overlaps(r, mdatBegin, mdatEnd)) << r.first << " " << r.second;
  }
  EXPECT_EQ(files, 9);
}

TEST(Mp4Tags, TheFixturesFieldsForANameInCodePage1252) {
  const Bytes bytes = ReadFile(kFormatDir + "m4a_atomicparsley_moov_first.m4a");
  MemoryByteSource file(bytes);
  // Finished turns the raw values into the fields for a name. It is given the same encoding as the
  // reader, since the values it gets are already written in it.
  const TagFields tags = Finished(Mp4TagsFromSource(file, TextEncoding::cp1252), TextEncoding::cp1252);
  // The title comes out in plain letters that code page 1252 can hold, and the track with two
  // digits.
  EXPECT_EQ(tags.title, "Dziewczyna z Lodzi");
  EXPECT_EQ(tags.track, "03");
}

// The numbers count from 0 here, while an MP4 gnre item counts from 1: Metal is 9 here and 10
// there. The samples are spread over the table up to its last entry, 191, so that a name missing
// or doubled in between would shift the later ones and show.
TEST(Genres, TheNamesOfTheId3v1Numbers) {
  EXPECT_EQ(GenreName(0), "Blues");
  EXPECT_EQ(GenreName(1), "Classic Rock");
  EXPECT_EQ(GenreName(9), "Metal");
  EXPECT_EQ(GenreName(12), "Other");
  EXPECT_EQ(GenreName(17), "Rock");
  EXPECT_EQ(GenreName(32), "Classical");
  EXPECT_EQ(GenreName(52), "Electronic");
  EXPECT_EQ(GenreName(79), "Hard Rock");
  EXPECT_EQ(GenreName(80), "Folk");
  EXPECT_EQ(GenreName(101), "Speech");
  EXPECT_EQ(GenreName(125), "Dance Hall");
  EXPECT_EQ(GenreName(126), "Goa");
  EXPECT_EQ(GenreName(137), "Heavy Metal");
  EXPECT_EQ(GenreName(147), "Synthpop");
  EXPECT_EQ(GenreName(148), "Abstract");
  EXPECT_EQ(GenreName(183), "Audiobook");
  EXPECT_EQ(GenreName(186), "Podcast");
  EXPECT_EQ(GenreName(191), "Psybient");
  // 192 is the first number past the table. 256 would become 0, and so Blues, if it were cut down
  // to a byte.
  for (int index : {-1, 192, 255, 256, INT_MIN, INT_MAX}) EXPECT_EQ(GenreName(index), "") << index;
}

// Plain ASCII has the same bytes in UTF-8 and in code page 1252, so a genre's name needs no
// conversion for either encoding.
TEST(Genres, EveryNameIsThereOnceInPlainAscii) {
  std::set<Text> names;
  for (int index = 0; index < 192; ++index) {
    const Text name = GenreName(index);
    EXPECT_FALSE(name.empty()) << index;
    EXPECT_EQ(name, TrimBlanks(name)) << index;
    EXPECT_TRUE(std::ranges::all_of(name, [](char c) { return c >= 0x20 && c < 0x7F; })) << index;
    names.insert(name);
  }
  // The set keeps equal names once, so a name that appears twice makes the count fall below 192.
  EXPECT_EQ(names.size(), 192u);
}

}  // namespace
