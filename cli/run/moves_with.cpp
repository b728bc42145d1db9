/*
 * Works out which files beside the music move along with it. While a run is planned, each such
 * move is made on the planned file system, once that says the new name is free, and stamped from
 * the real one. Pictures has to hear of every track through Count before Moves can tell whether a
 * folder's music stayed together; for a saved plan the caller passes that answer in.
 */
#include "cli/run/moves_with.h"

#include "cli/run/companions.h"
#include "text/path_parts.h"

void AddCompanions(FileReport& report, FileSystem& planned, SystemFileSystem& real, const FileList& list,
                   const OtherNames& others, std::size_t i) {
  if (report.result.outcome != EntryOutcome::renamed) return;
  const FileList::File& file = list.files[i];
  const auto beside = others.find(file.folder);
  if (beside == others.end()) return;
  const Text newStem = StemOf(report.result.target);
  for (const Text& name : beside->second) {
    if (!IsCompanionOf(name, file.name)) continue;
    const Text from = list.folders[file.folder] + name;
    // What follows the stem of name goes behind the new stem: for a track going to /out/01.flac,
    // song.lrc becomes /out/01.lrc.
    const Text to = newStem + name.substr(StemOf(name).size());
    if (planned.Exists(to) || !planned.Rename(from, to)) continue;
    report.with.push_back({from, to, real.Stamp(from)});
  }
}

Pictures::Pictures(const FileList& list, const OtherNames& others, char separator)
    : list_(list), others_(others), separator_(separator) {
  for (const FileList::File& file : list.files) ++folders_[file.folder].music;
}

void Pictures::Count(std::size_t i, const FileReport& report) {
  Folder& folder = folders_[list_.files[i].folder];
  // Any outcome but renamed, alreadyNamed too, marks the folder as left, and one such track is
  // enough to keep its pictures.
  if (report.result.outcome == EntryOutcome::renamed)
    folder.targets.insert(FolderPartOf(report.result.target, separator_));
  else
    folder.left = true;
}

std::vector<FileReport> Pictures::Moves(FileSystem& planned, SystemFileSystem& real, int& stayed) {
  std::vector<FileReport> moves;
  for (const auto& [index, names] : others_) {
    const Folder& folder = folders_[index];
    // A folder without a renamed track is passed over, its pictures not counted in stayed.
    if (folder.targets.empty()) continue;
    // Ten tracks going to A and two to B make two targets, so the pictures stay.
    const bool together = !folder.left && folder.targets.size() == 1;
    FileReport report{list_.folders[index], {EntryOutcome::alreadyNamed, Text(), Text()}};
    for (const Text& name : names) {
      if (!IsFolderPicture(name)) continue;
      const Text from = list_.folders[index] + name;
      const Text to = together ? *folder.targets.begin() + name : Text();
      // together is asked first, so the empty name is never tried on planned.
      if (!together || planned.Exists(to) || !planned.Rename(from, to)) {
        ++stayed;
        continue;
      }
      report.with.push_back({from, to, real.Stamp(from)});
    }
    if (!report.with.empty()) moves.push_back(std::move(report));
  }
  return moves;
}

bool AsPlanned(const std::optional<FileStamp>& now, const FileStamp& then) {
  return now && now->identity == then.identity && now->size == then.size && now->modified == then.modified;
}

std::vector<FileReport> PlannedPictures(SystemFileSystem& files, const SavedPlan& plan,
                                        const std::map<Text, bool>& allMoved, char separator, int& stayed) {
  std::map<Text, FileReport> byFolder;
  for (const PlannedRename& picture : plan.pictures) {
    const Text folder = FolderOfPath(picture.from, separator);
    const auto moved = allMoved.find(folder);
    // A folder missing from allMoved counts as not moved.
    if (moved == allMoved.end() || !moved->second || !AsPlanned(files.Stamp(picture.from), picture.stamp) ||
        files.Exists(picture.to)) {
      ++stayed;
      continue;
    }
    // Reached only for a picture that goes, so no report is left empty.
    FileReport& report =
        byFolder.try_emplace(folder, FileReport{folder, {EntryOutcome::alreadyNamed, Text(), Text()}}).first->second;
    report.with.push_back({picture.from, picture.to, files.Stamp(picture.from)});
  }
  std::vector<FileReport> moves;
  for (auto& [folder, report] : byFolder) moves.push_back(std::move(report));
  return moves;
}
