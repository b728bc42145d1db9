#pragma once
// The encoding in which tag values and names are written: code page 1252 for
// the window program, UTF-8 for the command-line tool. Every decoder writes
// either from the same code points. utf8AsRead is UTF-8 with each tag value
// as the tag holds it (control characters and blanks kept), for a report of
// what was read; TagValueAsNamed makes such a value what utf8 gives.
#include "text/text.h"

enum class TextEncoding { cp1252, utf8, utf8AsRead };

// TrimBlanks in the encoding: in UTF-8 the no-break space is the pair C2 A0,
// and a lone A0 is part of another character.
Text TrimBlanksIn(const Text& text, TextEncoding encoding);
