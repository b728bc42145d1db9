#pragma once
// The two tag readers of the rename run: each reads what its parser asks
// for of one audio file through ProSpeed.dll and returns the finished tag
// values. Both clear the file's read-only bit so that it can be renamed,
// and say so in the memo. Neither ever shows a box: a file that vanished
// since the scan simply gives an empty title.
#include <cstdint>

#include "runtime/text.h"
#include "tags/tag_fields.h"

// What a reader changed on disk, for the rename run to restore.
struct ReadOnlyMemo {
  std::int32_t savedAttributes = 0;  // when cleared: the file's attributes, read-only bit off
  bool readOnlyCleared = false;      // the reader removed the file's read-only bit
};

// An empty title means that the file has no usable tag.
TagFields ReadMp3Tags(const Text& path, ReadOnlyMemo& memo);
TagFields ReadOggTags(const Text& path, ReadOnlyMemo& memo);
