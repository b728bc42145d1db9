#pragma once
// The texts of the rename run: the question before it and the report at its
// end.
#include "text/text.h"

// Asks before a run of total files, quoting the format's preview.
Text ConfirmationText(int total, const Text& preview);

struct ClosingReport {
  Text text;
  unsigned flags;  // message box button and icon
};
// How many of total files were renamed, how many had no title and how many
// could not be renamed, and whether the list of the files left as they were
// could be saved in notag.txt.
ClosingReport ClosingReportFor(int total, int untagged, int refused, bool listSaved);
