#pragma once
// The preview beside "Vorschau:": the format in the edit box applied to a
// made-up song, following every keystroke.
#include <windows.h>

#include "text/text.h"

// Shows the format of formatEdit with the sample values in previewLabel,
// setting the label only when its text changes; gives the preview shown,
// which the rename run quotes.
Text RefreshPreview(HWND formatEdit, HWND previewLabel);
