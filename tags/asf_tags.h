#pragma once
// ASF tags (WMA files): the title and author of the Content Description
// Object, and the WM/ attributes of the Extended Content Description Object
// and of the Metadata and Metadata Library Objects, which lie in the Header
// Extension Object.
#include "tags/byte_source.h"
#include "tags/tag_values.h"
#include "text/text_encoding.h"

// The tags of an ASF file, all in its Header Object at the start: read in
// pieces when it is larger than the first read (at most 16 MiB, and only as
// far as its objects go), and its objects walked by their sizes; the audio
// after it is never read. Values
// of the two content description objects come before those of the metadata
// objects, and a value that one object repeats from another counts once.
// WM/Track counts from zero: it gives the track, plus one, only where no
// WM/TrackNumber does.
TagRead AsfTagsFromSource(ByteSource& file, TextEncoding encoding);
