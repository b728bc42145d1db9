// The input is read as the index of runs: as it is, and with its lines made
// to check (made_records.h). The runs come newest first, each with a
// journal, never more than the index has lines.
#include <algorithm>

#include "cli/journal/journal.h"
#include "tests/cli/journal/fuzz/made_records.h"
#include "tests/support/fuzz_main.h"

namespace {

void Read(const Text& text) {
  const std::vector<IndexedRun> runs = ParseIndex(text);
  FuzzCheck(runs.size() <= static_cast<std::size_t>(std::ranges::count(text, '\n')) + 1);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    FuzzCheck(!runs[i].journal.empty());
    if (i > 0) FuzzCheck(runs[i - 1].started >= runs[i].started);
  }
}

}  // namespace

void FuzzOne(FuzzInput& input) {
  Text& text = input.Chars(0);
  text.assign(input.text());
  Read(text);
  text.clear();
  AppendMadeRecords(text, input.text());
  Read(text);
}
