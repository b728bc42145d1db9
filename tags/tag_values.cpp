/*
 * Keeps a file's tag values in one slot per field, several values of a field joined by zero bytes.
 * AddValue writes that form and FirstValue reads the front of it. MergeMissing fills the empty
 * slots from a second tag, so the tag merged into wins.
 */
#include "tags/tag_values.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Where two names are in use, either gives the field.
using F = TagField;
// The lookup compares the bytes exactly, so a row not in upper case would never be found.
constexpr std::array<std::pair<std::string_view, TagField>, 17> kSharedNames{{
    {"TRACKTOTAL", F::trackTotal},     {"TOTALTRACKS", F::trackTotal},   {"DISCTOTAL", F::discTotal},
    {"TOTALDISCS", F::discTotal},      {"COMPILATION", F::compilation},  {"ORIGINALDATE", F::originalDate},
    {"ORIGINALYEAR", F::originalDate}, {"LABEL", F::label},              {"ORGANIZATION", F::label},
    {"PUBLISHER", F::label},           {"CATALOGNUMBER", F::catalogNumber}, {"RELEASETYPE", F::releaseType},
    {"MUSICBRAINZ ALBUM TYPE", F::releaseType}, {"MUSICBRAINZ_ALBUMTYPE", F::releaseType},
    {"DISCSUBTITLE", F::discSubtitle}, {"MEDIA", F::media},              {"MEDIATYPE", F::media},
}};

}  // namespace

std::optional<TagField> SharedFieldNamed(std::string_view upperName) {
  const auto row = std::ranges::find(kSharedNames, upperName, &std::pair<std::string_view, TagField>::first);
  if (row == kSharedNames.end()) return std::nullopt;
  return row->second;
}

void AddValue(TagValues& tags, TagField field, const Text& value) {
  // A value of blanks alone, as read, is none, as it is once trimmed.
  bool blank = true;
  for (std::size_t i = 0; i < value.size() && blank; ++i) {
    // C2 A0 is the no-break space in UTF-8; the extra step passes its second byte.
    if (value[i] == '\xC2' && i + 1 < value.size() && value[i + 1] == '\xA0') ++i;
    else blank = value[i] == ' ' || value[i] == '\t';
  }
  if (blank) return;
  Text& values = tags[field];
  // The separator goes only between values: "A" then "B" gives the three bytes A, 0, B.
  if (!values.empty()) values += '\0';
  values += value;
}

Text FirstValue(const Text& field) { return field.substr(0, field.find('\0')); }

void MergeMissing(TagValues& into, const TagValues& from) {
  for (std::size_t i = 0; i < kTagFieldCount; ++i)
    if (into.values[i].empty()) into.values[i] = from.values[i];
}
