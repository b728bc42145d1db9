#include "tags/tag_readers.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "app/program.h"
#include "runtime/directories.h"
#include "runtime/errors.h"
#include "runtime/file_slots.h"
#include "runtime/library_call.h"
#include "tags/id3_tags.h"
#include "tags/vorbis_comments.h"

namespace {

// Clears the read-only bit so that the file can be renamed. A file whose
// attributes cannot be read is left as it is: taking the fallback value for
// its attributes would make it read-only when they are restored. Done after
// the file is read, so that a failing library call, which ends the program,
// never leaves a file without its read-only bit.
void ClearReadOnly(const Text& path, ReadOnlyMemo& memo) {
  SetRuntimeErrorMode(-1);
  AssignFile(5, path);
  const std::int32_t attributes = ReadAttributes(5);
  if (attributes != kUnreadableAttributes && (attributes & FILE_ATTRIBUTE_READONLY)) {
    memo.savedAttributes = BitSet(attributes, 0, 0);
    WriteAttributes(5, memo.savedAttributes);
    memo.readOnlyCleared = true;
  }
  SetRuntimeErrorMode(0);
}

// Reads up to count bytes of the file's start into area. The part read into
// is cleared first, so a short or unreadable file never shows bytes of the
// file read before it; the result spans exactly the bytes read.
std::span<const std::uint8_t> ReadHead(const Text& path, MemoryArea& area, std::size_t count) {
  count = std::min(count, static_cast<std::size_t>(area.size));
  std::fill_n(AreaAddress(area), count, 0);
  const std::int32_t arguments[] = {LibraryArgument(path.c_str()), LibraryArgument(AreaAddress(area)), 0,
                                    static_cast<std::int32_t>(count)};
  const std::int32_t read = CallLibrary("ProSpeed", "ReadFileFast", arguments);
  const auto placed = std::clamp<std::int32_t>(read, 0, static_cast<std::int32_t>(count));
  return {AreaAddress(area), static_cast<std::size_t>(placed)};
}

std::span<const std::uint8_t> ReadTrailer(const Text& path) {
  std::fill_n(AreaAddress(trailerBuffer), kId3v1Bytes, 0);
  const std::int32_t size = FileSize(path);
  const auto length = static_cast<std::int32_t>(kId3v1Bytes);
  const std::int32_t arguments[] = {LibraryArgument(path.c_str()), LibraryArgument(AreaAddress(trailerBuffer)), 0,
                                    length, size - length};
  const std::int32_t read = CallLibrary("ProSpeed", "ReadFilePieceFast", arguments);
  if (read != length) return {};
  return {AreaAddress(trailerBuffer), kId3v1Bytes};
}

// The frame search of ProSpeed.dll over the bytes read.
std::int32_t FindBytesInLibrary(std::span<const std::uint8_t> window, std::span<const std::uint8_t> pattern) {
  std::memcpy(AreaAddress(patternBuffer), pattern.data(), std::min<std::size_t>(pattern.size(), 4));
  const std::int32_t arguments[] = {LibraryArgument(window.data()), 0, static_cast<std::int32_t>(window.size()),
                                    LibraryArgument(AreaAddress(patternBuffer)), 4};
  return CallLibrary("ProSpeed", "FindBytes", arguments);
}

}  // namespace

TagFields ReadMp3Tags(const Text& path, ReadOnlyMemo& memo) {
  std::span<const std::uint8_t> head = ReadHead(path, readBuffer, kMp3HeadBytes);
  std::span<const std::uint8_t> trailer = HasId3v2Header(head) ? std::span<const std::uint8_t>() : ReadTrailer(path);
  TagFields tags = Mp3TagsFromBytes(head, trailer, FindBytesInLibrary);
  ClearReadOnly(path, memo);
  return tags;
}

TagFields ReadOggTags(const Text& path, ReadOnlyMemo& memo) {
  TagFields tags = OggTagsFromBytes(ReadHead(path, readBuffer, kOggHeadBytes));
  ClearReadOnly(path, memo);
  return tags;
}
