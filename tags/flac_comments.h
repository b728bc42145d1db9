#pragma once
// FLAC tags: the comment list of the VORBIS_COMMENT metadata block.
#include "tags/byte_source.h"
#include "tags/tag_values.h"
#include "text/text_encoding.h"

// The tags of a FLAC file: "fLaC" (after an ID3v2 tag, which some taggers
// put before it), then the metadata blocks walked by their lengths up to the
// comment block. The walk ends at the last block, at a block header that no
// encoder writes, or after 1,024 blocks. A comment block that states fewer
// bytes than its comments take (an old encoder wrote such) is read on to the
// comments' own end, within the file and at most 16 MiB.
TagRead FlacTagsFromSource(ByteSource& file, TextEncoding encoding);
