// The input is a whole config.dat, cut into lines as ReadLine cuts them.
#include "app/core/settings_lines.h"
#include "runtime/core/text_lines.h"
#include "tests/support/fuzz_main.h"

namespace {

// Takes one line off the front of bytes and moves the caller's span past it, so the order of the
// calls decides which line is which.
Text NextLine(std::span<const std::uint8_t>& bytes) {
  const LineCut cut = CutLine(bytes, true);
  Text line(reinterpret_cast<const char*>(bytes.data()), cut.length);
  bytes = bytes.subspan(cut.consumed);
  return line;
}

}  // namespace

void FuzzOne(FuzzInput& input) {
  std::span<const std::uint8_t> bytes = input.bytes();
  const Text formatLine = NextLine(bytes);
  const Text folderLine = NextLine(bytes);
  const SavedSettings saved = SettingsFromLines(formatLine, folderLine);
  for (const Text* value : {&saved.format, &saved.folder})
    FuzzCheck(value->find('\0') == Text::npos && value->find('\n') == Text::npos);
  // Each value must be the start of its own line: it may be cut shorter, even to nothing, but not
  // changed.
  FuzzCheck(formatLine.starts_with(saved.format) && folderLine.starts_with(saved.folder));
}
