/*
 * Reads the tags of the listed files on a pool of jobs and books them one at a time on the calling
 * thread, then finishes the book. NeedsAlbums tells from the settings alone whether a run calls
 * for this pass.
 */
#include "cli/run/album_pass.h"

#include <optional>

#include "cli/run/apply_run.h"
#include "cli/run/read_pool.h"

namespace {

// Reads ahead of the booking: as far as the reads of the run's decisions.
constexpr std::size_t kBookWindow = 512;

}  // namespace

bool NeedsAlbums(const RenameSettings& settings) {
  // Without a main format the other two are not looked at.
  if (!settings.named) return false;
  return settings.compilationNamed || settings.named->UsesAlbums() ||
         (settings.singleNamed && settings.singleNamed->UsesAlbums());
}

AlbumBook BookAlbums(const FileList& list, SystemFileSystem& real, const RenameSettings& settings, std::size_t jobs,
                     const Text& various, const std::function<bool()>& stopped) {
  AlbumBook book(various);
  ReadPool<std::optional<TagRead>> reads(list.size(), jobs, kBookWindow, [&](std::size_t i, std::stop_token) {
    return ReadFile(real, list.Path(i), list.files[i].kind, settings).tags;
  });
  static const TagValues kNone;
  for (std::size_t i = 0; i < list.size() && !stopped(); ++i) {
    // The result is paired with file i, so reads must be taken in list order, one for each file.
    const std::optional<TagRead> read = reads.Take();
    // A file that gave no tags is still booked, with empty values.
    book.Add(list.folders[list.files[i].folder], settings.rules.separator, read ? read->values : kNone);
  }
  reads.Stop();
  book.Finish();
  return book;
}
