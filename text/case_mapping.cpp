#include "text/case_mapping.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "text/utf8.h"

namespace {

struct FoldingRun {
  char32_t first;
  char32_t last;
  std::int32_t delta;
  std::uint8_t step;
};
#include "text/simple_case.inc"

template <std::size_t N>
char32_t Mapped(const FoldingRun (&runs)[N], char32_t c) {
  const FoldingRun* at = std::upper_bound(std::begin(runs), std::end(runs), c,
                                          [](char32_t x, const FoldingRun& run) { return x < run.first; });
  if (at == std::begin(runs)) return c;
  const FoldingRun& run = *(at - 1);
  if (c > run.last || (c - run.first) % run.step != 0) return c;
  return static_cast<char32_t>(static_cast<std::int32_t>(c) + run.delta);
}

// The text with map applied to each character; map is told whether the
// character begins a word.
template <typename Map>
Text EachChar(const Text& utf8, Map map) {
  Text out;
  out.reserve(utf8.size());
  char32_t before = U' ';
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<Utf8Char> at = Utf8At(utf8, i);
    if (!at) {
      out += utf8[i++];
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

char32_t SimpleUpperChar(char32_t c) { return Mapped(kUpperRuns, c); }
char32_t SimpleLowerChar(char32_t c) { return Mapped(kLowerRuns, c); }

Text UpperCased(const Text& utf8) {
  return EachChar(utf8, [](char32_t c, char32_t) { return SimpleUpperChar(c); });
}

Text LowerCased(const Text& utf8) {
  return EachChar(utf8, [](char32_t c, char32_t) { return SimpleLowerChar(c); });
}

Text TitleCased(const Text& utf8) {
  return EachChar(utf8, [](char32_t c, char32_t before) {
    return BeginsWordAfter(before) ? SimpleUpperChar(c) : SimpleLowerChar(c);
  });
}
