// The input is read as a saved plan: as it is, and as the lines after a
// plan's head made to check (made_records.h). A plan that is taken must
// come back the same when it is written again and read.
#include "cli/journal/saved_plan.h"
#include "tests/cli/journal/fuzz/made_records.h"
#include "tests/support/fuzz_main.h"

namespace {

bool Same(const SavedPlan& a, const SavedPlan& b) {
  if (a.started != b.started || a.paths != b.paths || a.into != b.into || a.renames.size() != b.renames.size())
    return false;
  for (std::size_t i = 0; i < a.renames.size(); ++i) {
    const PlannedRename &x = a.renames[i], &y = b.renames[i];
    if (x.from != y.from || x.to != y.to || x.stamp != y.stamp)
      return false;
  }
  return true;
}

void Read(const Text& text, Text& written) {
  const Result<SavedPlan> plan = ParsePlan(text);
  if (!plan) return;
  written = PlanHead(plan->started, plan->paths, plan->into);
  for (const PlannedRename& rename : plan->renames) written += PlanRecord(rename);
  const Result<SavedPlan> again = ParsePlan(written);
  FuzzCheck(again && Same(*plan, *again));
}

}  // namespace

void FuzzOne(FuzzInput& input) {
  Text& text = input.Chars(0);
  Text& written = input.Chars(1);
  text.assign(input.text());
  Read(text, written);
  text.assign(kPlanHeader);
  AppendMadeRecords(text, input.text());
  Read(text, written);
}
