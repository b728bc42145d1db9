#include "tags/tag_cleanup.h"

#include <gtest/gtest.h>

namespace {

Text FinishedTrack(const Text& track) {
  TagFields tags{"Song", "", "", track};
  FinishTagFields(tags, TextEncoding::cp1252);
  return tags.track;
}

TEST(TagCleanup, TrackBecomesAWholeNumberOfTwoDigitsAtLeast) {
  struct Case {
    Text in, out;
  } cases[] = {
      {"7", "07"},      {"12", "12"},    {"0", "00"},    {"", "00"},       {"32", "32"},
      {"32/40", "32"},  {"3/12", "03"},  {" 4 / 10", "04"}, {"/5", "00"}, {"7?", "07"},
      {"7:", "07"},     {"A1", "00"},    {"1.9", "01"},  {"-3", "0-3"},    {"101", "101"},
      {"007", "07"},    {"$10", "16"},   {"5\"", "00"},  // the quote becomes '' and spoils the number
  };
  for (const Case& c : cases) EXPECT_EQ(FinishedTrack(c.in), c.out) << "'" << c.in << "'";
}

TEST(TagCleanup, NameFieldsLoseWhatAFileNameCannotHold) {
  struct Case {
    Text in, out;
  } cases[] = {
      {"AC/DC: Live?", "AC,DC  Live"},
      {"a<b>c", "a(b)c"},
      {"d\\e*f", "d,exf"},
      {"x|y", "x,y"},
      {"say \"hi\"", "say ''hi''"},
      {"???", ""},
      {"Caf\xE9", "Caf\xE9"},
  };
  for (const Case& c : cases) {
    TagFields tags{c.in, c.in, c.in, "1"};
    FinishTagFields(tags, TextEncoding::cp1252);
    EXPECT_EQ(tags.title, c.out);
    EXPECT_EQ(tags.artist, c.out);
    EXPECT_EQ(tags.album, c.out);
  }
}

TEST(TagCleanup, NameFieldsAreCutBeforeTheReplacements) {
  TagFields tags{"Song", Text(70, 'a'), Text(62, 'b') + "\"\"", "1"};
  FinishTagFields(tags, TextEncoding::cp1252);
  EXPECT_EQ(tags.artist, Text(64, 'a'));
  EXPECT_EQ(tags.album, Text(62, 'b') + "''''");  // 66 bytes: no second cut

  TagFields cutQuestion{Text(63, 't') + "?x", "", "", ""};
  FinishTagFields(cutQuestion, TextEncoding::cp1252);
  EXPECT_EQ(cutQuestion.title, Text(63, 't'));  // cut to 64, then the "?" removed

  // No blank that the cut or a replacement leaves stands before the extension.
  TagFields blanks{Text(63, 't') + " rest", "Band :", "Live ?", ""};
  FinishTagFields(blanks, TextEncoding::cp1252);
  EXPECT_EQ(blanks.title, Text(63, 't'));
  EXPECT_EQ(blanks.artist, "Band");
  EXPECT_EQ(blanks.album, "Live");
}

TEST(TagCleanup, OnlyTheNameFieldsAndTrackChange) {
  TagFields tags{"T", "", "", ""};
  FinishTagFields(tags, TextEncoding::cp1252);
  EXPECT_EQ(tags.title, "T");
  EXPECT_EQ(tags.artist, "");  // the "[empty]" defaults belong to the name format
  EXPECT_EQ(tags.album, "");
  EXPECT_EQ(tags.track, "00");
}

// "\x01" is the decoders' stand-in for a character code page 1252 lacks.
TEST(TagCleanup, LostCharactersAreRemovedAndTheirFieldMarked) {
  struct Case {
    Text in, out;
    bool lost;
  } cases[] = {
      {"\x01 Symbols \x01 cp1252", "Symbols  cp1252", true},  // no blank left at an end
      {"\x01\x01\x01", "", true},  // nothing left, but not "no title"
      {"Real? Question", "Real Question", false},
      {Text(64, 'a') + "\x01", Text(64, 'a'), false},  // beyond the cut: never part of a name
      {"a\x01/b", "a,b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    TagFields tags{c.in, c.in, c.in, "\x01" "7"};
    FinishTagFields(tags, TextEncoding::cp1252);
    EXPECT_EQ(tags.title, c.out);
    EXPECT_EQ(tags.artist, c.out);
    EXPECT_EQ(tags.album, c.out);
    EXPECT_EQ(tags.titleLost, c.lost);
    EXPECT_EQ(tags.artistLost, c.lost);
    EXPECT_EQ(tags.albumLost, c.lost);
    EXPECT_EQ(tags.track, "00");
  }
  TagFields onlyAlbum{"Song", "Band", "\x01", "1"};
  FinishTagFields(onlyAlbum, TextEncoding::cp1252);
  EXPECT_FALSE(onlyAlbum.titleLost);
  EXPECT_FALSE(onlyAlbum.artistLost);
  EXPECT_TRUE(onlyAlbum.albumLost);
}

}  // namespace

namespace {

TEST(TagCleanup, Utf8NamesAreCutAtACharacterAndCleanedAlike) {
  auto text = [](std::u8string_view s) { return Text(s.begin(), s.end()); };
  TagFields tags{text(u8"Кино: Группа крови?"), Text(63, 'a') + text(u8"ж"), Text(64, 'b') + "c", "3/12"};
  FinishTagFields(tags, TextEncoding::utf8);
  const Text title = text(u8"Кино  Группа крови");  // outside the macro, which spells its arguments in code page 1252
  EXPECT_EQ(tags.title, title);
  EXPECT_EQ(tags.artist, Text(63, 'a'));  // "ж" would end beyond byte 64
  EXPECT_EQ(tags.album, Text(64, 'b'));
  EXPECT_EQ(tags.track, "03");
  EXPECT_FALSE(tags.titleLost || tags.artistLost || tags.albumLost);
}

}  // namespace
