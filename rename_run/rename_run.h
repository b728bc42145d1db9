#pragma once
// The rename run of the window program over the rename engine: after a
// confirmation that quotes the format's preview, every entry of the file
// list from the top is read, renamed after its tags in its own folder and
// removed from the list; files that keep their names against their tags go
// to notag.txt. Ends in startFolder with a closing message.
#include <windows.h>

#include "text/text.h"

void RenameRun(HWND list, const Text& format, const Text& preview, const Text& noTagPath, const Text& startFolder);
