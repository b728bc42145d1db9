#pragma once
// Text-mode lines: how the bytes of a file split into the lines that ReadLine
// returns, and the bytes that WriteLine puts out for a text.
#include <cstddef>
#include <cstdint>
#include <span>

#include "text/text.h"

// A longer line is returned in pieces of this many bytes.
inline constexpr std::size_t kLinePiece = 32767;

struct LineCut {
  bool ready;            // false: the line may go on past these bytes; read more first
  std::size_t length;    // bytes of the line's value, at the front
  std::size_t consumed;  // bytes to drop, the line end included
};

// Cuts the next line off the front of bytes. LF and CR LF end a line; a CR
// elsewhere belongs to the value. atEnd: no more bytes follow, so what is
// left is the last line, and no bytes at all give an empty line (the end of
// the file, as often as it is asked for).
LineCut CutLine(std::span<const std::uint8_t> bytes, bool atEnd);

// The text's bytes up to its first zero byte, then CR LF.
Text LineToWrite(const Text& text);
