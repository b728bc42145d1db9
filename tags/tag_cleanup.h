#pragma once
// Makes tag values fit for a Windows file name: name fields cut to 64 bytes
// (at a character's end in UTF-8) and trimmed of the blanks the cut leaves,
// the stand-ins of lost characters removed (the field marked instead),
// the characters a file name cannot hold replaced, the track number a whole
// number of at least two characters.
#include <array>

#include "tags/tag_fields.h"
#include "tags/tag_values.h"
#include "text/text_encoding.h"

struct NameCharReplacement {
  const char* occurrence;
  const char* replacement;
};

// Applied in this order; the track skips the "/" row, which ends its number.
inline constexpr std::array<NameCharReplacement, 9> nameCharReplacements{{
    {"?", ""},
    {"<", "("},
    {">", ")"},
    {"/", ","},
    {"\\", ","},
    {"|", ","},
    {"*", "x"},
    {":", " "},
    {"\"", "''"},
}};

// Every row in turn; with keepSlash the "/" row is left out. The rows are
// ASCII, so they work alike on code page 1252 and UTF-8.
Text ReplaceNameChars(Text value, bool keepSlash);

// The track number of a file name, the last step for every tag kind: the
// part before a "/" (the total after it goes), the characters a file name
// cannot hold replaced, then the whole number, padded to two digits ("00"
// when there is none).
Text FinishedTrackNumber(const Text& track);

// Made only when the title is not empty; the values are in the given
// encoding.
void FinishTagFields(TagFields& tags, TextEncoding encoding);

// The first value of each of the four fields that the window program's
// formats name, finished by FinishTagFields when the title is not empty.
TagFields NameFields(const TagValues& values, TextEncoding encoding);
