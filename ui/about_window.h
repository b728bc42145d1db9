#pragma once
// The about window "Über..." and, beside it on demand, the help window
// "Infos..." with the help text. While they are open their own loop takes
// the input events; the main window's commands and close requests go unheard.
#include <windows.h>

// Both windows are owned by mainWindow, and captionExtra (the title bar's
// height beyond 19 pixels) is added to their heights. Returns when the about
// window's "OK" has closed both.
void ShowAboutWindow(HWND mainWindow, int captionExtra);

// Sets the help text, its lines joined by CR LF, as the edit box's text.
void FillHelpText(HWND editBox);
