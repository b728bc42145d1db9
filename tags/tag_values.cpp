/*
 * Holds a field's values in one zero-separated Text and fills empty fields from a later tag.
 */
#include "tags/tag_values.h"

void AddValue(TagValues& tags, TagField field, const Text& value) {
  if (value.empty()) return;
  Text& values = tags[field];
  if (!values.empty()) values += '\0';
  values += value;
}

// Without a zero byte find gives npos, and substr keeps it all.
Text FirstValue(const Text& field) { return field.substr(0, field.find('\0')); }

void MergeMissing(TagValues& into, const TagValues& from) {
  for (std::size_t i = 0; i < kTagFieldCount; ++i)
    if (into.values[i].empty()) into.values[i] = from.values[i];
}
