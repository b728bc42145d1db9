#pragma once
// The main window's tooltip control: a help line over the format edit box and
// the full text of a long file-list entry. Colours are COLORREF values; 0
// stands for the system's tooltip colours.
#include <windows.h>

#include "runtime/text.h"

extern HWND tipWindow;  // 0 before CreateTooltips

void CreateTooltips(int background, int text);
void SetTooltipColors(HWND tip, int background, int text);
void ActivateTooltips(int on);
// Registers control (TTM_ADDTOOLA) or changes its tip (TTM_UPDATETIPTEXTA).
// Brings the control's parent to the foreground first; does nothing unless
// that is the main window and the tooltip control exists.
void RegisterTool(HWND control, const Text& text, UINT message);
void AddTooltip(HWND control, const Text& text);
void UpdateTooltip(HWND control, const Text& text);
// Only while the main window is in the foreground.
void DestroyTooltips();
