#pragma once
// Ogg Vorbis tags from the file's first bytes: the comments TITLE, ARTIST,
// ALBUM and TRACKNUMBER of the Vorbis comment header.
#include <cstdint>
#include <span>

#include "tags/byte_source.h"
#include "tags/tag_fields.h"

// How much of the file's start is read for the comment header.
inline constexpr std::size_t kOggHeadBytes = 2000;

// The four values as read from the comment header in the first
// kOggHeadBytes of head, not yet cleaned; all empty when no header is there.
// Names match in any ASCII letter case, and the first comment of a name
// gives its field.
TagFields VorbisCommentFields(std::span<const std::uint8_t> head);

// The Ogg tags of a file from its first bytes, finished by FinishTagFields
// when the title is not empty.
TagFields OggTagsFromBytes(std::span<const std::uint8_t> head);

// The Ogg tags of a file, read from it piece by piece.
TagFields OggTagsFromSource(ByteSource& file);
