#pragma once
// What a folder holds, as the system lists it for the walk.
#include <functional>
#include <vector>

#include "text/result.h"
#include "text/text.h"

struct FolderListing {
  Text identity;              // the same for every path that leads to the folder
  Text device;                // the file system it lies on
  std::vector<Text> files;    // names of its regular files
  std::vector<Text> folders;  // names of the folders in it, links to folders too
  std::vector<Text> links;    // links to anything but a folder
  std::vector<Text> others;   // pipes, devices, sockets
};

// A failure: why the folder could not be read, in the system's words.
using ListFolder = std::function<Result<FolderListing>(const Text& folder)>;
