/*
 * Measures names and cuts them to a given room, in the unit the rules set. Both public functions
 * take their counts from the same steps, so a start cut to fit a room also measures as fitting it.
 */
#include "rename/name_rules.h"

#include <optional>

#include "text/utf8.h"

namespace {

// Bytes and units of the character that starts at text[at].
struct Step {
  std::size_t bytes;
  int units;
};

Step StepAt(const Text& text, std::size_t at, const NameRules& rules, TextEncoding encoding) {
  if (encoding == TextEncoding::cp1252) return {1, 1};
  const std::optional<Utf8Char> c = Utf8At(text, at);
  // A byte that begins no valid UTF-8 character is stepped over alone, so the walk goes on after
  // it.
  if (!c) return {1, 1};
  const int units = rules.unit == LengthUnit::bytes ? static_cast<int>(c->length) : c->c > 0xFFFF ? 2 : 1;
  return {c->length, units};
}

}  // namespace

int NameLength(const Text& text, const NameRules& rules, TextEncoding encoding) {
  if (rules.unit == LengthUnit::bytes || encoding == TextEncoding::cp1252) return Length(text);
  int units = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Step step = StepAt(text, at, rules, encoding);
    units += step.units;
    at += step.bytes;
  }
  return units;
}

Text NameStart(const Text& text, int room, const NameRules& rules, TextEncoding encoding) {
  std::size_t at = 0;
  int units = 0;
  while (at < text.size()) {
    const Step step = StepAt(text, at, rules, encoding);
    // With room 2 in UTF-16 units, "a" and U+1F600 need 1 + 2 = 3, so only "a" stays.
    if (units + step.units > room) break;
    units += step.units;
    at += step.bytes;
  }
  return text.substr(0, at);
}
