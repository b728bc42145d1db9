#pragma once
// The about window "Über..." and, beside it on demand, the help window
// "Infos..." with the help text. While they are open their own loop takes
// the input events; the main window's commands and close requests go unheard.
#include <windows.h>

// Returns when the about window's "OK" has closed both windows.
void ShowAboutWindow();

// Sets the help text, its lines joined by CR LF, as the edit box's text.
void FillHelpText(HWND editBox);
