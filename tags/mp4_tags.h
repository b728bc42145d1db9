#pragma once
// MP4 tags (.m4a, .m4b, and any ISO base media file as iTunes, ffmpeg,
// mutagen and AtomicParsley tag it): the items of moov/udta/meta/ilst.
#include <cstddef>

#include "tags/byte_source.h"
#include "tags/tag_values.h"
#include "text/text_encoding.h"

// The ilst box is read whole, up to this many bytes; items beyond are not seen.
inline constexpr std::size_t kMaxIlstBytes = 16 * 1024 * 1024;

// The tags of an MP4 file. The top-level boxes are walked by their sizes
// (32-bit, or 1 and a 64-bit size after the type, or 0 for a box that runs
// to the end of the file), the first of them ftyp, up to moov, wherever it
// lies: every other box, mdat too, is stepped over unread. Within moov only
// box headers are read, down to udta, meta (with its version and flags, or
// without them as QuickTime writes it) and ilst, whose items are then read
// in pieces as far as they go (up to an item not taken that runs to ilst's
// end, a cover often): ©nam, ©ART, ©alb, trkn ("3/12", or "3"), aART, ©day, disk, ©gen,
// gnre (the ID3v1 genre number plus one, as its name) and ©wrt, each data
// box of an item one value. Problems: "not an MP4 file", "tag cut short at
// byte N" when moov or ilst end with the file before the title, "a broken
// box at byte N" for a size smaller than its header or beyond its parent
// before the title, "a box at byte N runs past the end of the file" for a
// top-level box before moov.
TagRead Mp4TagsFromSource(ByteSource& file, TextEncoding encoding);
