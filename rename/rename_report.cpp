/*
 * Builds the German texts shown before and after a rename run, and the numbered form of a taken
 * name. Nothing is displayed here: the caller gets the text and, for the report, the box flags.
 */
#include "rename/rename_report.h"

#include "runtime/errors.h"
#include "runtime/numbers.h"

Text ConfirmationText(int total, const Text& preview) {
  return IntToText(total) + " Dateien werden nun nach diesem Schema umbenannt:\r''" + preview + "''";
}

// "C:\M\Song.mp3" has 13 characters, so the cut starts at 10, the dot, counted from 1. This relies
// on an extension of a dot and three characters.
Text NumberedVariant(const Text& target, const Text& extension, int number) {
  return DeleteRange(target, Length(target) - 3, 4) + IntToText(number) + extension;
}

ClosingReport ClosingReportFor(int total, int skipped, bool listSaved) {
  if (skipped > 0)
    return {IntToText(total - skipped) + " Dateien wurden umbenannt! " + IntToText(skipped) +
                " Dateien enthielten\rkeinen Titel oder gar keinen Tag. Diese Dateien wurden ignoriert " +
                // Never claim a list that is not there.
                (listSaved ? "und\reine Liste davon als NOTAG.TXT abgespeichert."
                           : "und\reine Liste davon konnte nicht als NOTAG.TXT gespeichert werden."),
            kBoxOk | kBoxIconWarning};
  return {"Alle " + IntToText(total) + " Dateien wurden umbenannt!", kBoxOk | kBoxIconInformation};
}
