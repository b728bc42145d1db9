// The input is a named format and tag values, separated by zero bytes: the
// names a format that parses gives must hold no separator that a value
// brought, begin with no dot or blank, be in NFC, fit the system's limits,
// and the numbered ones must differ as names are compared (Unicode's simple
// folding).
#include <set>
#include <vector>

#include "rename/named_format.h"
#include "rename/named_values.h"
#include "rename/target_names.h"
#include "tests/support/fuzz_main.h"
#include "text/case_folding.h"
#include "text/unicode_normalization.h"

void FuzzOne(FuzzInput& input) {
  const std::vector<Text>& parts = input.Parts(1 + kTagFieldCount, '\0');
  const Result<NamedFormat> check = ParseNamedFormat(parts[0], "/");
  if (!check) return;
  TagValues tags;
  for (std::size_t i = 0; i < kTagFieldCount; ++i) tags.values[i] = parts[1 + i];
  const NamedValues values = NamedFieldValues(tags, DefaultNameReplacements());
  for (const Text& value : values) FuzzCheck(value.find('/') == Text::npos && value.find('\\') == Text::npos);
  const std::vector<Text> names = ExpandNamedFormat(*check, values);
  for (const Text& name : names) {
    FuzzCheck(name.find('/') == Text::npos);
    if (!name.empty()) FuzzCheck(name[0] != '.' && name[0] != ' ' && name.back() != '.' && name.back() != ' ');
  }
  if (names.back().empty()) return;
  const NameRules rules{'/', 0, 255, LengthUnit::bytes};
  Text folder = "/m/";
  for (std::size_t i = 0; i + 1 < names.size(); ++i)
    if (const std::optional<Text> fitted = FittedFolderName(names[i], rules, TextEncoding::utf8)) {
      FuzzCheck(fitted->size() <= 255 && !IsReservedName(*fitted, TextEncoding::utf8));
      folder += *fitted + "/";
    }
  // Values came in NFC; a name cut at a whole character stays so.
  const bool nfc = IsNfc(names.back());
  std::set<Text> seen;
  for (int number = 1; number <= 40; ++number) {
    const std::optional<Text> path = NamedCandidatePath({folder, names.back(), ".mp3"}, number, rules, TextEncoding::utf8);
    if (!path) continue;
    const Text name = path->substr(folder.size());
    FuzzCheck(name.size() <= 255 && name.ends_with(".mp3") && name[0] != '.' && name[0] != ' ');
    FuzzCheck(!IsReservedName(name.substr(0, name.size() - 4), TextEncoding::utf8));
    if (nfc) FuzzCheck(IsNfc(name));
    // All in one folder, which ends with a separator: their names differ.
    FuzzCheck(seen.insert(SimpleFoldedCase(name)).second);
  }
}
