#pragma once
// Tag texts decoded to characters and written in the chosen encoding. Tags
// store Latin-1, UTF-8 or UTF-16. In code page 1252 a letter that the code
// page lacks is written as its base letter ("ř" as "r"), as Windows' own best
// fit does, and a character without one becomes kLostChar; UTF-8 holds every
// character. Control characters become "#" in both, but for the tab, which
// TagValue needs to tell a blank value.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text/text.h"
#include "text/text_encoding.h"

// The character of a byte of code page 1252; 0 for the five bytes that
// stand for none.
char32_t Cp1252CodePoint(std::uint8_t byte);
// The byte of a character that code page 1252 holds as it is; 0 for any
// other (and for the zero character).
std::uint8_t Cp1252Byte(char32_t c);

// The bytes as they are, one character each.
Text BytesText(std::span<const std::uint8_t> bytes);

// Stands in a decoded value for a character that code page 1252 cannot hold
// even as a base letter; the cleanup removes it and marks the field.
inline constexpr char kLostChar = '\x01';

// The characters of a tag text.
using CodePoints = std::u32string;

// Latin-1 as Windows reads it: the bytes 0x80 to 0x9F are the characters of
// code page 1252 there, and the five bytes it leaves free stay those bytes in
// code page 1252 (and are control characters in UTF-8).
CodePoints Latin1CodePoints(std::span<const std::uint8_t> bytes);

// Valid UTF-8 is decoded; bytes that are not valid UTF-8 as a whole are
// taken as Latin-1, as older writers stored Latin-1 there.
CodePoints Utf8OrLatin1CodePoints(std::span<const std::uint8_t> bytes);

// The code units up to the first zero unit; an odd last byte is no unit. A
// surrogate without its pair is kept as it is: no character, lost in writing.
CodePoints Utf16CodePoints(std::span<const std::uint8_t> bytes, bool bigEndian);

// The one writer of decoded characters.
Text EncodedText(std::u32string_view chars, TextEncoding encoding);

// Latin-1 text of a tag: in code page 1252 the bytes one for one, control
// characters as "#".
Text Latin1Text(std::span<const std::uint8_t> bytes, TextEncoding encoding);

// The bytes before the first zero byte (all of them when there is none).
std::span<const std::uint8_t> UpToZeroByte(std::span<const std::uint8_t> bytes);

// The code page 1252 byte of one character on its own: the character's, its
// base letter's, "#" for a control character, or kLostChar.
char Cp1252Char(char32_t c);

// A decoded value as a tag field: without its leading and trailing blanks
// (spaces, tabs, no-break spaces), so that one made only of blanks is
// empty, and with its other tabs as "#" like the other control characters,
// for no file name can hold them.
Text TagValue(const Text& decoded, TextEncoding encoding);
// A value decoded in utf8AsRead as utf8 decodes it: its control characters
// '#', then TagValue.
Text TagValueAsNamed(const Text& asRead);

Text Utf8OrLatin1Text(std::span<const std::uint8_t> bytes, TextEncoding encoding);
Text Utf16Text(std::span<const std::uint8_t> bytes, bool bigEndian, TextEncoding encoding);
