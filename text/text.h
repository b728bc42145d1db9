#pragma once
// Text values: byte strings counted in bytes, positions 1-based, zero bytes
// allowed inside. What the bytes mean depends on the program: code page 1252
// in the window program (its literals, files and controls alike), UTF-8 in
// lirenno-cli (on Windows turned into UTF-16 and back only at the system
// calls). The operations here work on bytes; the two that know letters or
// blanks (UpperText, TrimBlanks) know those of code page 1252. Every
// operation takes its arguments by value semantics and returns a new Text.
#include <cstdint>
#include <string>

using Text = std::string;

int Length(const Text& s);
Text Concat(const Text& a, const Text& b);

// Compares the C-string views: bytes after an inner zero byte do not count.
bool TextEqual(const Text& a, const Text& b);

// Exactly n bytes from base + offset; the caller vouches that they are there.
Text BytesAt(const std::uint8_t* base, int offset, int n);
// The bytes from base + offset up to the first zero byte.
Text CStringAt(const std::uint8_t* base, int offset);

int FirstCode(const Text& s);

// Strips TAB, LF, CR, space, no-break space and zero bytes at both ends.
Text TrimBlanks(const Text& s);

// Capitals under the case rules of code page 1252; LowerText, its mirror,
// is the folding of names (text/case_folding.h).
Text UpperText(const Text& s);

// Left to right, without overlap; inserted text is not searched again.
Text ReplaceAll(const Text& s, const Text& search, const Text& replacement);

// Position (1-based) of needle in haystack, 0 when absent or needle empty.
int FindText(const Text& needle, const Text& haystack);

// The n-th field between separators; n < 1 gives the empty text.
Text FieldOf(const Text& s, int n, const Text& separator);
