#include "tags/tag_cleanup.h"

#include <algorithm>
#include <cstdint>

#include "text/cp1252.h"
#include "text/numbers.h"
#include "text/text_encoding.h"
#include "text/utf8.h"

namespace {

constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kSlashRow = 3;

// The row whose occurrence each byte is, or -1.
constexpr std::array<std::int8_t, 256> kRowOfByte = [] {
  std::array<std::int8_t, 256> rows{};
  rows.fill(-1);
  for (std::size_t row = 0; row < nameCharReplacements.size(); ++row)
    rows[static_cast<unsigned char>(nameCharReplacements[row].occurrence[0])] = static_cast<std::int8_t>(row);
  return rows;
}();

// The first bytes of value, at most kMaxNameBytes of them, ending with a
// whole character.
Text CutName(const Text& value, TextEncoding encoding) {
  if (value.size() <= kMaxNameBytes) return value;
  std::size_t cut = kMaxNameBytes;
  if (encoding == TextEncoding::utf8)
    while (cut > 0 && IsUtf8Continuation(value[cut])) --cut;
  return value.substr(0, cut);
}

// Removes the stand-ins of lost characters; true when there were any.
bool DropLostChars(Text& value) {
  const std::size_t before = value.size();
  std::erase(value, kLostChar);
  return value.size() != before;
}

}  // namespace

Text ReplaceNameChars(Text value, bool keepSlash) {
  // Each row's occurrence is one character that no replacement holds: one
  // pass over the value gives what the rows in turn give, and a value
  // without any of them (nearly every one) is kept as it is.
  auto rowOf = [&](char c) {
    const int row = kRowOfByte[static_cast<unsigned char>(c)];
    return keepSlash && row == static_cast<int>(kSlashRow) ? -1 : row;
  };
  const auto first = std::ranges::find_if(value, [&](char c) { return rowOf(c) >= 0; });
  if (first == value.end()) return value;
  Text out(value.begin(), first);
  for (auto it = first; it != value.end(); ++it) {
    if (const int row = rowOf(*it); row >= 0) out += nameCharReplacements[static_cast<std::size_t>(row)].replacement;
    else out += *it;
  }
  return out;
}

Text FinishedTrackNumber(const Text& track) {
  Text t = FindText("/", track) > 0 ? TrimBlanks(FieldOf(track, 1, "/")) : track;
  t = ReplaceNameChars(t, true);
  const std::int32_t n = TextToInt(t);
  return n < 10 ? Concat("0", IntToText(n)) : IntToText(n);
}

void FinishTagFields(TagFields& tags, TextEncoding encoding) {
  struct NameField {
    Text& value;
    bool& lost;
  };
  for (NameField field : {NameField{tags.album, tags.albumLost}, NameField{tags.title, tags.titleLost},
                          NameField{tags.artist, tags.artistLost}}) {
    // Cut first: what lies beyond the cut never reaches a name. Blanks that
    // the cut or a replacement leaves at an end would stand before the
    // extension or after another field.
    field.value = CutName(field.value, encoding);
    field.lost = DropLostChars(field.value);
    field.value = TrimBlanksIn(ReplaceNameChars(field.value, false), encoding);
  }
  // A real track number such as 32 is kept: the readers never take an ID3v1.0
  // comment byte for a track, so no value has to be filtered out here.
  tags.track = FinishedTrackNumber(tags.track);
}

TagFields NameFields(const TagValues& values, TextEncoding encoding) {
  TagFields tags{FirstValue(values[TagField::title]), FirstValue(values[TagField::artist]),
                 FirstValue(values[TagField::album]), FirstValue(values[TagField::track])};
  if (!TextEqual(tags.title, Text())) FinishTagFields(tags, encoding);
  return tags;
}
