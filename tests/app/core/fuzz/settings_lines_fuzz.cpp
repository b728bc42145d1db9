// The input is a whole config.dat, cut into lines as ReadLine cuts them.
#include <cstdlib>

#include "app/core/settings_lines.h"
#include "runtime/core/text_lines.h"

namespace {

// Copies the line before moving bytes on, since both start at the same place. The step is
// cut.consumed, not cut.length, so the next call starts where CutLine says.
Text NextLine(std::span<const std::uint8_t>& bytes) {
  const LineCut cut = CutLine(bytes, true);
  Text line(reinterpret_cast<const char*>(bytes.data()), cut.length);
  bytes = bytes.subspan(cut.consumed);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  const Text formatLine = NextLine(bytes);
  const Text folderLine = NextLine(bytes);
  const SavedSettings saved = SettingsFromLines(formatLine, folderLine);
  for (const Text* value : {&saved.format, &saved.folder})
    if (value->find('\0') != Text::npos || value->find('\n') != Text::npos) std::abort();
  // Each setting has to be the unchanged start of its line; abort makes the fuzzer record the
  // input as a crash.
  if (!formatLine.starts_with(saved.format) || !folderLine.starts_with(saved.folder)) std::abort();
  return 0;
}
