/*
 * Reduces UTF-8 text to ASCII in one pass: ASCII bytes are filtered directly, while longer
 * sequences are decoded and replaced through a binary search of the included table.
 */
#include "text/ascii_forms.h"

#include <algorithm>
#include <iterator>

#include "text/utf8.h"

namespace {

struct AsciiRow {
  char32_t c;
  const char* form;
};
#include "text/ascii_letters.inc"

}  // namespace

std::optional<std::string_view> AsciiForm(char32_t c) {
  const auto* end = std::end(kAsciiForms);
  // The binary search needs the rows in ascending order of c.
  const auto* at = std::lower_bound(std::begin(kAsciiForms), end, c,
                                    [](const AsciiRow& row, char32_t x) { return row.c < x; });
  if (at == end || at->c != c) return std::nullopt;
  return std::string_view(at->form);
}

Text AsciiText(const Text& utf8) {
  Text out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      if (byte >= 0x20 && byte != 0x7F) out += utf8[i];
      ++i;
      continue;
    }
    const std::optional<Utf8Char> at = Utf8At(utf8, i);
    // Skipping a single byte lets decoding resume at the very next one.
    if (!at) {
      ++i;
      continue;
    }
    if (const std::optional<std::string_view> form = AsciiForm(at->c)) out += *form;
    i += at->length;
  }
  return out;
}
