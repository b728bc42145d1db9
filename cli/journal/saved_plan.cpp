#include "cli/journal/saved_plan.h"

#include <charconv>

#include "cli/journal/record_lines.h"

namespace {

template <typename Number>
std::optional<Number> NumberOf(const Text& text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

Text PlanHead(const Text& utc, const std::vector<Text>& paths, const Text& into) {
  std::vector<Text> fields{"run", utc};
  for (const Text& path : paths) fields.push_back(EscapedName(path));
  Text head = kPlanHeader;
  head += RecordLine(fields);
  if (!into.empty()) head += RecordLine({"into", EscapedName(into)});
  return head;
}

Text PlanRecord(const PlannedRename& rename) {
  return RecordLine({"rename", EscapedName(rename.from), EscapedName(rename.to), IdentityText(rename.stamp.identity),
                     std::to_string(rename.stamp.size), std::to_string(rename.stamp.modified)});
}

Result<SavedPlan> ParsePlan(const Text& text) {
  if (!text.starts_with(kPlanHeader)) return Failure{"not a plan saved by lirenno-cli"};
  SavedPlan plan;
  int lineNumber = 1;
  Text error;
  ForEachLine(text, Text(kPlanHeader).size(), [&](const Text& line) {
    ++lineNumber;
    if (!error.empty()) return;
    const std::optional<std::vector<Text>> fields = RecordFields(line);
    if (!fields) {
      error = "line " + std::to_string(lineNumber) + " was changed or cut off since the plan was saved";
      return;
    }
    const std::vector<Text>& f = *fields;
    if (f[0] == "run" && f.size() >= 2) {
      plan.started = f[1];
      for (std::size_t i = 2; i < f.size(); ++i)
        if (const std::optional<Text> path = UnescapedName(f[i])) plan.paths.push_back(*path);
      return;
    }
    if (f[0] == "into" && f.size() == 2) {
      if (const std::optional<Text> into = UnescapedName(f[1])) plan.into = *into;
      return;
    }
    std::optional<Text> from, to;
    std::optional<FileIdentity> identity;
    std::optional<std::uint64_t> size;
    std::optional<std::int64_t> modified;
    if (f[0] == "rename" && f.size() == 6) {
      from = UnescapedName(f[1]);
      to = UnescapedName(f[2]);
      identity = IdentityFromText(f[3]);
      size = NumberOf<std::uint64_t>(f[4]);
      modified = NumberOf<std::int64_t>(f[5]);
    }
    if (!from || !to || !identity || !size || !modified) {
      error = "line " + std::to_string(lineNumber) + " is not a planned rename";
      return;
    }
    plan.renames.push_back({*from, *to, {*identity, *size, *modified}});
  });
  if (!error.empty()) return Failure{error};
  return plan;
}
