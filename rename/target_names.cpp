#include "rename/target_names.h"

#include <algorithm>
#include <string_view>

#include "text/case_folding.h"
#include "text/numbers.h"
#include "text/unicode_normalization.h"
#include "text/utf8.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The ASCII letter in upper case; device names are ASCII.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows counts the superscript digits 1 to 3 as port numbers as well.
bool IsSuperscriptDigit(const Text& rest, TextEncoding encoding) {
  if (encoding == TextEncoding::cp1252) return rest == "\xB9" || rest == "\xB2" || rest == "\xB3";
  return rest == "\xC2\xB9" || rest == "\xC2\xB2" || rest == "\xC2\xB3";
}

// Length of the device word that the name starts with, or 0.
std::size_t DeviceWordLength(const Text& name, TextEncoding encoding) {
  std::string_view start = std::string_view(name).substr(0, name.find('.'));
  while (!start.empty() && start.back() == ' ') start.remove_suffix(1);
  // None is longer than "COM" and a superscript digit in UTF-8.
  if (start.size() > 5) return 0;
  Text word(start);
  std::ranges::transform(word, word.begin(), Upper);
  if (word == "CON" || word == "PRN" || word == "AUX" || word == "NUL") return 3;
  if (word.size() < 4 || !(word.starts_with("COM") || word.starts_with("LPT"))) return 0;
  const Text rest = word.substr(3);
  const bool portNumber = (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '9') || IsSuperscriptDigit(rest, encoding);
  if (portNumber) return word.size();
  return 0;
}

// The text without its last character.
void DropLastChar(Text& text, TextEncoding encoding) {
  if (encoding == TextEncoding::utf8)
    while (text.size() > 1 && IsUtf8Continuation(text.back())) text.pop_back();
  text.pop_back();
}

// The body in at most room units. A cut one ends in no space, dot or digit,
// and what it leaves off is more than digits: a number after it can then
// never read as the body's own digits or as another number.
std::optional<Text> FittedStem(const Text& body, int room, const NameRules& rules, TextEncoding encoding) {
  if (room < 0) return std::nullopt;
  // The start that fits, counted no further than the room: a body of any
  // length costs only that.
  Text stem = NameStart(body, room, rules, encoding);
  if (stem.size() == body.size()) return body;
  if (room < 1) return std::nullopt;
  auto trim = [&] {
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.' || IsDigit(stem.back()))) stem.pop_back();
  };
  trim();
  if (!stem.empty() && std::ranges::all_of(body.substr(stem.size()), IsDigit)) {
    DropLastChar(stem, encoding);
    trim();
  }
  if (stem.empty()) return std::nullopt;
  return stem;
}

}  // namespace

bool IsReservedName(const Text& name, TextEncoding encoding) { return DeviceWordLength(name, encoding) > 0; }

std::optional<Text> CandidatePath(const TargetName& target, int number, const NameRules& rules, TextEncoding encoding) {
  const Text digits = number > 1 ? IntToText(number) : Text();
  auto length = [&](const Text& text) { return NameLength(text, rules, encoding); };
  const int nameRoom =
      rules.maxPath > 0 ? std::min(rules.maxPath - length(target.folder), rules.maxName) : rules.maxName;
  const int room = nameRoom - length(target.extension);
  // The "_" of a reserved name may take the place of one more character.
  for (int extra = 0; extra < 2; ++extra) {
    const std::optional<Text> stem = FittedStem(target.body, room - Length(digits) - extra, rules, encoding);
    if (!stem) return std::nullopt;
    Text name = *stem + digits;
    if (const std::size_t word = DeviceWordLength(name, encoding))
      name.insert(name.begin() + static_cast<std::ptrdiff_t>(word), '_');
    if (length(name) <= room) return target.folder + name + target.extension;
  }
  return std::nullopt;
}

FreeName FindFreeName(const TargetName& target, const Text& entry, int highestNumber,
                      const std::function<bool(const Text&)>& taken, const NameRules& rules, TextEncoding encoding) {
  // Candidates share the target's folder: where the entry lies in that very
  // folder, only the names need folding (a folder ends with an ASCII
  // separator, so no character spans the cut).
  const std::size_t shared = entry.starts_with(target.folder) ? target.folder.size() : 0;
  const Text ownName = FoldedCase(entry.substr(shared), encoding);
  for (int number = 1; number <= highestNumber; ++number) {
    const std::optional<Text> candidate = CandidatePath(target, number, rules, encoding);
    if (!candidate) return {EntryOutcome::tooLong, Text()};
    if (FoldedCase(candidate->substr(shared), encoding) == ownName) return {EntryOutcome::alreadyNamed, *candidate};
    if (!taken(*candidate)) return {EntryOutcome::renamed, *candidate};
  }
  return {EntryOutcome::noFreeNumber, Text()};
}

