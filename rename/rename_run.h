#pragma once
// The rename run: after a confirmation, every entry of fileList from the
// top is read, renamed after its tags in its own folder and removed from the
// list; files that keep their names against their tags go to notag.txt.
void RenameRun();
