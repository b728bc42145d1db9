/*
 * Writes the text of a saved plan and reads it back. PlanHead, PlanRecord and CountedRecord each
 * return finished text for the caller to put together, with the head first because ParsePlan wants
 * kPlanHeader at the very start. Order also matters between records: a with record joins the last
 * track read before it. ParsePlan fills a SavedPlan line by line and gives a Failure naming the
 * first line it cannot take.
 */
#include "cli/journal/saved_plan.h"

#include <charconv>

#include "cli/journal/record_lines.h"
#include "cli/journal/record_names.h"

namespace {

// The whole text must be the number: from_chars has to stop exactly at the end, so "", "12x" and a
// value too large for Number all give nullopt.
template <typename Number>
std::optional<Number> NumberOf(const Text& text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

Text PlanHead(const Text& utc, const std::vector<Text>& paths, const Text& into) {
  std::vector<Text> fields{kRunRecord, utc};
  for (const Text& path : paths) fields.push_back(EscapedName(path));
  Text head = kPlanHeader;
  head += RecordLine(fields);
  if (!into.empty()) head += RecordLine({kIntoRecord, EscapedName(into)});
  return head;
}

// The six fields stand in the order ParsePlan reads them. rename.with is not written here; its
// entries need records of their own, of kind with, after their track.
Text PlanRecord(const PlannedRename& rename, PlannedKind kind) {
  const char* type = kind == PlannedKind::track ? kRenameRecord : kind == PlannedKind::with ? kWithRecord : kPictureRecord;
  return RecordLine({type, EscapedName(rename.from), EscapedName(rename.to), IdentityText(rename.stamp.identity),
                     std::to_string(rename.stamp.size), std::to_string(rename.stamp.modified)});
}

Text CountedRecord(const PlanCounts& counts) {
  return RecordLine({kCountedRecord, std::to_string(counts.files), std::to_string(counts.kept),
                     std::to_string(counts.skipped), std::to_string(counts.failed)});
}

Result<SavedPlan> ParsePlan(const Text& text) {
  if (!text.starts_with(kPlanHeader)) return Failure{"not a plan saved by lirenno-cli"};
  SavedPlan plan;
  int lineNumber = 1;
  Text error;
  ForEachLine(text, Text(kPlanHeader).size(), [&](const Text& line) {
    ++lineNumber;
    // After a failure the remaining lines are passed over, which keeps the first error.
    if (!error.empty()) return;
    const std::optional<std::vector<Text>> fields = RecordFields(line);
    if (!fields) {
      error = "line " + std::to_string(lineNumber) + " was changed or cut off since the plan was saved";
      return;
    }
    const std::vector<Text>& f = *fields;
    if (f[0] == kRunRecord && f.size() >= 2) {
      plan.started = f[1];
      for (std::size_t i = 2; i < f.size(); ++i)
        if (const std::optional<Text> path = UnescapedName(f[i])) plan.paths.push_back(*path);
      return;
    }
    if (f[0] == kIntoRecord && f.size() == 2) {
      if (const std::optional<Text> into = UnescapedName(f[1])) plan.into = *into;
      return;
    }
    if (f[0] == kCountedRecord && f.size() == 5) {
      const std::optional<int> files = NumberOf<int>(f[1]), kept = NumberOf<int>(f[2]),
                               skipped = NumberOf<int>(f[3]), failed = NumberOf<int>(f[4]);
      // A count that is no number falls through to the checks below, where no rename type matches,
      // and the line fails.
      if (files && kept && skipped && failed) {
        plan.counted = PlanCounts{*files, *kept, *skipped, *failed};
        return;
      }
    }
    std::optional<Text> from, to;
    std::optional<FileIdentity> identity;
    std::optional<std::uint64_t> size;
    std::optional<std::int64_t> modified;
    // A with record before any track is turned down, since renames.back() needs an element.
    const bool with = f[0] == kWithRecord && !plan.renames.empty();
    if ((f[0] == kRenameRecord || with || f[0] == kPictureRecord) && f.size() == 6) {
      from = UnescapedName(f[1]);
      to = UnescapedName(f[2]);
      identity = IdentityFromText(f[3]);
      size = NumberOf<std::uint64_t>(f[4]);
      modified = NumberOf<std::int64_t>(f[5]);
    }
    // An unknown type or a wrong number of fields leaves these unset and ends here too.
    if (!from || !to || !identity || !size || !modified) {
      error = "line " + std::to_string(lineNumber) + " is not a planned rename";
      return;
    }
    PlannedRename rename{*from, *to, {*identity, *size, *modified}};
    if (with)
      plan.renames.back().with.push_back(std::move(rename));
    else
      (f[0] == kPictureRecord ? plan.pictures : plan.renames).push_back(std::move(rename));
  });
  if (!error.empty()) return Failure{error};
  return plan;
}
