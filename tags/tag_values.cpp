#include "tags/tag_values.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Where two names are in use, either gives the field.
constexpr std::array<std::pair<std::string_view, TagField>, 17> kSharedNames{{
    {"TRACKTOTAL", TagField::trackTotal},
    {"TOTALTRACKS", TagField::trackTotal},
    {"DISCTOTAL", TagField::discTotal},
    {"TOTALDISCS", TagField::discTotal},
    {"COMPILATION", TagField::compilation},
    {"ORIGINALDATE", TagField::originalDate},
    {"ORIGINALYEAR", TagField::originalDate},
    {"LABEL", TagField::label},
    {"ORGANIZATION", TagField::label},
    {"PUBLISHER", TagField::label},
    {"CATALOGNUMBER", TagField::catalogNumber},
    {"RELEASETYPE", TagField::releaseType},
    {"MUSICBRAINZ ALBUM TYPE", TagField::releaseType},
    {"MUSICBRAINZ_ALBUMTYPE", TagField::releaseType},
    {"DISCSUBTITLE", TagField::discSubtitle},
    {"MEDIA", TagField::media},
    {"MEDIATYPE", TagField::media},
}};

}  // namespace

std::optional<TagField> SharedFieldNamed(std::string_view upperName) {
  const auto row = std::ranges::find(kSharedNames, upperName, &std::pair<std::string_view, TagField>::first);
  if (row == kSharedNames.end()) return std::nullopt;
  return row->second;
}

void AddValue(TagValues& tags, TagField field, const Text& value) {
  if (value.empty()) return;
  Text& values = tags[field];
  if (!values.empty()) values += '\0';
  values += value;
}

Text FirstValue(const Text& field) { return field.substr(0, field.find('\0')); }

void MergeMissing(TagValues& into, const TagValues& from) {
  for (std::size_t i = 0; i < kTagFieldCount; ++i)
    if (into.values[i].empty()) into.values[i] = from.values[i];
}
