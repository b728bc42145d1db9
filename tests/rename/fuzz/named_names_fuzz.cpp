// The input is a named format and tag values, separated by zero bytes: the
// names a format that parses gives must hold no separator that a value
// brought, begin with no dot or blank, be in NFC, fit the system's limits,
// and the numbered ones must differ as names are compared (Unicode's simple
// folding).
#include <cstdlib>
#include <set>
#include <vector>

#include "rename/named_format.h"
#include "rename/named_values.h"
#include "rename/target_names.h"
#include "text/case_folding.h"
#include "text/unicode_normalization.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::vector<Text> Parts(const Text& input) {
  std::vector<Text> parts{Text()};
  for (char c : input) {
    if (c == '\0')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  parts.resize(1 + kTagFieldCount);
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<Text> parts = Parts(Text(reinterpret_cast<const char*>(data), size));
  const Result<NamedFormat> check = ParseNamedFormat(parts[0], "/");
  if (!check) return 0;
  TagValues tags;
  for (std::size_t i = 0; i < kTagFieldCount; ++i) tags.values[i] = parts[1 + i];
  const NamedValues values = NamedFieldValues(tags, DefaultNameReplacements());
  for (const Text& value : values) Check(value.find('/') == Text::npos && value.find('\\') == Text::npos);
  const std::vector<Text> names = ExpandNamedFormat(*check, values);
  for (const Text& name : names) {
    Check(name.find('/') == Text::npos);
    if (!name.empty()) Check(name[0] != '.' && name[0] != ' ' && name.back() != '.' && name.back() != ' ');
  }
  if (names.back().empty()) return 0;
  const NameRules rules{'/', 0, 255, LengthUnit::bytes};
  Text folder = "/m/";
  for (std::size_t i = 0; i + 1 < names.size(); ++i)
    if (const std::optional<Text> fitted = FittedFolderName(names[i], rules, TextEncoding::utf8)) {
      Check(fitted->size() <= 255 && !IsReservedName(*fitted, TextEncoding::utf8));
      folder += *fitted + "/";
    }
  std::set<Text> seen;
  for (int number = 1; number <= 40; ++number) {
    const std::optional<Text> path = NamedCandidatePath({folder, names.back(), ".mp3"}, number, rules, TextEncoding::utf8);
    if (!path) continue;
    const Text name = path->substr(folder.size());
    Check(name.size() <= 255 && name.ends_with(".mp3") && name[0] != '.' && name[0] != ' ');
    Check(!IsReservedName(name.substr(0, name.size() - 4), TextEncoding::utf8));
    // Values came in NFC; a name cut at a whole character stays so.
    if (IsNfc(names.back())) Check(IsNfc(name));
    Check(seen.insert(SimpleFoldedCase(*path)).second);
  }
  return 0;
}
