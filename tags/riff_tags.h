#pragma once
// WAV and AIFF tags: an ID3v2 tag in a chunk of its own ("id3 " or "ID3 "),
// and the format's own text chunks, merged field by field, the ID3 tag
// first. The chunks are walked by their sizes up to the end of the file;
// the audio is stepped over unread, as tags often follow it.
#include <cstddef>

#include "tags/byte_source.h"
#include "tags/tag_values.h"
#include "text/text_encoding.h"

// How much of the file's start is read first: the chunks before the audio.
inline constexpr std::size_t kRiffHeadBytes = 4096;

// "RIFF" or "RF64", then "WAVE", then little-endian chunks. The INFO list
// gives INAM, IART, IPRD, ITRK (IPRT, as ffmpeg writes the track, where
// there is no ITRK), ICRD and IGNR. RF64 keeps the data chunk's size in its
// "ds64" chunk.
TagRead WavTagsFromSource(ByteSource& file, TextEncoding encoding);

// "FORM", then "AIFF" or "AIFC", then big-endian chunks. NAME gives the
// title, AUTH the artist.
TagRead AiffTagsFromSource(ByteSource& file, TextEncoding encoding);
