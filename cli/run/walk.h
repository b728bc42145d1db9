#pragma once
// The files of a run: every audio file of the folders given and of all
// folders below them, and the files given, in the window program's list
// order. The folders are read through a callback, so that the walk itself
// touches no system.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "cli/system/folder_listing.h"
#include "text/text.h"

// Paths of files, each folder held once: a run's list costs little more
// than its names.
// What the walk saw of an entry: only a regular file is ever opened.
enum class EntryKind : std::uint8_t { regular, link, other };

struct FileList {
  struct File {
    std::uint32_t folder;  // in folders
    Text name;
    EntryKind kind;
  };
  std::vector<Text> folders;  // each ending with its separator
  std::vector<File> files;

  std::size_t size() const { return files.size(); }
  Text Path(std::size_t i) const { return folders[files[i].folder] + files[i].name; }
};

// Adds a file by its path, split after its last separator.
void AddFile(FileList& list, const Text& path, char separator, EntryKind kind);

struct Collected {
  FileList files;
  std::vector<Text> problems;  // "FOLDER: REASON" of the folders that could not be read
  // The files no reader reads, by extension in lower case (".jpg"; "" for
  // a name without one).
  std::map<Text, int> otherFiles;
  // With WalkRules::otherNames: the names of those regular files, by the
  // index in files.folders of a folder with music.
  std::map<std::uint32_t, std::vector<Text>> otherNames;
};

// What a walk leaves out.
struct WalkRules {
  // Globs: one without a separator matches an entry's name, one with a "/"
  // (or the system's separator) its path below the PATH; "*" and "?" match
  // within a name, "**" across folders.
  std::vector<Text> excludes;
  bool oneFileSystem = false;  // no folder on another device than the PATH's
  bool all = false;            // take in the folders that are never music
  bool otherNames = false;     // keep the names of the other files beside music
  std::size_t jobs = 1;        // folders listed at once
};

// Adds the audio files of folder and of every folder below it, a depth at a
// time, the folders of a depth listed at once on up to rules.jobs threads
// and taken in their order: the result is the same for any number. A folder
// whose identity is in visited is not entered again, whatever path or link
// leads to it, also in later calls with the same set.
void CollectFolder(const Text& folder, char separator, const ListFolder& list, const WalkRules& rules,
                   std::set<Text>& visited, Collected& collected);

// Whether glob matches text, with the rules of WalkRules::excludes.
bool GlobMatches(std::string_view glob, std::string_view text, char separator);

// Whether a folder's or file's name is one that is never music: the
// folders that NAS systems, trash cans and other systems make, and the
// AppleDouble files beside copied music.
bool IsNeverMusic(const Text& name);

// The extension of a name as the other files are counted: from its last
// dot on, in lower case; empty without one.
Text ExtensionOf(const Text& name);

// Sorted as the window program's list sorts: by full path in its word sort
// (text/list_box_order.h) on the names in NFC, exact duplicates removed.
FileList ListOrder(FileList files);
