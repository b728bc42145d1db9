#pragma once
// The source folders a run below --into empties: a folder with nothing left
// in it at all (a Thumbs.db or .DS_Store left keeps it), and its parents
// emptied so, up to but not including the PATH they lie below.
#include <functional>
#include <vector>

#include "cli/system/folder_listing.h"
#include "text/text.h"

// From the folders the run moved files out of (without their last
// separator), the deepest first: each folder that holds no entry but the
// movedOut(folder) it moves away and the folders taken before is handed to
// take, which says whether it is gone now; then its parent is looked at. A
// folder that cannot be listed stays.
void EachEmptiedFolder(std::vector<Text> folders, const std::vector<Text>& roots, char separator,
                       const ListFolder& list, const std::function<std::size_t(const Text&)>& movedOut,
                       const std::function<bool(const Text&)>& take);
