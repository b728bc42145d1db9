/*
 * Compares, cuts, searches and rewrites byte strings without shared state. The 0-based results of
 * std::string's find become 1-based positions or field cuts, with 0 or an empty text for what is
 * absent. Trimming and capitals use the fixed byte tests of IsBlank and UpperByte, so the locale
 * has no say.
 */
#include "text/text.h"

#include <cstring>

int Length(const Text& s) { return static_cast<int>(s.size()); }

Text Concat(const Text& a, const Text& b) { return a + b; }

bool TextEqual(const Text& a, const Text& b) { return std::strcmp(a.c_str(), b.c_str()) == 0; }

Text BytesAt(const std::uint8_t* base, int offset, int n) {
  // A count of zero or less returns before base is touched; a negative one would become a huge
  // size in the cast.
  if (n <= 0) return Text();
  return Text(reinterpret_cast<const char*>(base + offset), static_cast<std::size_t>(n));
}

Text CStringAt(const std::uint8_t* base, int offset) {
  return Text(reinterpret_cast<const char*>(base + offset));
}

// The unsigned cast keeps bytes from 0x80 on at 128 to 255 instead of negative; an empty text
// gives the same 0 as a leading zero byte.
int FirstCode(const Text& s) { return s.empty() ? 0 : static_cast<unsigned char>(s[0]); }

namespace {

bool IsBlank(unsigned char c) { return c == 9 || c == 10 || c == 13 || c == 32 || c == 160 || c == 0; }

// Fixed code page 1252 case pairs, whatever the machine's locale: ASCII, the
// Latin-1 letters (× and ÷ are no letters, ß has no capital) and Š Œ Ž Ÿ.
// Lower case is the names' folding (text/case_folding.h).
unsigned char UpperByte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
  }
}

}  // namespace

Text TrimBlanks(const Text& s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(static_cast<unsigned char>(s[begin]))) ++begin;
  while (end > begin && IsBlank(static_cast<unsigned char>(s[end - 1]))) --end;
  // In a text of blanks alone begin has reached end, so the second loop does not run and this
  // gives the empty text.
  return s.substr(begin, end - begin);
}

Text UpperText(const Text& s) {
  Text result = s;
  for (char& c : result) c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
  return result;
}

Text ReplaceAll(const Text& s, const Text& search, const Text& replacement) {
  // An empty search text would be found at from again and again without moving it, and the loop
  // would not end.
  if (search.empty()) return s;
  Text result;
  std::size_t from = 0;
  for (std::size_t at = s.find(search); at != Text::npos; at = s.find(search, from)) {
    result.append(s, from, at - from);
    result += replacement;
    from = at + search.size();
  }
  result.append(s, from, Text::npos);
  return result;
}

int FindText(const Text& needle, const Text& haystack) {
  if (needle.empty()) return 0;
  std::size_t at = haystack.find(needle);
  return at == Text::npos ? 0 : static_cast<int>(at) + 1;
}

Text FieldOf(const Text& s, int n, const Text& separator) {
  if (n < 1) return Text();
  // Without a separator the whole text is field 1 and there are no others.
  if (separator.empty()) return n == 1 ? s : Text();
  std::size_t from = 0;
  for (int field = 1; field < n; ++field) {
    std::size_t at = s.find(separator, from);
    if (at == Text::npos) return Text();
    from = at + separator.size();
  }
  // The last field has no separator after it and runs to the end: field 2 of "a,b" starts at 2 and
  // gives "b", while field 3 has already returned empty above.
  std::size_t end = s.find(separator, from);
  return s.substr(from, end == Text::npos ? Text::npos : end - from);
}
