#include "rename/target_names.h"

#include <algorithm>

#include "runtime/numbers.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The ASCII letter in upper case; device names are ASCII.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Length of the device word that the name starts with, or 0.
std::size_t DeviceWordLength(const Text& name) {
  Text word = name.substr(0, name.find('.'));
  while (!word.empty() && word.back() == ' ') word.pop_back();
  std::ranges::transform(word, word.begin(), Upper);
  if (word == "CON" || word == "PRN" || word == "AUX" || word == "NUL") return 3;
  // Windows counts the superscript digits of code page 1252 as well.
  const bool portNumber = word.size() == 4 && ((word[3] >= '1' && word[3] <= '9') || word[3] == '\xB9' ||
                                               word[3] == '\xB2' || word[3] == '\xB3');
  if (portNumber && (word.starts_with("COM") || word.starts_with("LPT"))) return 4;
  return 0;
}

// The body in at most room characters. A cut one ends in no space, dot or
// digit, and what it leaves off is more than digits: a number after it can
// then never read as the body's own digits or as another number.
std::optional<Text> FittedStem(const Text& body, int room) {
  if (Length(body) <= room) return body;
  if (room < 1) return std::nullopt;
  Text stem = body.substr(0, static_cast<std::size_t>(room));
  auto trim = [&] {
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.' || IsDigit(stem.back()))) stem.pop_back();
  };
  trim();
  if (!stem.empty() && std::ranges::all_of(body.substr(stem.size()), IsDigit)) {
    stem.pop_back();
    trim();
  }
  if (stem.empty()) return std::nullopt;
  return stem;
}

}  // namespace

bool IsReservedName(const Text& name) { return DeviceWordLength(name) > 0; }

std::optional<Text> CandidatePath(const TargetName& target, int number) {
  const Text digits = number > 1 ? IntToText(number) : Text();
  const int room = std::min(kMaxPathChars - Length(target.folder), kMaxNameChars) - Length(target.extension);
  // The "_" of a reserved name may take the place of one more character.
  for (int extra = 0; extra < 2; ++extra) {
    const std::optional<Text> stem = FittedStem(target.body, room - Length(digits) - extra);
    if (!stem) return std::nullopt;
    Text name = *stem + digits;
    if (const std::size_t word = DeviceWordLength(name))
      name.insert(name.begin() + static_cast<std::ptrdiff_t>(word), '_');
    if (Length(name) <= room) return target.folder + name + target.extension;
  }
  return std::nullopt;
}

FreeName FindFreeName(const TargetName& target, const Text& entry, int highestNumber,
                      const std::function<bool(const Text&)>& taken) {
  const Text ownName = LowerText(entry);
  for (int number = 1; number <= highestNumber; ++number) {
    const std::optional<Text> candidate = CandidatePath(target, number);
    if (!candidate) return {EntryOutcome::tooLong, Text()};
    if (LowerText(*candidate) == ownName) return {EntryOutcome::alreadyNamed, *candidate};
    if (!taken(*candidate)) return {EntryOutcome::renamed, *candidate};
  }
  return {EntryOutcome::noFreeNumber, Text()};
}
