/*
 * Pins the exact wording of the question before a run and the report after it, together with the
 * message box flags, and checks how numbered names are formed. The texts are German and break
 * their lines with a carriage return.
 */
#include "rename/rename_report.h"

#include <gtest/gtest.h>

namespace {

TEST(RenameReport, QuestionQuotesThePreviewBetweenApostrophes) {
  EXPECT_EQ(ConfirmationText(3, "Interpret - Songtitel"),
            "3 Dateien werden nun nach diesem Schema umbenannt:\r''Interpret - Songtitel''");
  // There is no singular form, and an empty preview leaves the four apostrophes standing together.
  EXPECT_EQ(ConfirmationText(1, ""), "1 Dateien werden nun nach diesem Schema umbenannt:\r''''");
}

TEST(RenameReport, NumberedVariantsAreBuiltFromThePlainTarget) {
  EXPECT_EQ(NumberedVariant("C:\\M\\Band - Song.mp3", ".mp3", 2), "C:\\M\\Band - Song2.mp3");
  EXPECT_EQ(NumberedVariant("C:\\M\\Band - Song.mp3", ".mp3", 10), "C:\\M\\Band - Song10.mp3");
  // The number goes directly before the extension, so an empty name becomes just the number.
  EXPECT_EQ(NumberedVariant("C:\\M\\.ogg", ".ogg", 3), "C:\\M\\3.ogg");
}

TEST(RenameReport, ClosingReportNamesTheSkippedFiles) {
  // The arguments are the total, the skipped files and whether their list was saved; the renamed
  // count is the difference, 10 - 3 = 7.
  const ClosingReport some = ClosingReportFor(10, 3, true);
  EXPECT_EQ(some.text,
            "7 Dateien wurden umbenannt! 3 Dateien enthielten\rkeinen Titel oder gar keinen Tag. Diese Dateien "
            "wurden ignoriert und\reine Liste davon als NOTAG.TXT abgespeichert.");
  EXPECT_EQ(some.flags, 0x30u);  // OK, exclamation icon

  const ClosingReport all = ClosingReportFor(10, 0, true);
  EXPECT_EQ(all.text, "Alle 10 Dateien wurden umbenannt!");
  EXPECT_EQ(all.flags, 0x40u);  // OK, information icon

  // Nothing renamed still gives the text with the counts, not the one beginning with "Alle".
  EXPECT_EQ(ClosingReportFor(2, 2, true).text.substr(0, 29), "0 Dateien wurden umbenannt! 2");

  // notag.txt could not be written: the report does not claim it was.
  const ClosingReport unsaved = ClosingReportFor(10, 3, false);
  EXPECT_EQ(unsaved.text,
            "7 Dateien wurden umbenannt! 3 Dateien enthielten\rkeinen Titel oder gar keinen Tag. Diese Dateien "
            "wurden ignoriert und\reine Liste davon konnte nicht als NOTAG.TXT gespeichert werden.");
  EXPECT_EQ(ClosingReportFor(4, 0, false).text, "Alle 4 Dateien wurden umbenannt!");
}

}  // namespace
