#pragma once
// FLAC tags: the comment list of the VORBIS_COMMENT metadata block.
#include "tags/byte_source.h"
#include "tags/tag_fields.h"
#include "text/text_encoding.h"

// The tags of a FLAC file ("fLaC", then metadata blocks walked by their
// lengths up to the comment block), finished by FinishTagFields when the
// title is not empty; all empty when there is no comment block.
TagFields FlacTagsFromSource(ByteSource& file, TextEncoding encoding);
