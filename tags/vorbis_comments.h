#pragma once
// Ogg tags: the comments of the comment packet of the file's first audio
// stream, Vorbis, Opus, Speex or FLAC (TITLE, ARTIST, ALBUM, TRACKNUMBER,
// DISCNUMBER, DATE, ALBUMARTIST, GENRE, COMPOSER). FLAC files store the same
// comment list.
#include <cstdint>
#include <optional>
#include <span>

#include "tags/byte_source.h"
#include "tags/tag_values.h"
#include "text/text_encoding.h"

// How much of the file's start is read first; a comment packet that ends
// within it costs no further read.
inline constexpr std::size_t kOggHeadBytes = 2000;

// The values of a comment list (vendor length, vendor, count, then each
// comment as its length and NAME=value). Names match in any ASCII letter
// case; the comments of one name give the field's values in their order.
// Only comments wholly within list count: the walk ends at a length that
// runs past it.
TagValues CommentListValues(std::span<const std::uint8_t> list, TextEncoding encoding);

// Where the comment list at the start of list ends by its own lengths;
// nothing when it runs on past list.
std::optional<std::size_t> CommentListEnd(std::span<const std::uint8_t> list);

// The values of an Ogg comment packet: "\x03vorbis" or "OpusTags", then the
// comment list; all empty for any other packet.
TagValues OggCommentPacketValues(std::span<const std::uint8_t> packet, TextEncoding encoding);

// The Ogg tags of a file, its comment packet read across the pages. A
// packet that the file's end cuts short before the title is a problem.
TagRead OggTagsFromSource(ByteSource& file, TextEncoding encoding);

// The same for a file whose bytes are all in memory (or as many as were read).
TagRead OggTagsFromBytes(std::span<const std::uint8_t> bytes, TextEncoding encoding);
