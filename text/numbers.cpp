/*
 * Writes integers and reals as decimal text and reads text back as 32-bit integers. TextToInt
 * sends prefixed forms to ReadRadix and the rest through LeadingDecimal, a double and Saturate.
 * RealToText takes exact digits from to_chars and rounds them as text.
 */
#include "text/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Both bounds are tested before the cast, since converting a double outside the target's range is
// undefined.
std::int32_t Saturate(double v) {
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Digits of the $, & and % forms; a "-" anywhere makes the value negative and
// takes no digit place, any other stray byte counts as a 0 digit.
std::int32_t ReadRadix(const Text& digits, int bitsPerDigit) {
  std::uint32_t value = 0;
  bool negative = false;
  for (unsigned char c : digits) {
    if (c == '-') {
      negative = true;
      continue;
    }
    std::uint32_t d = 0;
    if (IsDigit(c)) d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    // A digit too large for the base counts as 0: "&19" reads as octal 10, which is 8.
    if (d >= (1u << bitsPerDigit)) d = 0;
    value = (value << bitsPerDigit) | d;
  }
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

}  // namespace

Text IntToText(std::int32_t n) {
  // The longest result, "-2147483648", takes 11 bytes, so to_chars cannot run out of room.
  char buffer[16];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
  return Text(buffer, end);
}

bool IsNumberish(const Text& s) {
  for (unsigned char c : s)
    if (!IsDigit(c) && c != '+' && c != '-' && c != ',' && c != '.') return false;
  return true;
}

double LeadingDecimal(const Text& s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  // Digits on both sides of the point are counted, so ".5" gives 0.5 but "-." gives 0.
  if (digits == 0) return 0;
  // Only sign, digits and one point remain, so the C locale's strtod reads it exactly.
  return std::strtod(s.substr(0, i).c_str(), nullptr);
}

std::int32_t TextToInt(const Text& s) {
  // This test comes before the trimming, so " 15" gives 15 but " 1.5" gives 0; "1,234" gives 1.
  if (s.find_first_of(".,") != Text::npos) return IsNumberish(s) ? Saturate(std::trunc(LeadingDecimal(s))) : 0;
  Text t = TrimBlanks(s);
  switch (FirstCode(t)) {
    case '$': return ReadRadix(t.substr(1), 4);
    case '&': return ReadRadix(t.substr(1), 3);
    case '%': return ReadRadix(t.substr(1), 1);
    default: return IsNumberish(t) ? Saturate(std::trunc(LeadingDecimal(t))) : 0;
  }
}

Text RealToText(double value, int places) {
  if (!std::isfinite(value)) return "0";
  places = std::clamp(places, 0, 1000);
  // The exact decimal expansion of a double ends within 1,074 fractional
  // digits, so asking for more never rounds; the rounding is done below.
  static constexpr int kExact = 1100;
  // At most 309 integer digits, the point and 1,100 fractional digits are written, which fits.
  char buffer[1500];
  double magnitude = std::fabs(value);
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, kExact);
  Text digits(buffer, result.ptr);
  std::size_t point = digits.find('.');
  Text integer = digits.substr(0, point);
  Text fraction = digits.substr(point + 1, static_cast<std::size_t>(places));
  // The first dropped digit decides alone, as the expansion is exact: 0.125 to 2 places drops a 5
  // and gives "0.13".
  bool roundUp = digits[point + 1 + static_cast<std::size_t>(places)] >= '5';
  Text kept = integer + fraction;
  if (roundUp) {
    // The carry runs left through the nines: 9.99 to 1 place keeps "99", which becomes "100".
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) kept.insert(kept.begin(), '1');
    else ++kept[i - 1];
  }
  // Counted from the end because a carry may have added a digit: "100" with one fractional digit
  // gives "10.0".
  std::size_t integerDigits = kept.size() - fraction.size();
  bool zero = kept.find_first_not_of('0') == Text::npos;
  // A value that rounds to zero loses its sign: -0.004 to 2 places gives "0.00".
  Text out = value < 0 && !zero ? "-" : "";
  out.append(kept, 0, integerDigits);
  if (places > 0) {
    out += '.';
    out.append(kept, integerDigits);
  }
  return out;
}
