// The input is a folder, a format and four tag values, separated by zero
// bytes after the first; the names built from them must be ones Windows can
// hold, and the numbered ones must differ as Windows compares names.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "rename/name_format.h"
#include "rename/target_names.h"

namespace {

// Parts of the input, split at LF (the folder holds no zero byte) and then
// at zero bytes.
std::vector<Text> Parts(const Text& input) {
  std::vector<Text> parts{Text()};
  for (char c : input) {
    if (c == (parts.size() == 1 ? '\n' : '\0'))
      parts.emplace_back();
    else
      parts.back() += c;
  }
  parts.resize(6);
  return parts;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<Text> parts = Parts(Text(reinterpret_cast<const char*>(data), size));
  Text folder = parts[0];
  folder.erase(std::remove(folder.begin(), folder.end(), '\0'), folder.end());
  folder += '\\';
  const TagFields tags{parts[2], parts[3], parts[4], parts[5]};
  const TargetName target = BuildTargetName(parts[1], tags, folder, ".mp3");
  std::set<Text> seen;
  for (int number = 1; number <= 120; ++number) {
    const std::optional<Text> path = CandidatePath(target, number);
    if (!path) continue;
    Check(path->find('\0') == Text::npos);
    Check(Length(*path) <= kMaxPathChars);
    Check(path->starts_with(folder) && path->ends_with(".mp3"));
    const Text name = path->substr(folder.size(), path->size() - folder.size() - 4);
    Check(Length(name) + 4 <= kMaxNameChars);
    Check(!IsReservedName(name));
    if (number > 1) Check(seen.insert(LowerText(name)).second);
  }
  return 0;
}
