#include "rename_run/preview.h"

#include "rename/name_format.h"
#include "runtime/window_services.h"

Text RefreshPreview(HWND formatEdit, HWND previewLabel) {
  const Text preview = ExpandPlaceholders(ReadWindowText(formatEdit), "Songtitel", "Interpret", "Album", "01");
  // Setting the same text again would redraw the label on every pass.
  if (!TextEqual(ReadWindowText(previewLabel), preview)) SetWindowTextA(previewLabel, preview.c_str());
  return preview;
}
