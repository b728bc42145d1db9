/*
 * Trims blanks from both ends of a text in either encoding, leaving code page 1252 to TrimBlanks
 * and scanning UTF-8 itself.
 */
#include "text/text_encoding.h"


namespace {

bool IsAsciiBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '\0'; }

bool NoBreakSpaceAt(const Text& text, std::size_t at) {
  return at + 1 < text.size() && text[at] == '\xC2' && text[at + 1] == '\xA0';
}

}  // namespace

Text TrimBlanksIn(const Text& text, TextEncoding encoding) {
  if (encoding == TextEncoding::cp1252) return TrimBlanks(text);
  std::size_t begin = 0, end = text.size();
  for (;;) {
    if (begin < end && IsAsciiBlank(text[begin])) ++begin;
    else if (begin + 2 <= end && NoBreakSpaceAt(text, begin)) begin += 2;
    else break;
  }
  for (;;) {
    // The pair is tested as a whole, so a final "à" (C3 A0) keeps its last byte.
    if (end > begin && IsAsciiBlank(text[end - 1])) --end;
    else if (end >= begin + 2 && NoBreakSpaceAt(text, end - 2)) end -= 2;
    else break;
  }
  return text.substr(begin, end - begin);
}
