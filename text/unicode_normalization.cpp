#include "text/unicode_normalization.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "text/utf8.h"

namespace {

struct NormalClass {
  std::uint8_t combiningClass;
  bool sure;  // stands as it is in NFC text, whatever comes before or after
};
struct Decomposition {
  char32_t composed;
  char32_t first;
  char32_t second;
};
#include "text/normalization.inc"

// Hangul syllables are made of a leading consonant, a vowel and an optional
// trailing consonant, by arithmetic.
constexpr char32_t kSyllableFirst = 0xAC00, kLeadFirst = 0x1100, kVowelFirst = 0x1161, kTrailBase = 0x11A7;
constexpr char32_t kLeadCount = 19, kVowelCount = 21, kTrailCount = 28;
constexpr char32_t kSyllableCount = kLeadCount * kVowelCount * kTrailCount;

// A byte that is no UTF-8 stands in the characters as itself beyond U+10FFFF.
constexpr char32_t kByteBase = 0x110000;

std::span<const std::uint8_t> Bytes(const Text& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

const NormalClass& ClassOf(char32_t c) {
  const std::size_t block = c >> kNormalBlockShift;
  if (block >= std::size(kNormalBlocks)) return kNormalClasses[0];
  const std::size_t at = std::size_t{kNormalBlocks[block]} << kNormalBlockShift | (c & ((1u << kNormalBlockShift) - 1));
  return kNormalClasses[kNormalClassOf[at]];
}

std::uint8_t CombiningClass(char32_t c) { return ClassOf(c).combiningClass; }

// Whether every character is sure and the marks stand in canonical order.
// ASCII, most of most names, is taken eight bytes at a time.
bool SurelyNfc(std::span<const std::uint8_t> bytes) {
  std::uint8_t last = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    if (i + 8 <= bytes.size()) {
      std::uint64_t eight;
      std::memcpy(&eight, bytes.data() + i, 8);
      if ((eight & 0x8080808080808080u) == 0) {
        last = 0;
        i += 8;
        continue;
      }
    }
    if (bytes[i] < 0x80) {
      last = 0;
      ++i;
      continue;
    }
    const std::optional<Utf8Char> at = Utf8At(bytes, i);
    if (!at) {
      last = 0;
      ++i;
      continue;
    }
    const NormalClass& kind = ClassOf(at->c);
    if (!kind.sure || (kind.combiningClass != 0 && last > kind.combiningClass)) return false;
    last = kind.combiningClass;
    i += at->length;
  }
  return true;
}

const Decomposition* DecompositionOf(char32_t c) {
  const Decomposition* end = std::end(kDecompositions);
  const Decomposition* at = std::lower_bound(std::begin(kDecompositions), end, c,
                                             [](const Decomposition& d, char32_t x) { return d.composed < x; });
  return at != end && at->composed == c ? at : nullptr;
}

// Appends the full canonical decomposition of c, each mark moved back past
// the marks of a higher class before it.
void AppendDecomposed(std::u32string& out, char32_t c) {
  if (c >= kSyllableFirst && c < kSyllableFirst + kSyllableCount) {
    const char32_t index = c - kSyllableFirst;
    out += kLeadFirst + index / (kVowelCount * kTrailCount);
    out += kVowelFirst + index % (kVowelCount * kTrailCount) / kTrailCount;
    if (index % kTrailCount != 0) out += kTrailBase + index % kTrailCount;
    return;
  }
  if (const Decomposition* d = DecompositionOf(c)) {
    AppendDecomposed(out, d->first);
    if (d->second != 0) AppendDecomposed(out, d->second);
    return;
  }
  out += c;
  const std::uint8_t cc = CombiningClass(c);
  if (cc == 0) return;
  for (std::size_t at = out.size() - 1; at > 0 && CombiningClass(out[at - 1]) > cc; --at)
    std::swap(out[at - 1], out[at]);
}

// The primary composite of a starter and the character after it, if any.
std::optional<char32_t> Composed(char32_t first, char32_t second) {
  const bool lead = first >= kLeadFirst && first < kLeadFirst + kLeadCount;
  if (lead && second >= kVowelFirst && second < kVowelFirst + kVowelCount)
    return kSyllableFirst + ((first - kLeadFirst) * kVowelCount + second - kVowelFirst) * kTrailCount;
  const bool syllable = first >= kSyllableFirst && first < kSyllableFirst + kSyllableCount;
  const bool trail = second > kTrailBase && second < kTrailBase + kTrailCount;
  if (syllable && (first - kSyllableFirst) % kTrailCount == 0 && trail) return first + (second - kTrailBase);
  const auto pair = [](std::uint16_t row) {
    return std::pair(kDecompositions[row].first, kDecompositions[row].second);
  };
  const std::uint16_t* end = std::end(kCompositions);
  const std::uint16_t* at = std::lower_bound(std::begin(kCompositions), end, std::pair(first, second),
                                             [&](std::uint16_t row, const auto& x) { return pair(row) < x; });
  if (at == end || pair(*at) != std::pair(first, second)) return std::nullopt;
  return kDecompositions[*at].composed;
}

// Each character composes with the last starter before it unless a
// character between them is a starter or of its class or higher.
void Compose(std::u32string& chars) {
  std::size_t kept = 0, starter = 0;
  bool haveStarter = false;
  std::uint8_t lastClass = 0;
  for (const char32_t c : chars) {
    const std::uint8_t cc = CombiningClass(c);
    if (haveStarter) {
      const bool adjacent = kept == starter + 1;
      if (adjacent || (lastClass != 0 && lastClass < cc)) {
        if (const std::optional<char32_t> composite = Composed(chars[starter], c)) {
          chars[starter] = *composite;
          continue;
        }
      }
    }
    if (cc == 0) starter = kept, haveStarter = true;
    lastClass = cc;
    chars[kept++] = c;
  }
  chars.resize(kept);
}

}  // namespace

Text NfcText(const Text& utf8) {
  const std::span<const std::uint8_t> bytes = Bytes(utf8);
  if (SurelyNfc(bytes)) return utf8;
  std::u32string chars;
  chars.reserve(utf8.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::optional<Utf8Char> at = Utf8At(bytes, i);
    if (at) AppendDecomposed(chars, at->c);
    else chars += kByteBase + bytes[i];
    i += at ? at->length : 1;
  }
  Compose(chars);
  Text out;
  out.reserve(utf8.size());
  for (const char32_t c : chars) {
    if (c >= kByteBase) out += static_cast<char>(c - kByteBase);
    else AppendUtf8(out, c);
  }
  return out;
}

bool IsNfc(const Text& utf8) { return SurelyNfc(Bytes(utf8)) || NfcText(utf8) == utf8; }
