#include "tags/tag_readers.h"

#include <windows.h>

#include "runtime/errors.h"
#include "runtime/file_slots.h"
#include "tags/id3_tags.h"
#include "tags/prospeed_source.h"
#include "tags/vorbis_comments.h"

namespace {

// Clears the read-only bit so that the file can be renamed. A file whose
// attributes cannot be read is left as it is: taking the fallback value for
// its attributes would make it read-only when they are restored. Done after
// the file is read, so that a failing library call, which ends the program,
// never leaves a file without its read-only bit.
void ClearReadOnly(const Text& path, ReadOnlyMemo& memo) {
  const ScopedErrorMode silent(-1);
  AssignFile(5, path);
  const std::int32_t attributes = ReadAttributes(5);
  if (attributes != kUnreadableAttributes && (attributes & FILE_ATTRIBUTE_READONLY)) {
    memo.savedAttributes = BitSet(attributes, 0, 0);
    WriteAttributes(5, memo.savedAttributes);
    memo.readOnlyCleared = true;
  }
}

}  // namespace

TagFields ReadMp3Tags(const Text& path, ReadOnlyMemo& memo) {
  ProSpeedSource file(path);
  TagFields tags = Mp3TagsFromSource(file, FindBytesInLibrary);
  ClearReadOnly(path, memo);
  return tags;
}

TagFields ReadOggTags(const Text& path, ReadOnlyMemo& memo) {
  ProSpeedSource file(path);
  TagFields tags = OggTagsFromSource(file);
  ClearReadOnly(path, memo);
  return tags;
}
