#pragma once
// The file list's tooltip: the selected entry in full when it is too wide
// for the list, no tip when it fits.
#include <windows.h>

#include "text/text.h"
#include "ui/tooltips.h"

// Measures in listFont and re-registers only when the selected entry's text
// differs from lastEntry, which then takes it.
void UpdateListTooltip(Text& lastEntry, HWND list, HFONT listFont, const Tooltips& tips);

// The text's width in pixels in font, measured in the device context of the
// foreground window.
int TextWidth(const Text& text, HFONT font);
