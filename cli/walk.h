#pragma once
// The files of a run: every audio file of the folders given and of all
// folders below them, and the files given, in the window program's list
// order. The folders are read through a callback, so that the walk itself
// touches no system.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "text/text.h"

struct FolderListing {
  Text identity;              // the same for every path that leads to the folder
  std::vector<Text> files;    // names of the entries that are not folders
  std::vector<Text> folders;  // names of the folders in it, links to folders too
};

struct FolderRead {
  std::optional<FolderListing> listing;
  Text error;  // when it could not be read
};

using ListFolder = std::function<FolderRead(const Text& folder)>;

// Paths of files, each folder held once: a run's list costs little more
// than its names.
struct FileList {
  struct File {
    std::uint32_t folder;  // in folders
    Text name;
  };
  std::vector<Text> folders;  // each ending with its separator
  std::vector<File> files;

  std::size_t size() const { return files.size(); }
  Text Path(std::size_t i) const { return folders[files[i].folder] + files[i].name; }
};

// Adds a file by its path, split after its last separator.
void AddFile(FileList& list, const Text& path, char separator);

struct Collected {
  FileList files;
  std::vector<Text> problems;  // "FOLDER: REASON" of the folders that could not be read
};

// Adds the audio files of folder and of every folder below it, depth first.
// A folder whose identity is in visited is not entered again, whatever path
// or link leads to it, also in later calls with the same set.
void CollectFolder(const Text& folder, char separator, const ListFolder& list, std::set<Text>& visited,
                   Collected& collected);

// Sorted as the window program's list sorts: by full path, letter case
// ignored (UTF-8 paths, FoldedCase), exact duplicates removed.
FileList ListOrder(FileList files);
