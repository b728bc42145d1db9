#include "tags/tag_values.h"

void AddValue(TagValues& tags, TagField field, const Text& value) {
  // A value of blanks alone, as read, is none, as it is once trimmed.
  bool blank = true;
  for (std::size_t i = 0; i < value.size() && blank; ++i) {
    if (value[i] == '\xC2' && i + 1 < value.size() && value[i + 1] == '\xA0') ++i;
    else blank = value[i] == ' ' || value[i] == '\t';
  }
  if (blank) return;
  Text& values = tags[field];
  if (!values.empty()) values += '\0';
  values += value;
}

Text FirstValue(const Text& field) { return field.substr(0, field.find('\0')); }

void MergeMissing(TagValues& into, const TagValues& from) {
  for (std::size_t i = 0; i < kTagFieldCount; ++i)
    if (into.values[i].empty()) into.values[i] = from.values[i];
}
