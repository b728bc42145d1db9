#pragma once
// The texts of the rename run: the question before it, the numbered names
// that avoid a taken one, and the report at its end.
#include "runtime/text.h"

// Asks before a run of total files, quoting the format's preview.
Text ConfirmationText(int total, const Text& preview);

// target with number before its extension: "C:\M\Song.mp3" and 2 give
// "C:\M\Song2.mp3". Every variant is built from the plain target.
Text NumberedVariant(const Text& target, const Text& extension, int number);

struct ClosingReport {
  Text text;
  unsigned flags;  // message box button and icon
};
// How many of total files were renamed and how many were skipped, and
// whether the list of the skipped ones could be saved in notag.txt.
ClosingReport ClosingReportFor(int total, int skipped, bool listSaved);
