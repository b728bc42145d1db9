#include "rename_run/core/rename_report.h"

#include "runtime/core/errors.h"
#include "text/numbers.h"

Text ConfirmationText(int total, const Text& preview) {
  return IntToText(total) + " Dateien werden nun nach diesem Schema umbenannt:\r''" + preview + "''";
}

ClosingReport ClosingReportFor(int total, int untagged, int refused, bool listSaved) {
  if (untagged == 0 && refused == 0)
    return {"Alle " + IntToText(total) + " Dateien wurden umbenannt!", kBoxOk | kBoxIconInformation};
  // Whatever was counted neither as untagged nor as refused is reported as renamed: a total of 10
  // with 2 untagged and 1 refused gives 7.
  Text text = IntToText(total - untagged - refused) + " Dateien wurden umbenannt! " + IntToText(untagged) +
              " Dateien enthielten\rkeinen Titel oder gar keinen Tag";
  if (refused > 0) text += ", " + IntToText(refused) + " Dateien konnten nicht\rumbenannt werden";
  // Never claim a list that is not there.
  text += listSaved ? ". Diese Dateien wurden ignoriert und\reine Liste davon als NOTAG.TXT abgespeichert."
                    : ". Diese Dateien wurden ignoriert und\reine Liste davon konnte nicht als NOTAG.TXT gespeichert "
                      "werden.";
  return {text, kBoxOk | kBoxIconWarning};
}
