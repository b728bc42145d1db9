#include "tags/tag_cleanup.h"

#include "runtime/numbers.h"
#include "tags/cp1252.h"

namespace {

constexpr int kMaxNameBytes = 64;
constexpr std::size_t kSlashRow = 3;

Text ReplaceNameChars(Text value, bool keepSlash) {
  for (std::size_t row = 0; row < nameCharReplacements.size(); ++row) {
    if (keepSlash && row == kSlashRow) continue;
    value = ReplaceAll(value, nameCharReplacements[row].occurrence, nameCharReplacements[row].replacement);
  }
  return value;
}

// Removes the stand-ins of lost characters; true when there were any.
bool DropLostChars(Text& value) {
  const std::size_t before = value.size();
  std::erase(value, kLostChar);
  return value.size() != before;
}

}  // namespace

void FinishTagFields(TagFields& tags) {
  struct NameField {
    Text& value;
    bool& lost;
  };
  for (NameField field : {NameField{tags.album, tags.albumLost}, NameField{tags.title, tags.titleLost},
                          NameField{tags.artist, tags.artistLost}}) {
    // Cut first: what lies beyond the cut never reaches a name.
    if (Length(field.value) > kMaxNameBytes) field.value = LeftBytes(field.value, kMaxNameBytes);
    field.lost = DropLostChars(field.value);
    field.value = ReplaceNameChars(field.value, false);
  }
  // A real track number such as 32 is kept: the readers never take an ID3v1.0
  // comment byte for a track, so no value has to be filtered out here.
  if (FindText("/", tags.track) > 0) tags.track = TrimBlanks(FieldOf(tags.track, 1, "/"));
  tags.track = ReplaceNameChars(tags.track, true);
  std::int32_t n = TextToInt(tags.track);
  tags.track = n < 10 ? Concat("0", IntToText(n)) : IntToText(n);
}
