/*
 * Checks how a wanted name becomes a path that can be used. A target of folder, body and extension
 * goes with a number into CandidatePath, which appends the number, steers clear of device names
 * and cuts the body to the limits of the rules, or gives nothing when no character of it fits.
 * FindFreeName runs through these candidates in order and asks a callback whether each is taken,
 * until one is free, is the entry's own name, or the search has to give up. The earlier tests use
 * rules with a limit on the whole path and code page 1252, the later ones UTF-8 and a limit on the
 * single name.
 */
#include "rename/target_names.h"
#include "text/case_folding.h"
#include "text/path_parts.h"

#include <set>

#include <gtest/gtest.h>

namespace {

// Only the part before the first dot counts, without its trailing blanks and in any letter case,
// so "AUX .x" is reserved but " CON" with a leading blank is not. Ports take one digit from 1 to 9
// or a superscript one, which is why the encoding is needed to read the byte.
TEST(TargetNames, ReservedNamesAreThoseWindowsTakesForDevices) {
  const Text reserved[] = {"CON", "con", "Prn", "AUX", "NUL", "COM1", "com9", "LPT1", "LPT9", "CON ", "CON..",
                           "NUL.tar", "AUX .x", "COM\xB9", "LPT\xB2"};
  for (const Text& name : reserved) EXPECT_TRUE(IsReservedName(name, TextEncoding::cp1252)) << name;
  const Text free[] = {"CONS", "COM0", "COM10", "LPT", " CON", "CON_", "CO N", "NULL.x", "", "COM"};
  for (const Text& name : free) EXPECT_FALSE(IsReservedName(name, TextEncoding::cp1252)) << name;
}

// The number is appended before the name is compared with the devices: "COM" with 2 becomes "COM2"
// and then "COM2_", while with 10 it is an ordinary name. The underscore goes right behind the
// device name, before a dot or blank, since "NUL.live_" would still be reserved.
TEST(TargetNames, CandidatesAreMadeValid) {
  const Text folder = "C:\\M\\";
  struct Case {
    Text body;
    int number;
    Text name;  // behind the folder, without the extension
  } cases[] = {
      {"Band - Song", 1, "Band - Song"},
      {"Band - Song", 2, "Band - Song2"},
      {"", 3, "3"},  // an empty format, as before
      {"CON", 1, "CON_"},
      {"con ", 1, "con_ "},
      {"NUL.live", 1, "NUL_.live"},
      {"COM", 2, "COM2_"},  // the number makes the device name
      {"COM", 10, "COM10"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CandidatePath({folder, c.body, ".mp3"}, c.number, kWindowProgramNameRules, TextEncoding::cp1252),
              folder + c.name + ".mp3")
        << c.body;
}

TEST(TargetNames, ABodyTooLongForThePathIsCutToFitWithItsNumber) {
  const Text folder = "C:\\" + Text(200, 'f') + "\\";
  // The folder has 204 characters and the extension 4, so the limit on the path, not the one on
  // the name, decides here. A number and an added underscore are paid for out of the same 51:
  // "CON." followed by x keeps only 46 of them behind "CON_.".
  const int room = kMaxPathChars - Length(folder) - 4;  // 51 for the body
  struct Case {
    Text body;
    int number;
    Text name;
  } cases[] = {
      {Text(80, 'x'), 1, Text(room, 'x')},
      {Text(80, 'x'), 2, Text(room - 1, 'x') + "2"},
      {Text(80, 'x'), 10, Text(room - 2, 'x') + "10"},
      {Text(room, 'x'), 1, Text(room, 'x')},  // fits exactly: not cut
      {Text(room - 3, 'x') + " . . 1 x", 1, Text(room - 3, 'x')},  // no blank, dot or digit at the cut
      {Text(room - 1, 'x') + "12", 1, Text(room - 2, 'x')},  // nothing but digits left off: one more goes
      {"CON" + Text(80, ' ') + "x", 1, "CON_"},
      {"CON." + Text(room - 4, 'x') + "yz", 1, "CON_." + Text(room - 5, 'x')},
  };
  for (const Case& c : cases) {
    const std::optional<Text> path =
        CandidatePath({folder, c.body, ".mp3"}, c.number, kWindowProgramNameRules, TextEncoding::cp1252);
    ASSERT_TRUE(path) << c.body;
    EXPECT_EQ(*path, folder + c.name + ".mp3") << c.body;
    // Checks the bound apart from the expected names, so a mistake in the table's own arithmetic
    // would show.
    EXPECT_LE(Length(*path), kMaxPathChars);
  }
  // The name of one entry is bounded as well, however short the folder.
  EXPECT_EQ(CandidatePath({"C:\\", Text(300, 'x'), ".ogg"}, 1, kWindowProgramNameRules, TextEncoding::cp1252),
            "C:\\" + Text(kMaxNameChars - 4, 'x') + ".ogg");
}

TEST(TargetNames, NoCandidateWhenNotOneCharacterOfTheBodyFits) {
  const Text deep = "C:\\" + Text(250, 'f') + "\\";  // 254: room for one character
  EXPECT_EQ(CandidatePath({deep, "xy", ".mp3"}, 1, kWindowProgramNameRules, TextEncoding::cp1252), deep + "x.mp3");
  // The number takes the single character there is room for and leaves none for the body.
  EXPECT_FALSE(CandidatePath({deep, "xy", ".mp3"}, 2, kWindowProgramNameRules, TextEncoding::cp1252));
  EXPECT_FALSE(CandidatePath({deep, "1y", ".mp3"}, 1, kWindowProgramNameRules,
                             TextEncoding::cp1252));  // the cut leaves only a digit
  // One more character in the folder uses up the room, so a body that is not empty has no
  // candidate, while the empty one below still fits.
  EXPECT_FALSE(CandidatePath({deep + "g", "xy", ".mp3"}, 1, kWindowProgramNameRules, TextEncoding::cp1252));
  EXPECT_EQ(CandidatePath({deep + "g", "", ".mp3"}, 1, kWindowProgramNameRules, TextEncoding::cp1252),
            deep + "g.mp3");  // nothing to cut
}

TEST(TargetNames, TheSearchTakesTheFirstFreeNameOrTheEntrysOwn) {
  const TargetName target{"C:\\M\\", "Song", ".mp3"};
  // Held in lower case, and the callback folds what it is asked, to act like a file system that
  // ignores letter case.
  std::set<Text> taken{"c:\\m\\song.mp3", "c:\\m\\song2.mp3"};
  std::vector<Text> asked;
  auto isTaken = [&](const Text& path) {
    asked.push_back(path);
    return taken.contains(LowerText(path));
  };
  const FreeName free =
      FindFreeName(target, "C:\\M\\a.mp3", kHighestNumber, isTaken, kWindowProgramNameRules, TextEncoding::cp1252);
  EXPECT_EQ(free.outcome, EntryOutcome::renamed);
  EXPECT_EQ(free.path, "C:\\M\\Song3.mp3");
  // The search asks for each candidate once, in rising order, and stops at the first free one.
  EXPECT_EQ(asked, (std::vector<Text>{"C:\\M\\Song.mp3", "C:\\M\\Song2.mp3", "C:\\M\\Song3.mp3"}));

  // The folder counts with letter case ignored as well.
  for (const Text entry : {"C:\\M\\SONG2.MP3", "c:\\m\\song2.mp3"}) {
    const FreeName own =
        FindFreeName(target, entry, kHighestNumber, isTaken, kWindowProgramNameRules, TextEncoding::cp1252);
    EXPECT_EQ(own.outcome, EntryOutcome::alreadyNamed) << entry;
    // The path given back has the spelling of the target, not that of the entry.
    EXPECT_EQ(own.path, "C:\\M\\Song2.mp3") << entry;
  }
}

TEST(TargetNames, TheSearchGivesUpAtItsBound) {
  int asked = 0;
  auto allTaken = [&](const Text&) { return ++asked, true; };
  const FreeName none = FindFreeName({"C:\\M\\", "Song", ".mp3"}, "C:\\M\\a.mp3", 50, allTaken, kWindowProgramNameRules,
                                     TextEncoding::cp1252);
  EXPECT_EQ(none.outcome, EntryOutcome::noFreeNumber);
  // The bound is inclusive and the plain name counts as number 1, so candidates 1 to 50 are each
  // asked for once.
  EXPECT_EQ(asked, 50);

  // Numbers need room too: the search stops where the next one no longer fits.
  const Text deep = "C:\\" + Text(249, 'f') + "\\";  // room for two characters
  // "So" and "S2" to "S9" still fit, but 10 fills both characters and leaves none of the body. The
  // search ends there with tooLong, far from its bound.
  const FreeName tooLong = FindFreeName({deep, "Song", ".mp3"}, "C:\\M\\a.mp3", kHighestNumber, allTaken,
                                        kWindowProgramNameRules, TextEncoding::cp1252);
  EXPECT_EQ(tooLong.outcome, EntryOutcome::tooLong);
}

}  // namespace

namespace {

// A u8 literal consists of char8_t, which Text does not take directly; the bytes are copied as
// they are, without conversion.
Text U8(std::u8string_view s) { return Text(s.begin(), s.end()); }

const NameRules kLinux{'/', 0, 255, LengthUnit::bytes};
const NameRules kWideWindows{'\\', 0, 255, LengthUnit::utf16Units};

// The name of one entry is bounded in the rules' unit, a cut ends with a
// whole character, and without a path limit a deep folder still takes names.
TEST(TargetNames, CandidatesFollowTheNameRules) {
  // The first takes two bytes in UTF-8 and one UTF-16 unit, the second two units, so each unit of
  // length cuts at a different count.
  const Text zhe = U8(u8"ж"), smile = U8(u8"😀");
  // Longer than the path limit of the earlier tests, so a name under it shows that a limit of 0 is
  // not applied.
  const Text deep = Text(300, 'f') + "/";
  struct Case {
    const char* what;
    NameRules rules;
    TargetName target;
    int number;
    Text name;
  } cases[] = {
      {"UTF-8 bytes on Linux",
       kLinux,
       {"/m/",
        [&] {
          Text t;
          for (int i = 0; i < 200; ++i) t += zhe;
          return t;
        }(),
        ".mp3"},
       1,
       [&] {
         Text t;
         for (int i = 0; i < 125; ++i) t += zhe;
         return t;
       }()},  // 250 of the 251 bytes
      {"UTF-16 units on Windows",
       kWideWindows,
       {"C:\\m\\",
        [&] {
          Text t;
          for (int i = 0; i < 300; ++i) t += zhe;
          return t;
        }(),
        ".mp3"},
       2,
       [&] {
         Text t;
         // The extension and the number leave 250 units, one for each letter, although the letters
         // take 500 bytes.
         for (int i = 0; i < 250; ++i) t += zhe;
         return t + "2";
       }()},
      {"two units for a character beyond U+FFFF",
       kWideWindows,
       {"C:\\m\\",
        [&] {
          Text t;
          for (int i = 0; i < 200; ++i) t += smile;
          return t;
        }(),
        ".mp3"},
       1,
       [&] {
         Text t;
         // Of the 251 units left, 125 characters use 250; half a pair must not fill the last one.
         for (int i = 0; i < 125; ++i) t += smile;
         return t;
       }()},
      {"no path limit", kLinux, {deep, "Band - Song", ".mp3"}, 1, "Band - Song"},
      {"reserved on Linux too", kLinux, {"/m/", "con", ".mp3"}, 1, "con_"},
      {"superscript port in UTF-8", kLinux, {"/m/", U8(u8"COM¹"), ".mp3"}, 1, U8(u8"COM¹_")},
      {"only digits left off after a multibyte letter",
       kLinux,
       {"/m/",
        [&] {
          // The first 251 bytes end with the two-byte letter and only "12" is left off. One more
          // character then goes, and it must go whole, both bytes of it.
          Text t(249, 'x');
          return t + zhe + "12";
        }(),
        ".mp3"},
       1,
       Text(249, 'x')},
  };
  for (const Case& c : cases) {
    const std::optional<Text> path = CandidatePath(c.target, c.number, c.rules, TextEncoding::utf8);
    ASSERT_TRUE(path) << c.what;
    EXPECT_EQ(*path, c.target.folder + c.name + c.target.extension) << c.what;
  }
  EXPECT_EQ(FolderPartOf("/m/Sub/a.mp3", kLinux.separator), "/m/Sub/");
  // Only the separator of the rules splits a path; under the Linux rules a backslash is an
  // ordinary character of a name.
  EXPECT_EQ(FolderPartOf("C:\\m\\a.mp3", kLinux.separator), "");
  EXPECT_TRUE(IsReservedName(U8(u8"lpt³.x"), TextEncoding::utf8));
  EXPECT_FALSE(IsReservedName(U8(u8"COM¹"), TextEncoding::cp1252));  // in code page 1252 that is "COMÂ¹"
}

TEST(TargetNames, TheOwnNameIsFoundInOtherLetterCaseInUtf8) {
  // The callback calls each path taken, so the search can succeed only by recognizing the entry's
  // own name, with Cyrillic letter case folded.
  const FreeName own = FindFreeName({"/m/", U8(u8"Кино"), ".mp3"}, U8(u8"/m/кИНО.mp3"), kHighestNumber,
                                    [](const Text&) { return true; }, kLinux, TextEncoding::utf8);
  EXPECT_EQ(own.outcome, EntryOutcome::alreadyNamed);
  const Text name = U8(u8"/m/Кино.mp3");  // outside the macro, which spells its arguments in code page 1252
  EXPECT_EQ(own.path, name);
}

}  // namespace
