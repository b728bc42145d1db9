#include "rename/name_format.h"
#include "text/path_parts.h"

#include <gtest/gtest.h>

namespace {

TEST(NameFormat, FolderPartOf) {
  EXPECT_EQ(FolderPartOf("C:\\Musik\\A\\x.mp3", kWindowProgramNameRules.separator), "C:\\Musik\\A\\");
  EXPECT_EQ(FolderPartOf("C:\\x.mp3", kWindowProgramNameRules.separator), "C:\\");
  EXPECT_EQ(FolderPartOf("x.mp3", kWindowProgramNameRules.separator), "");
  EXPECT_EQ(FolderPartOf("\\\\server\\share\\x.ogg", kWindowProgramNameRules.separator), "\\\\server\\share\\");
  EXPECT_EQ(FolderPartOf("C:\\M\\", kWindowProgramNameRules.separator), "C:\\M\\");
}

TEST(NameFormat, ExpandPlaceholdersPassByPass) {
  struct Case {
    Text format, title, out;
  } cases[] = {
      {"%2 - %1", "Song", "Band - Song"},
      {"%1%1", "Song", "SongSong"},
      {"%10", "Song", "Song0"},
      {"%5 % %", "Song", "%5 % %"},
      {"%1", "a%3b", "aAlbumb"},  // a later pass sees what an earlier one put in
      {"%1", "a%1b", "a%1b"},     // but a pass does not rescan its own insertions
      {"", "Song", ""},
      {"%4. %1", "Song", "01. Song"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandPlaceholders(c.format, c.title, "Band", "Album", "01"), c.out) << c.format;
}

TEST(NameFormat, BuildTargetPath) {
  struct Case {
    Text format;
    TagFields tags;
    Text folder, out;
  } cases[] = {
      {"%2 - %1", {"Song", "Band", "Alb", "03"}, "C:\\M\\", "C:\\M\\Band - Song.mp3"},
      {"%4 %1 (%3)", {"Song", "Band", "", ""}, "C:\\M\\", "C:\\M\\00 Song ([empty]).mp3"},
      {"%2 - %1", {"Song", "", "", "01"}, "C:\\M\\", "C:\\M\\[empty] - Song.mp3"},
      {"", {"Song", "", "", "01"}, "C:\\M\\", "C:\\M\\.mp3"},
      {"fixed", {"Song", "", "", "01"}, "C:\\M\\", "C:\\M\\fixed.mp3"},
      {"%1  -  %2", {"Song", "Band", "", "01"}, "C:\\M\\", "C:\\M\\Song - Band.mp3"},
      {"a    b", {"S", "", "", ""}, "C:\\", "C:\\a b.mp3"},
      {"a     b", {"S", "", "", ""}, "C:\\", "C:\\a  b.mp3"},
      {"a%1", {"x  ", "", "", ""}, "C:\\", "C:\\ax .mp3"},  // blanks before the extension too
      // The folder stays as listed: tidying it would aim at another folder.
      {"%1", {"Song", "", "", ""}, "C:\\My  Music\\", "C:\\My  Music\\Song.mp3"},
      // A zero byte ends the name, as Windows would read it; the extension stays.
      {Text("%1\0 - %2", 7), {"Song", "Band", "", ""}, "C:\\", "C:\\Song.mp3"},
      {"%1 - %2", {"Song", Text("B\0x", 3), "", ""}, "C:\\", "C:\\Song - B.mp3"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildTargetPath(c.format, c.tags, c.folder, ".mp3"), c.out) << c.format;
}

TEST(NameFormat, AValueThatLostCharactersCountsOnlyWhereTheExpansionUsesIt) {
  struct Case {
    Text format;
    TagFields tags;
    bool uses;
  } cases[] = {
      {"%2 - %1", {"Song", "Band", "", "01", false, false, true}, false},  // the album is not in the format
      {"%2 - %1 (%3)", {"Song", "Band", "", "01", false, false, true}, true},
      {"%2 - %1", {"", "Band", "", "01", true, false, false}, true},        // a title made only of lost letters
      {"%2 - %4", {"", "Band", "", "01", true, false, false}, false},
      {"%1", {"100%2", "", "", "01", false, true, false}, true},          // the title brings in the artist
      {"%1", {"100%3", "", "", "01", false, true, false}, false},
      {"%1%2", {"%", "Band", "", "01", true, false, false}, true},
      {"%%1", {"2", "", "", "01", false, true, false}, true},              // "%" and the title form "%2"
      {"%3", {"S", "", "x%2", "01", false, true, false}, false},  // put in after the artist's pass
      {"%2", {"S", "x%1", "", "01", true, false, false}, false},          // %1 is gone by the artist's pass
      {"", {"S", "", "", "01", true, true, true}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(UsesLostValue(c.format, c.tags), c.uses) << c.format << " " << c.tags.title;
}

}  // namespace
