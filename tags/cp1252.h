#pragma once
// Tag texts turned into code page 1252, the program's only code page. Tags
// store Latin-1, UTF-8 or UTF-16. A letter that code page 1252 lacks is
// written as its base letter ("ř" as "r"), as Windows' own best fit does; a
// character without one becomes kLostChar. Control characters become "#",
// but for the tab, which TagValue needs to tell a blank value.
#include <cstdint>
#include <span>

#include "runtime/text.h"

// The bytes as they are, one character each.
Text BytesText(std::span<const std::uint8_t> bytes);

// Stands in a decoded value for a character that code page 1252 cannot hold
// even as a base letter; the cleanup removes it and marks the field.
inline constexpr char kLostChar = '\x01';

// Latin-1 text of a tag: the bytes one for one, control characters as "#".
Text Latin1Text(std::span<const std::uint8_t> bytes);

// The bytes before the first zero byte (all of them when there is none).
std::span<const std::uint8_t> UpToZeroByte(std::span<const std::uint8_t> bytes);

// The code page 1252 byte of one character on its own: the character's, its
// base letter's, "#" for a control character, or kLostChar.
char Cp1252Char(char32_t c);

// A decoded value as a tag field: empty when made only of blanks (spaces,
// tabs, no-break spaces), otherwise with its tabs as "#" like the other
// control characters, for no file name can hold them.
Text TagValue(const Text& decoded);

// Valid UTF-8 is decoded; bytes that are not valid UTF-8 as a whole are
// taken as Latin-1, as older writers stored Latin-1 there.
Text Cp1252FromUtf8OrBytes(std::span<const std::uint8_t> bytes);

// The code units up to the first zero unit; an odd last byte is no unit.
Text Cp1252FromUtf16(std::span<const std::uint8_t> bytes, bool bigEndian);
