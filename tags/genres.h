#pragma once
// The genre names of ID3v1 by number: the 80 of the original list (0-79)
// and the extensions that Winamp added and every tagger since knows
// (80-191). MP4's gnre item and ID3v2's "(17)" in TCON refer to them.
#include "text/text.h"

// The name of genre number index (0 "Blues", 17 "Rock", 191 "Psybient"),
// plain ASCII and so the same in every encoding; empty for any other number.
Text GenreName(int index);
