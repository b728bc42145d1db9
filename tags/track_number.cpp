#include "tags/track_number.h"

#include <algorithm>

#include "text/numbers.h"

Text NumberOrText(const Text& s) {
  if (s.find_first_of(".,") != Text::npos) return IsNumberish(s) ? RealToText(LeadingDecimal(s), 0) : s;
  Text t = TrimBlanks(s);
  int first = FirstCode(t);
  if (first == '$' || first == '&' || first == '%') return IntToText(TextToInt(s));
  // Plain digits, as nearly every track is: the number they read, without
  // the way through a double (which gives the same for so few digits).
  if (!t.empty() && t.size() <= 9 && std::ranges::all_of(t, [](char c) { return c >= '0' && c <= '9'; })) {
    std::int32_t value = 0;
    for (char c : t) value = value * 10 + (c - '0');
    return IntToText(value);
  }
  return IsNumberish(t) ? RealToText(LeadingDecimal(t), 0) : s;
}
