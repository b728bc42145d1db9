#pragma once
// The tags of an MP3 file: the ID3v2 tag at its start, then, for the fields
// still missing, the tags at its end (an appended ID3v2 tag, APEv2, ID3v1).
#include "tags/id3_tags.h"

// The MP3 tags of a file from its first bytes alone (the frames in them) and
// its last kId3v1Bytes, merged field by field.
TagRead Mp3TagsFromBytes(std::span<const std::uint8_t> head, std::span<const std::uint8_t> trailer,
                         TextEncoding encoding, const ByteSearch& search = FindFirstBytes);

// The MP3 tags of a file, read from it piece by piece: its first
// kMp3HeadBytes; the rest of the tag only when a frame of a field in needs
// is not wholly in them, in pieces up to those frames or the frames' end;
// the trailer only when a field in needs is still missing.
TagRead Mp3TagsFromSource(ByteSource& file, TextEncoding encoding, const ByteSearch& search = FindFirstBytes,
                          FieldSet needs = kNameFields);
