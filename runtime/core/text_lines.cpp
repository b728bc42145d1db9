#include "runtime/core/text_lines.h"

#include <algorithm>

LineCut CutLine(std::span<const std::uint8_t> bytes, bool atEnd) {
  // A full piece plus CR LF: within this many bytes the line either ends or
  // is known to be longer than a piece.
  const std::size_t lookahead = std::min(bytes.size(), kLinePiece + 2);
  const auto lineEnd = std::find(bytes.begin(), bytes.begin() + lookahead, '\n');
  if (lineEnd != bytes.begin() + lookahead) {
    const std::size_t lf = lineEnd - bytes.begin();
    const std::size_t length = lf > 0 && bytes[lf - 1] == '\r' ? lf - 1 : lf;
    if (length <= kLinePiece) return {true, length, lf + 1};
    return {true, kLinePiece, kLinePiece};
  }
  if (bytes.size() > kLinePiece + 1) return {true, kLinePiece, kLinePiece};
  if (!atEnd) return {false, 0, 0};
  const std::size_t length = std::min(bytes.size(), kLinePiece);
  return {true, length, length};
}

Text LineToWrite(const Text& text) { return text.substr(0, text.find('\0')) + "\r\n"; }
