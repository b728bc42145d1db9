/*
 * Changes the case of UTF-8 text by decoding, mapping and re-encoding one character at a time. The
 * three public functions share EachChar and differ only in the mapping they pass; title case also
 * uses the preceding character.
 */
#include "text/case_mapping.h"

#include <optional>
#include <string_view>

#include "text/case_runs.h"
#include "text/utf8.h"

namespace {

#include "text/simple_case.inc"

// The text with map applied to each character; map is told whether the
// character begins a word.
template <typename Map>
Text EachChar(const Text& utf8, Map map) {
  Text out;
  out.reserve(utf8.size());
  // The blank makes the first character begin a word.
  char32_t before = U' ';
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<Utf8Char> at = Utf8At(utf8, i);
    if (!at) {
      out += utf8[i++];
      // Zero marks an undecodable byte, after which BeginsWordAfter starts a new word.
      before = 0;
      continue;
    }
    AppendUtf8(out, map(at->c, before));
    before = at->c;
    i += at->length;
  }
  return out;
}

bool BeginsWordAfter(char32_t c) {
  constexpr std::u32string_view kBefore = U" \t\u00A0-([{\"\u201C\u201E\u00AB\u2018\u2039\u2010\u2013\u2014/";
  return c == 0 || kBefore.find(c) != std::u32string_view::npos;
}

}  // namespace

char32_t SimpleUpperChar(char32_t c) { return MappedByRuns(kUpperRuns, c); }
char32_t SimpleLowerChar(char32_t c) { return MappedByRuns(kLowerRuns, c); }

Text UpperCased(const Text& utf8) {
  return EachChar(utf8, [](char32_t c, char32_t) { return SimpleUpperChar(c); });
}

Text LowerCased(const Text& utf8) {
  return EachChar(utf8, [](char32_t c, char32_t) { return SimpleLowerChar(c); });
}

// "AC/DC" gives "Ac/Dc": C follows A and is lowered, D follows the slash and stays upper.
Text TitleCased(const Text& utf8) {
  return EachChar(utf8, [](char32_t c, char32_t before) {
    return BeginsWordAfter(before) ? SimpleUpperChar(c) : SimpleLowerChar(c);
  });
}
