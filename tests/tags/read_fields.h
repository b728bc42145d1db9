#pragma once
// The window program's four fields from what a reader read, for the tests
// that state them: finished as the engine finishes them, or the first value
// of each as read.
#include "tags/tag_cleanup.h"
#include "tags/tag_values.h"

inline TagFields Finished(const TagRead& read, TextEncoding encoding) { return NameFields(read.values, encoding); }

inline TagFields FirstValues(const TagValues& values) {
  return {FirstValue(values[TagField::title]), FirstValue(values[TagField::artist]),
          FirstValue(values[TagField::album]), FirstValue(values[TagField::track])};
}
