#pragma once
// The ASCII forms of characters (tables of ascii_letters.inc, written by
// make_base_letters.py): letters with marks as their base letters, the
// special letters and ligatures spelt out ("ß" ss, "Æ" AE, "Þ" Th), Cyrillic
// after ICAO Doc 9303 ("Ж" Zh), Greek after ELOT 743 letter by letter ("Θ" Th).
#include <optional>
#include <string_view>

#include "text/text.h"

// The form of a character beyond ASCII; nothing where it has none.
std::optional<std::string_view> AsciiForm(char32_t c);

// The UTF-8 text in ASCII: each character by its form, combining marks and
// characters without a form (CJK, control characters) and bytes that are
// no UTF-8 left out.
Text AsciiText(const Text& utf8);
