#pragma once
// config.dat in the start-up folder: the name format and the folder chosen
// last, each line ended by CR LF.

// formatText and lastFolder from the file; both empty when it is missing.
void LoadSettings();
// Writes the file anew from formatEdit's text and lastFolder.
void SaveSettings();
// Removes the tooltips, frees the outside libraries, saves the settings and
// ends the program.
[[noreturn]] void QuitProgram();
