#include "text/text_encoding.h"

#include "text/utf8.h"

namespace {

bool IsAsciiBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '\0'; }

bool NoBreakSpaceAt(const Text& text, std::size_t at) {
  return at + 1 < text.size() && text[at] == '\xC2' && text[at + 1] == '\xA0';
}

char32_t Lower(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  // Latin Extended-A pairs capitals with the small letter after them; the
  // stretch from U+0139 to U+0148 and from U+0179 to U+017E is shifted by one.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? c + 1 : c;
  if (c == 0x178) return 0xFF;
  if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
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
    if (end > begin && IsAsciiBlank(text[end - 1])) --end;
    else if (end >= begin + 2 && NoBreakSpaceAt(text, end - 2)) end -= 2;
    else break;
  }
  return text.substr(begin, end - begin);
}

Text FoldedCase(const Text& text, TextEncoding encoding) {
  if (encoding == TextEncoding::cp1252) return LowerText(text);
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const char c = text[i]; static_cast<unsigned char>(c) < 0x80) {
      out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
      ++i;
      continue;
    }
    const std::optional<Utf8Char> at = Utf8At(text, i);
    if (!at) {
      out += text[i++];
      continue;
    }
    AppendUtf8(out, Lower(at->c));
    i += at->length;
  }
  return out;
}
