#pragma once
// What belongs to a track and moves with it below --into: the files of its
// stem with the extension of lyrics, a cue sheet or notes, and a folder's
// pictures, which go with the album when all of the folder's music goes to
// one folder.
#include "text/text.h"

// Whether name is "STEM.lrc", "STEM.cue" or "STEM.txt" for the track
// audioName ("STEM.mp3"); the stems compare exactly, the extensions in any
// letter case.
bool IsCompanionOf(const Text& name, const Text& audioName);

// cover.jpg, folder.jpg, front.* and *.png, in any letter case.
bool IsFolderPicture(const Text& name);

// Either kind: a name undo may take back for a run that moved files.
bool IsCompanionName(const Text& name);

// The name without its last extension ("a.b.mp3" gives "a.b").
Text StemOf(const Text& name);
