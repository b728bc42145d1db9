#pragma once
#include "text/text.h"

// The four values read from one audio file. An empty title means the file
// has no usable tag.
struct TagFields {
  Text title;
  Text artist;
  Text album;
  Text track;
  // Set by the cleanup when the field held characters that code page 1252
  // cannot hold, not even as a base letter: a name made from that field
  // would lose them, so such a file cannot be named after it.
  bool titleLost = false;
  bool artistLost = false;
  bool albumLost = false;
};
