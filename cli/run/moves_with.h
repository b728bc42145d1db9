#pragma once
// What a run moves along with its music below --into: a track's companions
// under its new stem, and a folder's pictures where all of its music went
// to one folder (from a saved plan: where every planned track of it moved).
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "cli/journal/saved_plan.h"
#include "cli/output/output.h"
#include "cli/run/walk.h"
#include "cli/system/system.h"

// The names beside the music that no reader reads, by the index of their
// folder in the list's folders (Collected::otherNames).
using OtherNames = std::map<std::uint32_t, std::vector<Text>>;

// Adds to the report of the list's file i, when it is renamed, its lyrics,
// cue sheet and notes under its new stem, where that name is free on planned.
void AddCompanions(FileReport& report, FileSystem& planned, SystemFileSystem& real, const FileList& list,
                   const OtherNames& others, std::size_t i);

// A folder's pictures go with its music where all of it went to one folder.
class Pictures {
 public:
  Pictures(const FileList& list, const OtherNames& others, char separator);
  // Where the list's file i went, as its report says.
  void Count(std::size_t i, const FileReport& report);
  // The pictures that go, as one report a folder, and how many stay.
  std::vector<FileReport> Moves(FileSystem& planned, SystemFileSystem& real, int& stayed);

 private:
  struct Folder {
    int music = 0;
    std::set<Text> targets;
    bool left = false;  // a file of it went nowhere
  };
  const FileList& list_;
  const OtherNames& others_;
  char separator_;
  std::map<std::uint32_t, Folder> folders_;
};

// Whether a file of a saved plan is as it was then.
bool AsPlanned(const std::optional<FileStamp>& now, const FileStamp& then);

// A saved plan's pictures, as one report a folder, of the folders whose
// every planned track moved (allMoved, by folder); the others stay, as do
// pictures changed since or whose new name is taken, counted in stayed.
std::vector<FileReport> PlannedPictures(SystemFileSystem& files, const SavedPlan& plan,
                                        const std::map<Text, bool>& allMoved, char separator, int& stayed);
