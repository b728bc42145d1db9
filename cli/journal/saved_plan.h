#pragma once
// A plan saved by `plan --save` for `apply --plan`: the renames reviewed,
// each with the file as it was then, so that apply makes exactly those and
// refuses a file that changed since. Self-checking lines (cli/record_lines.h):
//
//   # lirenno-cli plan 1
//   run     UTC  PATH...
//   into    DIR                 where the files go, when not in their folders
//   rename  OLD  NEW  IDENTITY  SIZE  MODIFIED
#include <vector>

#include "cli/system/identity.h"
#include "text/result.h"

inline constexpr const char* kPlanHeader = "# lirenno-cli plan 1\n";

struct PlannedRename {
  Text from;
  Text to;
  FileStamp stamp;
};

struct SavedPlan {
  Text started;
  std::vector<Text> paths;
  Text into;
  std::vector<PlannedRename> renames;
};

Text PlanHead(const Text& utc, const std::vector<Text>& paths, const Text& into);
Text PlanRecord(const PlannedRename& rename);

// A plan is taken whole or not at all: a line that does not check fails it.
Result<SavedPlan> ParsePlan(const Text& text);
