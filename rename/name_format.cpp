#include "rename/name_format.h"

Text FolderOfPath(const Text& path) {
  std::size_t slash = path.rfind('\\');
  return slash == Text::npos ? Text() : path.substr(0, slash + 1);
}

Text ExpandPlaceholders(const Text& format, const Text& title, const Text& artist, const Text& album,
                        const Text& track) {
  Text t = ReplaceAll(format, "%1", title);
  t = ReplaceAll(t, "%2", artist);
  t = ReplaceAll(t, "%3", album);
  return ReplaceAll(t, "%4", track);
}

Text BuildTargetPath(const Text& format, const TagFields& tags, const Text& folder, const Text& extension) {
  Text track = tags.track.empty() ? "00" : tags.track;
  Text artist = tags.artist.empty() ? "[empty]" : tags.artist;
  Text album = tags.album.empty() ? "[empty]" : tags.album;
  Text name = ExpandPlaceholders(format, tags.title, artist, album, track) + extension;
  for (int pass = 0; pass < 2; ++pass) name = ReplaceAll(name, "  ", " ");
  return folder + name;
}
