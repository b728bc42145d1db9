/*
 * Tells by name alone, without a look at the disk, which files go along with a track and which are
 * pictures of a folder.
 */
#include "cli/run/companions.h"

#include "cli/run/walk.h"

namespace {

bool IsTrackCompanionExtension(const Text& extension) {
  return extension == ".lrc" || extension == ".cue" || extension == ".txt";
}

Text Lower(Text text) {
  for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

}  // namespace

Text StemOf(const Text& name) {
  const std::size_t dot = name.rfind('.');
  // A dot in first place does not count: ".mp3" stays whole, as does a name without a dot.
  return dot == Text::npos || dot == 0 ? name : name.substr(0, dot);
}

bool IsCompanionOf(const Text& name, const Text& audioName) {
  return IsTrackCompanionExtension(ExtensionOf(name)) && StemOf(name) == StemOf(audioName);
}

bool IsFolderPicture(const Text& name) {
  const Text lower = Lower(name);
  return lower == "cover.jpg" || lower == "folder.jpg" || lower.starts_with("front.") || ExtensionOf(name) == ".png";
}

bool IsCompanionName(const Text& name) {
  return IsTrackCompanionExtension(ExtensionOf(name)) || IsFolderPicture(name);
}
