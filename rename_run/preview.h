#pragma once
// The preview beside "Vorschau:": the format in the edit box applied to a
// made-up song, following every keystroke.
#include <windows.h>

#include "text/text.h"

// Shows the format of formatEdit with the sample values in previewLabel,
// setting the label only when its text changes.
void RefreshPreview(HWND formatEdit, HWND previewLabel);

// The text built by the last RefreshPreview; the rename run quotes it.
const Text& CurrentPreview();
