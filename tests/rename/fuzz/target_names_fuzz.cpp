// The input is a folder up to the first LF (its zero bytes dropped), then a
// format and four tag values apart by zero bytes; the names built from them under each name rules
// and encoding must be ones the file system can hold (and Windows too: no
// device names), cut at whole characters, and the numbered ones must differ
// as names are compared.
#include <algorithm>
#include <set>
#include <vector>

#include "rename/name_format.h"
#include "rename/target_names.h"
#include "tests/support/fuzz_main.h"
#include "text/case_folding.h"
#include "text/utf8.h"

namespace {

struct Run {
  NameRules rules;
  TextEncoding encoding;
};

const Run kRuns[] = {
    {kWindowProgramNameRules, TextEncoding::cp1252},
    {{'/', 0, 255, LengthUnit::bytes}, TextEncoding::utf8},
    {{'\\', 0, 255, LengthUnit::utf16Units}, TextEncoding::utf8},
};

}  // namespace

void FuzzOne(FuzzInput& input) {
  const std::vector<Text>& parts = input.Parts(6, '\0', '\n');
  const TagFields tags{parts[2], parts[3], parts[4], parts[5]};
  for (const Run& run : kRuns) {
    Text folder = parts[0];
    folder.erase(std::remove(folder.begin(), folder.end(), '\0'), folder.end());
    folder += run.rules.separator;
    const TargetName target = BuildTargetName(parts[1], tags, folder, ".mp3");
    // The folder ends with an ASCII separator: a path's length is its
    // folder's and its name's.
    const int folderLength = NameLength(folder, run.rules, run.encoding);
    const bool validBody = run.encoding == TextEncoding::utf8 && IsUtf8(target.body);
    std::set<Text> seen;
    for (int number = 1; number <= 120; ++number) {
      const std::optional<Text> path = CandidatePath(target, number, run.rules, run.encoding);
      if (!path) continue;
      FuzzCheck(path->find('\0') == Text::npos);
      FuzzCheck(path->starts_with(folder) && path->ends_with(".mp3"));
      const Text name = path->substr(folder.size(), path->size() - folder.size() - 4);
      const int nameLength = NameLength(name, run.rules, run.encoding);
      if (run.rules.maxPath > 0) FuzzCheck(folderLength + nameLength + 4 <= run.rules.maxPath);
      FuzzCheck(nameLength + 4 <= run.rules.maxName);
      FuzzCheck(!IsReservedName(name, run.encoding));
      // A valid body stays valid: the cut ends at a whole character.
      if (validBody) FuzzCheck(IsUtf8(name));
      if (number > 1) FuzzCheck(seen.insert(FoldedCase(name, run.encoding)).second);
    }
  }
}
