#pragma once
// The track number of a file name, from whatever a tag holds: a whole number
// of at least two digits, "00" when there is none.
#include "text/text.h"

// An ID3v2 track text as a number where it is one: decimals rounded to a
// whole number ("3.7" gives "4"), the "$", "&" and "%" forms read by
// TextToInt, other texts unchanged. The rounding needs no program-wide
// setting: names never carry decimal places.
Text NumberOrText(const Text& s);

// The last step for every tag kind: the part before a "/" (the total after it
// goes), the characters a file name cannot hold replaced, then the whole
// number, padded to two digits.
Text FinishedTrackNumber(const Text& track);
