#pragma once
// The file list's tooltip: the selected entry in full when it is too wide
// for the list, no tip when it fits.
#include "runtime/text.h"

extern Text lastTipEntry;  // the selected entry's text as last seen

// Measures and re-registers only when the selected entry's text changed.
void UpdateListTooltip();

// The text's width in pixels in the list's font, measured in the device
// context of the foreground window.
int TextWidth(const Text& text);
