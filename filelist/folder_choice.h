#pragma once
// Filling the file list: the folder dialog of dialog.Dll, and the scan that
// adds every Ogg and MP3 file of the chosen folder tree.
#include "runtime/text.h"

// The chosen folder, or the empty text when nothing was chosen.
Text ChooseFolder(const Text& title, const Text& initialFolder);

// Adds the "*.ogg" and then the "*.mp3" files of the current directory and
// all folders below it to fileList, then removes adjacent duplicates.
void ScanFolder();

// Removes every entry of fileList that equals the entry after it.
void RemoveAdjacentDuplicates();
