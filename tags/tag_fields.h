#pragma once
#include "runtime/text.h"

// The four values read from one audio file. An empty title means the file
// has no usable tag.
struct TagFields {
  Text title;
  Text artist;
  Text album;
  Text track;
};
