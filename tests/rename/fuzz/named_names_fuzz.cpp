// The input is a named format and tag values, separated by zero bytes; the
// first byte of the last value says what the file's album says. The names a
// format that parses gives, with its quoted texts and filters, must hold no
// separator that a value brought, no run of blanks, begin and end with no
// dot or blank, be in NFC, fit the system's limits, and the numbered ones
// must differ as names are compared (Unicode's simple folding).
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
  parts.resize(2 + kTagFieldCount);
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<Text> parts = Parts(Text(reinterpret_cast<const char*>(data), size));
  const Result<NamedFormat> check = ParseNamedFormat(parts[0], "/");
  if (!check) return 0;
  TagValues tags;
  for (std::size_t i = 0; i < kTagFieldCount; ++i) tags.values[i] = parts[1 + i];
  const Text& facts = parts[1 + kTagFieldCount];
  const unsigned bits = facts.empty() ? 0 : static_cast<unsigned char>(facts[0]);
  AlbumFacts album;
  album.single = bits & 1;
  album.compilation = bits & 2;
  album.severalDiscs = bits & 4;
  album.severalArtists = bits & 8;
  album.discTotal = bits & 4 ? "2" : "1";
  album.trackTotal = "12";
  album.albumArtist = facts.size() > 1 ? facts.substr(1) : Text();
  album.bracket = bits & 16 ? " [" + album.albumArtist + "]" : Text();
  const NamedValues values = NamedFieldValues(tags, "/m/in/CD 1/" + tags.values[0] + ".mp3", '/',
                                              bits & 32 ? &album : nullptr);
  const std::vector<Text> names = ExpandNamedFormat(*check, values, {DefaultNameReplacements()}).names;
  for (const Text& name : names) {
    Check(name.find('/') == Text::npos && name.find("  ") == Text::npos && name.find("\xC2\xA0") == Text::npos);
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
