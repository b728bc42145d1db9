/*
 * Each function cuts at the last separator and differs in what it keeps.
 */
#include "text/path_parts.h"

Text FolderOfPath(const Text& path, char separator) {
  const std::size_t cut = path.rfind(separator);
  if (cut == Text::npos) return Text();
  return path.substr(0, cut == 0 ? 1 : cut);
}

Text FolderPartOf(const Text& path, char separator) {
  const std::size_t cut = path.rfind(separator);
  return cut == Text::npos ? Text() : path.substr(0, cut + 1);
}

Text NameOfPath(const Text& path, char separator) {
  const std::size_t cut = path.rfind(separator);
  // After a final separator cut + 1 equals the size, which substr accepts, giving an empty name.
  return cut == Text::npos ? path : path.substr(cut + 1);
}
