#pragma once
// Filling the file list: the folder dialog of dialog.Dll, and the scan that
// adds every Ogg and MP3 file of the chosen folder tree.
#include <windows.h>

#include <cstdint>

#include "text/text.h"

// The chosen folder, or the empty text when nothing was chosen.
Text ChooseFolder(const Text& title, const Text& initialFolder);

// Makes folder the current directory. When it cannot be entered (it
// vanished since the dialog, say) an error box names it and the result is
// false; the current directory is then unchanged.
bool EnterFolder(const Text& folder);

// Adds the "*.ogg" and then the "*.mp3" files of the current directory and
// all folders below it to list, then removes adjacent duplicates. Files
// and folders the scan had to leave out are counted in one box afterwards.
void ScanFolder(HWND list);

// The text of that box for count entries left out.
Text LeftOutText(std::int32_t count);
