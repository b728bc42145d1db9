#pragma once
// A plan saved by `plan --save` for `apply --plan`: the renames reviewed,
// each with the file as it was then, so that apply makes exactly those and
// refuses a file that changed since. Self-checking lines (cli/record_lines.h):
//
//   # lirenno-cli plan 1
//   run     UTC  PATH...
//   into    DIR                 where the files go, when not in their folders
//   rename  OLD  NEW  IDENTITY  SIZE  MODIFIED
//   with    OLD  NEW  IDENTITY  SIZE  MODIFIED   moves with the track above
//   picture OLD  NEW  IDENTITY  SIZE  MODIFIED   moves when every track of
//                                                its folder moved
//   counted FILES  KEPT  SKIPPED  FAILED         what the plan counted
// Plans saved before with, picture and counted were written hold their
// companions as renames of their own.
#include <optional>
#include <vector>

#include "cli/system/identity.h"
#include "text/result.h"

inline constexpr const char* kPlanHeader = "# lirenno-cli plan 1\n";

struct PlannedRename {
  Text from;
  Text to;
  FileStamp stamp;
  std::vector<PlannedRename> with = {};  // of a track: what moves with it
};

// What the plan counted besides its renames.
struct PlanCounts {
  int files = 0;
  int kept = 0;
  int skipped = 0;
  int failed = 0;
};

struct SavedPlan {
  Text started;
  std::vector<Text> paths;
  Text into;
  std::vector<PlannedRename> renames;   // the tracks
  std::vector<PlannedRename> pictures;  // the folders' pictures
  std::optional<PlanCounts> counted;
};

enum class PlannedKind { track, with, picture };
Text PlanHead(const Text& utc, const std::vector<Text>& paths, const Text& into);
Text PlanRecord(const PlannedRename& rename, PlannedKind kind = PlannedKind::track);
Text CountedRecord(const PlanCounts& counts);

// A plan is taken whole or not at all: a line that does not check fails it.
Result<SavedPlan> ParsePlan(const Text& text);
