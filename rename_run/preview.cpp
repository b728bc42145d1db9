#include "rename_run/preview.h"

#include "rename/name_format.h"
#include "runtime/window_services.h"

namespace {
Text currentPreview;
}

void RefreshPreview(HWND formatEdit, HWND previewLabel) {
  currentPreview = ExpandPlaceholders(ReadWindowText(formatEdit), "Songtitel", "Interpret", "Album", "01");
  // Setting the same text again would redraw the label on every pass.
  if (!TextEqual(ReadWindowText(previewLabel), currentPreview)) SetWindowTextA(previewLabel, currentPreview.c_str());
}

const Text& CurrentPreview() { return currentPreview; }
