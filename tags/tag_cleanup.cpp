#include "tags/tag_cleanup.h"

#include "runtime/numbers.h"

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

}  // namespace

void FinishTagFields(TagFields& tags) {
  for (Text* field : {&tags.album, &tags.title, &tags.artist}) {
    if (Length(*field) > kMaxNameBytes) *field = LeftBytes(*field, kMaxNameBytes);
    *field = ReplaceNameChars(*field, false);
  }
  // A real track number such as 32 is kept: the readers never take an ID3v1.0
  // comment byte for a track, so no value has to be filtered out here.
  if (FindText("/", tags.track) > 0) tags.track = TrimBlanks(FieldOf(tags.track, 1, "/"));
  tags.track = ReplaceNameChars(tags.track, true);
  std::int32_t n = TextToInt(tags.track);
  tags.track = n < 10 ? Concat("0", IntToText(n)) : IntToText(n);
}
