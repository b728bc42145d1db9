/*
 * Checks the German texts around a rename run without opening a window: ConfirmationText builds
 * the question asked beforehand, and ClosingReportFor turns the counts of a finished run into a
 * text and message box flags. The arguments of ClosingReportFor are total, untagged, refused and
 * whether the list of skipped files was saved. The number of renamed files is not passed in but
 * comes out as the total less both kinds of skipped files.
 */
#include "rename_run/core/rename_report.h"

#include <gtest/gtest.h>

namespace {

TEST(RenameReport, QuestionQuotesThePreviewBetweenApostrophes) {
  EXPECT_EQ(ConfirmationText(3, "Interpret - Songtitel"),
            "3 Dateien werden nun nach diesem Schema umbenannt:\r''Interpret - Songtitel''");
  // The wording has no singular form, and an empty preview leaves the two pairs of apostrophes
  // side by side.
  EXPECT_EQ(ConfirmationText(1, ""), "1 Dateien werden nun nach diesem Schema umbenannt:\r''''");
}

TEST(RenameReport, ClosingReportNamesTheSkippedFiles) {
  // 10 files less 3 untagged and 0 refused leaves the 7 in the text.
  const ClosingReport some = ClosingReportFor(10, 3, 0, true);
  EXPECT_EQ(some.text,
            "7 Dateien wurden umbenannt! 3 Dateien enthielten\rkeinen Titel oder gar keinen Tag. Diese Dateien "
            "wurden ignoriert und\reine Liste davon als NOTAG.TXT abgespeichert.");
  EXPECT_EQ(some.flags, 0x30u);  // OK, exclamation icon

  const ClosingReport all = ClosingReportFor(10, 0, 0, true);
  EXPECT_EQ(all.text, "Alle 10 Dateien wurden umbenannt!");
  EXPECT_EQ(all.flags, 0x40u);  // OK, information icon

  // The first 29 characters reach just past the second number, so both counts are checked: 2 - 2 =
  // 0 renamed, 2 skipped.
  EXPECT_EQ(ClosingReportFor(2, 2, 0, true).text.substr(0, 29), "0 Dateien wurden umbenannt! 2");

  // notag.txt could not be written: the report does not claim it was.
  const ClosingReport unsaved = ClosingReportFor(10, 3, 0, false);
  EXPECT_EQ(unsaved.text,
            "7 Dateien wurden umbenannt! 3 Dateien enthielten\rkeinen Titel oder gar keinen Tag. Diese Dateien "
            "wurden ignoriert und\reine Liste davon konnte nicht als NOTAG.TXT gespeichert werden.");
  // With nothing skipped there is no list to mention, so a failed save leaves the text as it is.
  EXPECT_EQ(ClosingReportFor(4, 0, 0, false).text, "Alle 4 Dateien wurden umbenannt!");
}

TEST(RenameReport, FilesThatCouldNotBeRenamedAreCountedApart) {
  struct Case {
    int total, untagged, refused;
    bool saved;
    Text text;
  } cases[] = {
      {10, 3, 2, true,
       "5 Dateien wurden umbenannt! 3 Dateien enthielten\rkeinen Titel oder gar keinen Tag, 2 Dateien konnten "
       "nicht\rumbenannt werden. Diese Dateien wurden ignoriert und\reine Liste davon als NOTAG.TXT abgespeichert."},
      {4, 0, 1, true,
       "3 Dateien wurden umbenannt! 0 Dateien enthielten\rkeinen Titel oder gar keinen Tag, 1 Dateien konnten "
       "nicht\rumbenannt werden. Diese Dateien wurden ignoriert und\reine Liste davon als NOTAG.TXT abgespeichert."},
      {4, 1, 1, false,
       "2 Dateien wurden umbenannt! 1 Dateien enthielten\rkeinen Titel oder gar keinen Tag, 1 Dateien konnten "
       "nicht\rumbenannt werden. Diese Dateien wurden ignoriert und\reine Liste davon konnte nicht als NOTAG.TXT "
       "gespeichert werden."},
  };
  for (const Case& c : cases) {
    // One refused file is enough for the longer sentence, even with 0 untagged: 4 - 0 - 1 = 3
    // renamed.
    const ClosingReport report = ClosingReportFor(c.total, c.untagged, c.refused, c.saved);
    EXPECT_EQ(report.text, c.text);
    EXPECT_EQ(report.flags, 0x30u);
  }
}

}  // namespace
