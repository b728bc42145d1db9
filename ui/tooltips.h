#pragma once
// The main window's tooltip control: a help line over the format edit box and
// the full text of a long file-list entry. Colours are COLORREF values; 0
// stands for the system's tooltip colours.
#include <windows.h>

#include "text/text.h"

struct Tooltips {
  HWND owner = nullptr;  // the main window
  HWND tip = nullptr;    // the tooltip control
};

Tooltips CreateTooltips(HWND owner, int background, int text);
void SetTooltipColors(HWND tip, int background, int text);
void ActivateTooltips(HWND tip, int on);
// Registers control (TTM_ADDTOOLA) or changes its tip (TTM_UPDATETIPTEXTA).
// Brings the control's parent to the foreground first; does nothing unless
// that is the owner and the tooltip control exists.
void RegisterTool(const Tooltips& tips, HWND control, const Text& text, UINT message);
void AddTooltip(const Tooltips& tips, HWND control, const Text& text);
void UpdateTooltip(const Tooltips& tips, HWND control, const Text& text);
// Only while the owner is in the foreground.
void DestroyTooltips(const Tooltips& tips);
