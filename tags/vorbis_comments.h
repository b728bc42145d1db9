#pragma once
// Ogg tags: the comments TITLE, ARTIST, ALBUM and TRACKNUMBER of the comment
// packet of a Vorbis or Opus stream. FLAC stores the same comment list.
#include <cstdint>
#include <span>

#include "tags/byte_source.h"
#include "tags/tag_fields.h"
#include "text/text_encoding.h"

// How much of the file's start is read first; a comment packet that ends
// within it costs no further read.
inline constexpr std::size_t kOggHeadBytes = 2000;

// The four values of a comment list (vendor length, vendor, count, then each
// comment as its length and NAME=value), not yet cleaned. Names match in any
// ASCII letter case, and the first comment of a name gives its field. Only
// comments wholly within list count: the walk ends at a length that runs
// past it.
TagFields CommentListFields(std::span<const std::uint8_t> list, TextEncoding encoding);

// The four values of an Ogg comment packet: "\x03vorbis" or "OpusTags", then
// the comment list; all empty for any other packet.
TagFields OggCommentPacketFields(std::span<const std::uint8_t> packet,
                                 TextEncoding encoding);

// The Ogg tags of a file, its comment packet read across the pages, finished
// by FinishTagFields when the title is not empty.
TagFields OggTagsFromSource(ByteSource& file, TextEncoding encoding);

// The same for a file whose bytes are all in memory (or as many as were read).
TagFields OggTagsFromBytes(std::span<const std::uint8_t> bytes, TextEncoding encoding);
