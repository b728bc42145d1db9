#include "rename/name_format.h"

#include <algorithm>

namespace {

struct NameValues {
  Text title, artist, album, track;
};

NameValues ValuesOf(const TagFields& tags) {
  return {tags.title, tags.artist.empty() ? "[empty]" : tags.artist, tags.album.empty() ? "[empty]" : tags.album,
          tags.track.empty() ? "00" : tags.track};
}

}  // namespace

Text ExpandPlaceholders(const Text& format, const Text& title, const Text& artist, const Text& album,
                        const Text& track) {
  Text t = ReplaceAll(format, "%1", title);
  t = ReplaceAll(t, "%2", artist);
  t = ReplaceAll(t, "%3", album);
  return ReplaceAll(t, "%4", track);
}

TargetName BuildTargetName(const Text& format, const TagFields& tags, const Text& folder, const Text& extension) {
  const NameValues v = ValuesOf(tags);
  Text body = ExpandPlaceholders(format, v.title, v.artist, v.album, v.track);
  body.resize(std::min(body.size(), body.find('\0')));
  // The extension holds no blank, so tidying the body alone tidies the name.
  for (int pass = 0; pass < 2 && body.find("  ") != Text::npos; ++pass) body = ReplaceAll(body, "  ", " ");
  return {folder, body, extension};
}

Text BuildTargetPath(const Text& format, const TagFields& tags, const Text& folder, const Text& extension) {
  const TargetName target = BuildTargetName(format, tags, folder, extension);
  return target.folder + target.body + target.extension;
}

bool UsesLostValue(const Text& format, const TagFields& tags) {
  // The passes run as in the expansion; a lost value counts as used as soon
  // as its placeholder is there to be replaced, even when it is empty now.
  if (!tags.titleLost && !tags.artistLost && !tags.albumLost) return false;
  const NameValues v = ValuesOf(tags);
  const struct {
    const char* placeholder;
    const Text& value;
    bool lost;
  } passes[] = {{"%1", v.title, tags.titleLost}, {"%2", v.artist, tags.artistLost},
                {"%3", v.album, tags.albumLost}, {"%4", v.track, false}};
  Text t = format;
  for (const auto& pass : passes) {
    if (pass.lost && FindText(pass.placeholder, t) > 0) return true;
    t = ReplaceAll(t, pass.placeholder, pass.value);
  }
  return false;
}
