/*
 * Turns a filter's written name into a kind and a number, and runs values through it. A name
 * passes FilterNamed, which checks its form, then FilterProblem, which checks it against the
 * fields it stands on; Filtered relies on both and dispatches on the kind. A value may hold
 * several values apart by zero bytes, so each kind either treats them one by one, keeps the first
 * alone or takes the text whole. The functions keep no state between calls.
 */
#include "rename/name_filters.h"

#include <algorithm>
#include <array>

#include "text/ascii_forms.h"
#include "text/case_mapping.h"
#include "text/unicode_normalization.h"
#include "text/utf8.h"

namespace {

using Kind = NameFilter::Kind;

// The names in the order of the kinds.
constexpr std::array<std::string_view, 11> kFilterNames{"upper", "lower", "title", "ascii",  "initial", "the",
                                                        "first", "pad",   "left",  "multi", "unique"};

bool TakesNumber(Kind kind) { return kind == Kind::pad || kind == Kind::left; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Each value apart through the transform, the zero bytes between them kept.
template <typename Transform>
Text EachValue(const Text& values, Transform transform) {
  Text out;
  // The loop ends on a missing zero byte, not on the end of the text, so an empty value, also one
  // after a last zero byte, still goes through the transform and the count of values stays the
  // same.
  for (std::size_t from = 0;;) {
    const std::size_t end = values.find('\0', from);
    if (from > 0) out += '\0';
    out += transform(values.substr(from, end == Text::npos ? end : end - from));
    if (end == Text::npos) return out;
    from = end + 1;
  }
}

// Old leading zeros go first, so the width comes out the same however the tag was written: with n
// = 2, "7" and "007" both give "07", while "123" stays whole. A value with any other character,
// such as "A1", is returned as it is.
Text Padded(const Text& value, int n) {
  if (value.empty() || !std::ranges::all_of(value, IsDigit)) return value;
  // Stops at the last digit, so "000" keeps one zero instead of becoming empty.
  const std::size_t first = std::min(value.find_first_not_of('0'), value.size() - 1);
  Text digits = value.substr(first);
  if (digits.size() < static_cast<std::size_t>(n)) digits.insert(0, static_cast<std::size_t>(n) - digits.size(), '0');
  return digits;
}

// Counts characters, not bytes. The value is composed first, so a letter with a separate accent
// that has a composed form counts as one; a byte that is no UTF-8 counts as one too. With n = 4,
// "The Wall" is cut to "The " and ends as "The".
Text LeftPart(const Text& value, int n) {
  const Text nfc = IsNfc(value) ? value : NfcText(value);
  std::size_t at = 0;
  for (int count = 0; at < nfc.size() && count < n; ++count) {
    const std::optional<Utf8Char> c = Utf8At(nfc, at);
    at += c ? c->length : 1;
  }
  Text out = nfc.substr(0, at);
  // No blank at its end: a space, a tab, a no-break space.
  for (;;) {
    if (out.ends_with(' ') || out.ends_with('\t'))
      out.pop_back();
    else if (out.ends_with("\xC2\xA0"))
      out.resize(out.size() - 2);
    else
      break;
  }
  return out;
}

}  // namespace

std::optional<NameFilter> FilterNamed(std::string_view name) {
  const std::size_t equals = name.find('=');
  const std::string_view word = name.substr(0, equals);
  const auto named = std::ranges::find(kFilterNames, word);
  if (named == kFilterNames.end()) return std::nullopt;
  NameFilter filter{static_cast<Kind>(named - kFilterNames.begin()), 0};
  // A number must be there exactly when the kind takes one: "upper=3" and a bare "pad" are both
  // refused.
  if (TakesNumber(filter.kind) != (equals != std::string_view::npos)) return std::nullopt;
  if (!TakesNumber(filter.kind)) return filter;
  const std::string_view digits = name.substr(equals + 1);
  // Three digits at most keep the sum below far from overflow; "pad=007" passes and means 7.
  if (digits.empty() || digits.size() > 3 || !std::ranges::all_of(digits, IsDigit)) return std::nullopt;
  for (const char c : digits) filter.n = filter.n * 10 + (c - '0');
  if (filter.n < 1 || filter.n > 255) return std::nullopt;
  return filter;
}

std::vector<Text> FilterNames() {
  std::vector<Text> names;
  for (std::size_t i = 0; i < kFilterNames.size(); ++i)
    names.push_back(Text(kFilterNames[i]) + (TakesNumber(static_cast<Kind>(i)) ? "=N" : ""));
  return names;
}

Text FilterProblem(const NameFilter& filter, const std::vector<NamedField>& choices) {
  // Every choice must be among the fields, not just one: {disc|title:multi} is refused, since the
  // title could be the one chosen.
  auto only = [&](std::initializer_list<NamedField> fields) {
    return !choices.empty() && std::ranges::all_of(choices, [&](NamedField field) {
      return std::ranges::find(fields, field) != fields.end();
    });
  };
  if (filter.kind == Kind::multi && !only({NamedField::disc, NamedField::discTotal, NamedField::artist}))
    return "multi works on {disc}, {disctotal} and {artist}";
  if (filter.kind == Kind::unique && !only({NamedField::album})) return "unique works on {album}";
  return Text();
}

Text InitialOf(const Text& value) {
  if (value.empty()) return Text();
  for (std::size_t i = 0; i < value.size();) {
    const std::optional<Utf8Char> c = Utf8At(value, i);
    i += c ? c->length : 1;
    // Bytes that are no UTF-8 are passed over one at a time, and so are characters whose form
    // holds no letter or digit.
    if (!c) continue;
    std::string_view form;
    const char own = static_cast<char>(c->c);
    if (c->c < 0x80) form = std::string_view(&own, 1);
    else if (const std::optional<std::string_view> ascii = AsciiForm(c->c)) form = *ascii;
    for (const char letter : form) {
      if (IsDigit(letter)) return "0-9";
      if ((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')) return Text(1, AsciiUpper(letter));
    }
  }
  return "#";
}

Text ArticleLast(const Text& value, const std::vector<Text>& articles) {
  for (const Text& article : articles) {
    // The size test comes first because it keeps the index within the value; it also asks for at
    // least one character after the blank. The blank itself keeps "Theory" from matching "The".
    if (article.empty() || value.size() <= article.size() + 1 || value[article.size()] != ' ') continue;
    if (!std::ranges::equal(std::string_view(value).substr(0, article.size()), article, {}, AsciiUpper, AsciiUpper))
      continue;
    const std::size_t rest = value.find_first_not_of(' ', article.size());
    if (rest == Text::npos) continue;
    // The article is taken from the value, so its own letter case stays: "the  Beatles" gives
    // "Beatles, the", without the extra blanks. The first article in the list that matches
    // decides.
    return value.substr(rest) + ", " + value.substr(0, article.size());
  }
  return value;
}

Text Filtered(const NameFilter& filter, const Text& value, std::optional<NamedField> field, const NamedValues& values,
              const NameMaking& making) {
  switch (filter.kind) {
    case Kind::upper:
      return UpperCased(value);
    case Kind::lower:
      return LowerCased(value);
    case Kind::title:
      return TitleCased(value);
    case Kind::ascii:
      return EachValue(value, AsciiText);
    case Kind::initial:
      return InitialOf(value.substr(0, value.find('\0')));
    case Kind::the:
      return EachValue(value, [&](const Text& one) { return ArticleLast(one, making.articles); });
    case Kind::first:
      return value.substr(0, value.find('\0'));
    case Kind::pad:
      return EachValue(value, [&](const Text& one) { return Padded(one, filter.n); });
    case Kind::left:
      return EachValue(value, [&](const Text& one) { return LeftPart(one, filter.n); });
    case Kind::multi:
      if (!field) return value;
      // An empty result is the point here: it drops the optional part around the field, so a disc
      // number can vanish for an album of one disc. FilterProblem lets only artist and the disc
      // fields come this far.
      return (*field == NamedField::artist ? values.severalArtists : values.severalDiscs) ? value : Text();
    case Kind::unique:
      return value.empty() || !field ? value : value + values.albumBracket;
  }
  return value;
}
