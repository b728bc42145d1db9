#pragma once
// Makes tag values fit for a Windows file name: name fields cut to 64 bytes,
// the stand-ins of lost characters removed (the field marked instead),
// the characters a file name cannot hold replaced, the track number a whole
// number of at least two characters.
#include <array>

#include "tags/tag_fields.h"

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

// Called by the readers only when the title is not empty.
void FinishTagFields(TagFields& tags);
