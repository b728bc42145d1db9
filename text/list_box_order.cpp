#include "text/list_box_order.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "text/case_folding.h"
#include "text/cp1252.h"
#include "text/utf8.h"

namespace {

// The weights were read from Wine's sort keys of each byte (LCMapStringA with
// LCMAP_SORTKEY | NORM_IGNORECASE, Wine 8.0), whose bytes compare as lstrcmpiA
// does; tests/win32/list_box_order_test.cpp compares with lstrcmpiA itself.
// A key holds four levels, each compared only where those before are equal:
// the primary weights of the characters; their diacritic weights; their case
// weights; then the special weights of the characters without a primary
// weight, each with its place: the number of primary weights before it.

// Each byte's primary weight. Below 0x100: the special weight of a byte that
// has no primary weight (control characters, the apostrophe, the hyphen, the
// en and em dash), 0 for one that does not count at all (the zero byte, the
// soft hyphen).
constexpr std::uint16_t kPrimary[256] = {
    0x0000, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x0705, 0x0706, 0x0707,  // 00
    0x0708, 0x0709, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x0014,  // 0C
    0x0015, 0x0016, 0x0017, 0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x0702, 0x071C, 0x071D, 0x071F,  // 18
    0x0721, 0x0723, 0x0725, 0x0080, 0x0727, 0x072A, 0x072D, 0x0803, 0x072F, 0x0082, 0x0733, 0x0735,  // 24
    0x0D03, 0x0D1A, 0x0D1C, 0x0D1E, 0x0D20, 0x0D22, 0x0D24, 0x0D26, 0x0D28, 0x0D2A, 0x0737, 0x073A,  // 30
    0x080E, 0x0812, 0x0814, 0x073C, 0x073E, 0x0E02, 0x0E09, 0x0E0A, 0x0E1A, 0x0E21, 0x0E23, 0x0E25,  // 3C
    0x0E2C, 0x0E32, 0x0E35, 0x0E36, 0x0E48, 0x0E51, 0x0E70, 0x0E7C, 0x0E7E, 0x0E89, 0x0E8A, 0x0E91,  // 48
    0x0E99, 0x0E9F, 0x0EA2, 0x0EA4, 0x0EA6, 0x0EA7, 0x0EA9, 0x073F, 0x0741, 0x0742, 0x0743, 0x0744,  // 54
    0x0748, 0x0E02, 0x0E09, 0x0E0A, 0x0E1A, 0x0E21, 0x0E23, 0x0E25, 0x0E2C, 0x0E32, 0x0E35, 0x0E36,  // 60
    0x0E48, 0x0E51, 0x0E70, 0x0E7C, 0x0E7E, 0x0E89, 0x0E8A, 0x0E91, 0x0E99, 0x0E9F, 0x0EA2, 0x0EA4,  // 6C
    0x0EA6, 0x0EA7, 0x0EA9, 0x074A, 0x074C, 0x074E, 0x0750, 0x001D, 0x07A9, 0x0CFA, 0x077B, 0x0E23,  // 78
    0x077F, 0x0A10, 0x0B25, 0x0B26, 0x0743, 0x0B2C, 0x0E91, 0x0788, 0x0E7C, 0x0CFA, 0x0EA9, 0x0CFA,  // 84
    0x0CFA, 0x0779, 0x077A, 0x077D, 0x077E, 0x0B27, 0x0089, 0x0090, 0x075D, 0x0E9C, 0x0E91, 0x0789,  // 90
    0x0E7C, 0x0CFA, 0x0EA9, 0x0EA7, 0x0704, 0x0751, 0x0797, 0x0798, 0x0799, 0x079A, 0x0752, 0x0A06,  // 9C
    0x0753, 0x0A07, 0x0E02, 0x0818, 0x0A08, 0x0000, 0x0A09, 0x0754, 0x0A0A, 0x0817, 0x0D1C, 0x0D1E,  // A8
    0x0755, 0x0A0B, 0x0A0C, 0x0A0D, 0x0756, 0x0D1A, 0x0E7C, 0x081A, 0x0D0D, 0x0D11, 0x0D15, 0x0757,  // B4
    0x0E02, 0x0E02, 0x0E02, 0x0E02, 0x0E02, 0x0E02, 0x0E02, 0x0E0A, 0x0E21, 0x0E21, 0x0E21, 0x0E21,  // C0
    0x0E32, 0x0E32, 0x0E32, 0x0E32, 0x0E1A, 0x0E70, 0x0E7C, 0x0E7C, 0x0E7C, 0x0E7C, 0x0E7C, 0x081C,  // CC
    0x0E7C, 0x0E9F, 0x0E9F, 0x0E9F, 0x0E9F, 0x0EA7, 0x0E99, 0x0E91, 0x0E02, 0x0E02, 0x0E02, 0x0E02,  // D8
    0x0E02, 0x0E02, 0x0E02, 0x0E0A, 0x0E21, 0x0E21, 0x0E21, 0x0E21, 0x0E32, 0x0E32, 0x0E32, 0x0E32,  // E4
    0x0E1A, 0x0E70, 0x0E7C, 0x0E7C, 0x0E7C, 0x0E7C, 0x0E7C, 0x081D, 0x0E7C, 0x0E9F, 0x0E9F, 0x0E9F,  // F0
    0x0E9F, 0x0EA7, 0x0E99, 0x0EA7,                                                                  // FC
};

// The diacritic weight of the bytes from 0x80 on; below, and where it is 2,
// there is none.
constexpr std::uint8_t kDiacritic[128] = {
    0x02, 0x1E, 0x02, 0x43, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0C, 0x14, 0x02, 0x02, 0x2A, 0x14, 0x2C,  // 80
    0x2D, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x14, 0x02, 0x02, 0x3A, 0x14, 0x13,  // 90
    0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x03, 0x02, 0x02, 0x02, 0x02, 0x02,  // A0
    0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x03, 0x02, 0x02, 0x02, 0x02, 0x02,  // B0
    0x0F, 0x0E, 0x12, 0x19, 0x13, 0x1A, 0x02, 0x1C, 0x0F, 0x0E, 0x12, 0x13, 0x0F, 0x0E, 0x12, 0x13,  // C0
    0x68, 0x19, 0x0F, 0x0E, 0x12, 0x19, 0x13, 0x02, 0x21, 0x0F, 0x0E, 0x12, 0x13, 0x0E, 0x02, 0x02,  // D0
    0x0F, 0x0E, 0x12, 0x19, 0x13, 0x1A, 0x02, 0x1C, 0x0F, 0x0E, 0x12, 0x13, 0x0F, 0x0E, 0x12, 0x13,  // E0
    0x68, 0x19, 0x0F, 0x0E, 0x12, 0x19, 0x13, 0x02, 0x21, 0x0F, 0x0E, 0x12, 0x13, 0x0E, 0x02, 0x13,  // F0
};

// The letters that weigh as two: Œ œ as "oe", Æ æ as "ae", Þ þ as "th", ß as
// "ss"; with the second primary weight.
constexpr std::pair<std::uint8_t, std::uint16_t> kExpansions[] = {
    {0x8C, 0x0E21}, {0x9C, 0x0E21}, {0xC6, 0x0E21}, {0xE6, 0x0E21}, {0xDE, 0x0E2C}, {0xFE, 0x0E2C}, {0xDF, 0x0E91},
};

// Case is ignored, but the ordinals ª º and the superscripts ¹ ² ³ keep a
// weight at its level: they come after their letter or digit.
constexpr std::uint8_t kCaseMarked[] = {0xAA, 0xBA, 0xB9, 0xB2, 0xB3};
constexpr std::uint8_t kCaseMark = 6;

constexpr std::uint8_t kNone = 2;  // no diacritic, no case weight

// One character's weights; its expansion is a second primary weight that
// has no diacritic or case weight.
struct Weights {
  std::uint32_t primary;
  std::uint16_t expansion;
  std::uint8_t diacritic;
  std::uint8_t caseWeight;
  std::uint8_t special;
};

constexpr std::array<Weights, 256> kWeights = [] {
  std::array<Weights, 256> weights{};
  for (std::size_t b = 0; b < 256; ++b) {
    const bool special = kPrimary[b] < 0x100;
    weights[b] = {special ? 0u : kPrimary[b], 0, b < 0x80 ? kNone : kDiacritic[b - 0x80], kNone,
                  special ? static_cast<std::uint8_t>(kPrimary[b]) : std::uint8_t{0}};
  }
  for (const auto& [b, second] : kExpansions) weights[b].expansion = second;
  for (const std::uint8_t b : kCaseMarked) weights[b].caseWeight = kCaseMark;
  return weights;
}();

// Characters that code page 1252 lacks weigh after all of its characters,
// and bytes that are no UTF-8 after every character.
constexpr std::uint32_t kBeyondCp1252 = 0x10000;
constexpr std::uint32_t kNotUtf8 = kBeyondCp1252 + 0x110000;

// A text's characters one at a time, from the pieces of a path or a text.
struct Reader {
  std::string_view piece;
  std::string_view next;  // the piece after it
  bool utf8;              // a UTF-8 path, else code page 1252
  std::size_t at = 0;
  Weights beyond{};  // those of the last character that code page 1252 lacks
};

// The weights of the next character; none at the end. Pointers, not copies:
// the comparison mostly goes no further than reading them.
const Weights* NextCharacter(Reader& r) {
  while (r.at == r.piece.size()) {
    if (r.next.empty()) return nullptr;
    r.piece = r.next, r.next = {}, r.at = 0;
  }
  const auto byte = static_cast<std::uint8_t>(r.piece[r.at]);
  if (!r.utf8 || byte < 0x80) {
    ++r.at;
    return &kWeights[r.utf8 && byte == '/' ? '\\' : byte];
  }
  const std::optional<Utf8Char> c =
      Utf8At(std::span(reinterpret_cast<const std::uint8_t*>(r.piece.data()), r.piece.size()), r.at);
  r.at += c ? c->length : 1;
  if (!c) r.beyond = {kNotUtf8 + byte, 0, kNone, kNone, 0};
  else if (const std::uint8_t own = Cp1252Byte(c->c); own != 0) return &kWeights[own];
  else r.beyond = {kBeyondCp1252 + SimpleFoldedChar(c->c), 0, kNone, kNone, 0};
  return &r.beyond;
}

// The primary weights of a text one at a time, past the characters that
// have none; an expansion's second weight has no diacritic or case weight.
struct ElementReader {
  Reader text;
  const Weights* character = nullptr;  // into kWeights or text.beyond: never copied once read
  bool second = false;                 // at the character's expansion
};

bool NextElement(ElementReader& r) {
  if (r.character != nullptr && r.character->expansion != 0 && !r.second) return r.second = true;
  r.second = false;
  while ((r.character = NextCharacter(r.text)) != nullptr)
    if (r.character->primary != 0) return true;
  return false;
}

std::uint32_t Primary(const ElementReader& r) { return r.second ? r.character->expansion : r.character->primary; }
std::uint8_t Diacritic(const ElementReader& r) { return r.second ? kNone : r.character->diacritic; }
std::uint8_t CaseWeight(const ElementReader& r) { return r.second ? kNone : r.character->caseWeight; }

int Order(std::uint32_t a, std::uint32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// The special weights one at a time, each with its place: the number of
// primary weights before it.
struct SpecialReader {
  Reader text;
  std::uint32_t primaries = 0;
  std::uint32_t place = 0;
  std::uint8_t weight = 0;
};

bool NextSpecial(SpecialReader& r) {
  while (const Weights* w = NextCharacter(r.text)) {
    if (w->special != 0) {
      r.place = r.primaries, r.weight = w->special;
      return true;
    }
    if (w->primary != 0) r.primaries += w->expansion != 0 ? 2 : 1;
  }
  return false;
}

// The texts' special weights, from their start.
int CompareSpecials(SpecialReader a, SpecialReader b) {
  for (;;) {
    const bool moreA = NextSpecial(a), moreB = NextSpecial(b);
    if (!moreA || !moreB) return moreA ? 1 : moreB ? -1 : 0;
    // The later a special character stands, the earlier its text comes.
    if (a.place != b.place) return Order(b.place, a.place);
    if (a.weight != b.weight) return Order(a.weight, b.weight);
  }
}

std::size_t CommonStart(std::string_view x, std::string_view y) {
  const std::size_t size = std::min(x.size(), y.size());
  std::size_t n = 0;
  while (n + 8 <= size && std::memcmp(x.data() + n, y.data() + n, 8) == 0) n += 8;
  while (n < size && x[n] == y[n]) ++n;
  return n;
}

// Bytes that both texts begin with weigh alike at every level, and the places
// of the special weights after them move alike: the texts compare as what
// follows them does. Paths of one folder compare as their names; else the
// comparison begins where the folders part. The cut is made within the
// pieces, and before a continuation byte, so that characters are read
// alike after it.
void SkipCommonStart(Reader& a, Reader& b) {
  std::size_t n = CommonStart(a.piece, b.piece);
  if (n == a.piece.size() && n == b.piece.size() && !a.next.empty() && !b.next.empty()) {
    a.piece = a.next, a.next = {};
    b.piece = b.next, b.next = {};
    n = CommonStart(a.piece, b.piece);
  }
  auto continues = [&n](std::string_view s) { return n < s.size() && IsUtf8Continuation(s[n]); };
  while (a.utf8 && n > 0 && (continues(a.piece) || continues(b.piece))) --n;
  a.at = b.at = n;
}

// The primary weights decide unless they are equal; the first difference of
// diacritic and of case weights is noted on the way for that case. The
// readers are made in place, not copied: copies cost more than most
// comparisons.
int Compare(PathPieces a, PathPieces b, bool utf8) {
  ElementReader ea{{a.folder, a.name, utf8}}, eb{{b.folder, b.name, utf8}};
  SkipCommonStart(ea.text, eb.text);
  int diacritic = 0, caseWeight = 0;
  for (;;) {
    const bool moreA = NextElement(ea), moreB = NextElement(eb);
    if (!moreA || !moreB) {
      if (moreA || moreB) return moreA ? 1 : -1;
      break;
    }
    if (Primary(ea) != Primary(eb)) return Order(Primary(ea), Primary(eb));
    if (diacritic == 0) diacritic = Order(Diacritic(ea), Diacritic(eb));
    if (caseWeight == 0) caseWeight = Order(CaseWeight(ea), CaseWeight(eb));
  }
  if (diacritic != 0) return diacritic;
  if (caseWeight != 0) return caseWeight;
  return CompareSpecials({{a.folder, a.name, utf8}}, {{b.folder, b.name, utf8}});
}

}  // namespace

int ListBoxCompare(std::string_view a, std::string_view b) { return Compare({a, {}}, {b, {}}, false); }

int ListBoxComparePaths(PathPieces a, PathPieces b) { return Compare(a, b, true); }