namespace {

bool IsTrailingTrim(char c) { return c == ' ' || c == '.' || c == '\t'; }

// The start of text that fits room, without the blanks and dots a cut
// leaves at its end.
std::optional<Text> CutToFit(const Text& text, int room, const NameRules& rules, TextEncoding encoding) {
  if (room < 1) return std::nullopt;
  Text cut = NameLength(text, rules, encoding) <= room ? text : NameStart(text, room, rules, encoding);
  while (!cut.empty() && IsTrailingTrim(cut.back())) cut.pop_back();
  if (cut.empty()) return std::nullopt;
  return cut;
}

Text WithoutDevice(Text name, TextEncoding encoding) {
  if (const std::size_t word = DeviceWordLength(name, encoding))
    name.insert(name.begin() + static_cast<std::ptrdiff_t>(word), '_');
  return name;
}

}  // namespace

namespace {

std::optional<Text> NumberedCandidate(const TargetName& target, int number, const NameRules& rules,
                                      TextEncoding encoding) {
  const Text suffix = number > 1 ? " (" + IntToText(number) + ")" : Text();
  auto length = [&](const Text& text) { return NameLength(text, rules, encoding); };
  const int nameRoom =
      rules.maxPath > 0 ? std::min(rules.maxPath - length(target.folder), rules.maxName) : rules.maxName;
  const int room = nameRoom - length(target.extension) - length(suffix);
  for (int extra = 0; extra < 2; ++extra) {
    const std::optional<Text> stem = CutToFit(target.body, room - extra, rules, encoding);
    if (!stem) return std::nullopt;
    const Text name = WithoutDevice(*stem + suffix, encoding);
    if (length(name) + length(target.extension) <= nameRoom) return target.folder + name + target.extension;
  }
  return std::nullopt;
}

// Where a name ends in " (N)" with N from 2 on, where that bracket begins.
std::optional<std::size_t> NumberAtEnd(const Text& name, int& number) {
  if (!name.ends_with(')')) return std::nullopt;
  const std::size_t open = name.rfind(" (");
  if (open == Text::npos || open + 3 >= name.size() || name.size() - open > 8) return std::nullopt;
  const std::string_view digits = std::string_view(name).substr(open + 2, name.size() - open - 3);
  if (!std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }) || digits[0] == '0')
    return std::nullopt;
  number = TextToInt(Text(digits));
  return number >= 2 ? std::optional(open) : std::nullopt;
}

}  // namespace

std::optional<Text> NamedCandidatePath(const TargetName& target, int number, const NameRules& rules,
                                       TextEncoding encoding) {
  if (number > 1) return NumberedCandidate(target, number, rules, encoding);
  // A body that fills the room, cut or not, may end where a later number's
  // name would: "... (4)" is then also the fourth candidate. The first one
  // goes without that bracket, so that no two candidates are one name.
  TargetName first = target;
  for (;;) {
    std::optional<Text> path = NumberedCandidate(first, 1, rules, encoding);
    if (!path) return path;
    const Text name = path->substr(target.folder.size(), path->size() - target.folder.size() - target.extension.size());
    int later = 0;
    const std::optional<std::size_t> open = NumberAtEnd(name, later);
    if (!open || NumberedCandidate(target, later, rules, encoding) != path) return path;
    first.body = name.substr(0, *open);
  }
}

std::optional<Text> FittedFolderName(const Text& name, const NameRules& rules, TextEncoding encoding) {
  for (int extra = 0; extra < 2; ++extra) {
    const std::optional<Text> cut = CutToFit(name, rules.maxName - extra, rules, encoding);
    if (!cut) return std::nullopt;
    const Text fitted = WithoutDevice(*cut, encoding);
    if (NameLength(fitted, rules, encoding) <= rules.maxName) return fitted;
  }
  return std::nullopt;
}

FreeName FindFreeNamedName(const TargetName& target, const Text& entry, int highestNumber,
                           const std::function<bool(const Text&)>& taken, const NameRules& rules,
                           TextEncoding encoding) {
  // Unicode's simple folding, as NTFS compares names; the entry's own name
  // in NFC, so that a decomposed name is its composed one.
  const Text own = SimpleFoldedCase(NfcText(entry));
  for (int number = 1; number <= highestNumber; ++number) {
    const std::optional<Text> candidate = NamedCandidatePath(target, number, rules, encoding);
    if (!candidate) return {EntryOutcome::tooLong, Text()};
    if (*candidate == entry) return {EntryOutcome::alreadyNamed, *candidate};
    if (SimpleFoldedCase(*candidate) == own) return {EntryOutcome::renamed, *candidate, true};
    if (!taken(*candidate)) return {EntryOutcome::renamed, *candidate};
  }
  return {EntryOutcome::noFreeNumber, Text()};
}
