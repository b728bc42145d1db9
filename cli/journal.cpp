/*
 * Makes the lines of a run's journal and reads a whole journal back; opening and writing the files
 * is left to the callers. ParseJournal chooses the parser by the header, and the parser replays
 * the lines in their order: a rename opens an entry in OpenRenames, a later refusal or mark
 * answers it, and the end of an undo counts what is still open. JournalState and UndoneToItsEnd
 * then judge from the ParsedJournal. The index of runs, at the end, uses the same kind of records.
 */
#include "cli/journal.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <utility>

#include "cli/record_lines.h"

namespace {

// The word is for whoever reads the journal: ParseV2 treats a settled record alike whatever its
// word.
const char* SettledWord(Settled how) {
  switch (how) {
    case Settled::undone:
      return "undone";
    case Settled::unmade:
      return "unmade";
    case Settled::halfway:
      return "halfway";
    case Settled::moved:
      return "moved";
  }
  return "";
}

// The renames not yet answered, by their pair of names: a refusal or a mark
// answers the latest one of its pair.
class OpenRenames {
 public:
  explicit OpenRenames(std::vector<JournalRename>& renames) : renames_(renames) {}
  void Add(JournalRename rename) {
    open_[{rename.from, rename.to}].push_back(renames_.size());
    renames_.push_back(std::move(rename));
  }
  // Returns false when no open rename has this pair. If the same pair was renamed at positions 0
  // and 2, the first answer goes to 2 and the next to 0.
  bool Answer(const Text& from, const Text& to, JournalRename::State state) {
    auto at = open_.find({from, to});
    if (at == open_.end() || at->second.empty()) return false;
    renames_[at->second.back()].state = state;
    at->second.pop_back();
    return true;
  }
  // Refused and settled renames both count as answered.
  int Open() const {
    return static_cast<int>(std::ranges::count(renames_, JournalRename::State::open, &JournalRename::state));
  }

 private:
  // Belongs to the ParsedJournal being filled, which must outlive this object. The map keeps
  // positions, not pointers, because a growing vector may move its elements.
  std::vector<JournalRename>& renames_;
  std::map<std::pair<Text, Text>, std::vector<std::size_t>> open_;
};

ParsedJournal Refuse(const Text& why) {
  ParsedJournal parsed;
  parsed.error = why;
  return parsed;
}

// The pair from fields 1 and 2, after the kind in field 0; nothing if either name cannot be
// unescaped, so that no rename is kept with only one good name.
std::optional<std::pair<Text, Text>> Names(const std::vector<Text>& fields) {
  if (fields.size() < 3) return std::nullopt;
  const std::optional<Text> from = UnescapedName(fields[1]), to = UnescapedName(fields[2]);
  if (!from || !to) return std::nullopt;
  return std::pair{*from, *to};
}

// Version 1 has no checks: a line cut off while it was written is known by
// its missing line end, or, once a later undo ended it, by not being a
// journal line. Either way that rename never happened.
ParsedJournal ParseV1(const Text& text) {
  ParsedJournal parsed;
  parsed.version = 1;
  OpenRenames open(parsed.renames);
  // Cuts the text after its last line break. There is one to find, since ParseJournal has matched
  // a header that ends with it.
  const std::size_t last = text.ends_with('\n') ? text.size() : text.rfind('\n') + 1;
  ForEachLine(text.substr(0, last), Text(kJournalHeaderV1).size(), [&](const Text& line) {
    if (line == "end") {
      parsed.end = ParsedJournal::End::done;
    } else if (line == "undo started") {
      parsed.undoCut = true;
    } else if (line == "undo ended") {
      parsed.undoCut = false;
      parsed.openAfterUndo = open.Open();
    } else if (const std::vector<Text> fields = TabFields(line); const auto pair = Names(fields)) {
      // A refusal or mark counts as damaged here if no open rename has its names, unlike in
      // version 2, where it is passed over without being counted.
      if (fields.size() == 3 && fields[0] == "rename")
        open.Add({pair->first, pair->second, std::nullopt});
      else if (fields.size() != 3 || (fields[0] != "refused" && fields[0] != "undone") ||
               !open.Answer(pair->first, pair->second,
                            fields[0] == "refused" ? JournalRename::State::refused : JournalRename::State::settled))
        ++parsed.damaged;
    } else {
      ++parsed.damaged;
    }
  });
  if (last < text.size()) ++parsed.damaged;
  return parsed;
}

ParsedJournal ParseV2(const Text& text) {
  ParsedJournal parsed;
  parsed.version = 2;
  OpenRenames open(parsed.renames);
  ForEachLine(text, Text(kJournalHeader).size(), [&](const Text& line) {
    const std::optional<std::vector<Text>> record = RecordFields(line);
    // Only lines that fail their check are counted. A record that checks but has an unknown kind
    // or another number of fields matches no branch below and is left out silently.
    if (!record) {
      ++parsed.damaged;
      return;
    }
    const std::vector<Text>& fields = *record;
    const Text& type = fields[0];
    if (type == "run" && fields.size() >= 2) {
      parsed.started = fields[1];
      for (std::size_t i = 2; i < fields.size(); ++i)
        if (const std::optional<Text> path = UnescapedName(fields[i])) parsed.paths.push_back(*path);
    } else if (type == "into" && fields.size() == 2) {
      if (const std::optional<Text> into = UnescapedName(fields[1])) parsed.into = *into;
    } else if (type == "folder" && fields.size() == 2) {
      if (const std::optional<Text> folder = UnescapedName(fields[1])) parsed.folders.push_back(*folder);
    } else if (type == "rename" && fields.size() == 4) {
      // An identity written as "-" does not parse and leaves the field empty; the rename itself is
      // kept.
      if (const auto pair = Names(fields)) open.Add({pair->first, pair->second, IdentityFromText(fields[3])});
    } else if ((type == "refused" && fields.size() == 3) || (type == "settled" && fields.size() == 4)) {
      const auto pair = Names(fields);
      const auto state = type == "refused" ? JournalRename::State::refused : JournalRename::State::settled;
      // A mark of a rename whose line was lost answers nothing: passed over.
      if (pair) open.Answer(pair->first, pair->second, state);
    } else if (type == "end" && fields.size() == 2) {
      parsed.end = fields[1] == "stopped" ? ParsedJournal::End::stopped : ParsedJournal::End::done;
    } else if (type == "undo") {
      // Stays set unless an undo-end follows, which is how an undo that was cut short shows.
      parsed.undoCut = true;
    } else if (type == "undo-end" && fields.size() == 3) {
      parsed.undoCut = false;
      // Counted from the marks read so far, not taken from the number in the record, so a mark
      // whose line was lost leaves its rename open.
      parsed.openAfterUndo = open.Open();
    }
  });
  return parsed;
}

}  // namespace

Text RunRecord(const Text& utc, const std::vector<Text>& paths) {
  std::vector<Text> fields{"run", utc};
  for (const Text& path : paths) fields.push_back(EscapedName(path));
  return RecordLine(fields);
}

Text IntoRecord(const Text& into) { return RecordLine({"into", EscapedName(into)}); }

Text FolderRecord(const Text& folder) { return RecordLine({"folder", EscapedName(folder)}); }

Text RenameRecord(const Text& from, const Text& to, const std::optional<FileIdentity>& identity) {
  // The "-" holds the place of a missing identity: ParseV2 accepts a rename only with four fields.
  return RecordLine({"rename", EscapedName(from), EscapedName(to), identity ? IdentityText(*identity) : Text("-")});
}

Text RefusedRecord(const Text& from, const Text& to) {
  return RecordLine({"refused", EscapedName(from), EscapedName(to)});
}

Text EndRecord(bool stopped) { return RecordLine({"end", stopped ? "stopped" : "done"}); }

Text UndoRecord(const Text& utc) { return RecordLine({"undo", utc}); }

Text SettledRecord(const Text& from, const Text& to, Settled how) {
  return RecordLine({"settled", EscapedName(from), EscapedName(to), SettledWord(how)});
}

Text UndoEndRecord(const Text& utc, int open) { return RecordLine({"undo-end", utc, std::to_string(open)}); }

Text UndoneLineV1(const Text& from, const Text& to) {
  return "undone\t" + EscapedName(from) + "\t" + EscapedName(to) + "\n";
}

ParsedJournal ParseJournal(const Text& text) {
  // The header is compared with its line break, so "journal 20" is not taken for version 2.
  if (text.starts_with(kJournalHeader)) return ParseV2(text);
  if (text.starts_with(kJournalHeaderV1)) return ParseV1(text);
  return Refuse("not a lirenno-cli journal");
}

Text JournalState(const ParsedJournal& journal) {
  // A finished undo outweighs how the run ended: a killed run whose renames were all taken back is
  // "undone". Having no count differs from a count of 0 and leads on to the switch.
  if (journal.openAfterUndo) return *journal.openAfterUndo == 0 ? "undone" : "partly-undone";
  switch (journal.end) {
    case ParsedJournal::End::none:
      return "killed";
    case ParsedJournal::End::stopped:
      return "stopped";
    case ParsedJournal::End::done:
      break;
  }
  return "ended";
}

// True even if that undo left renames open, so a "partly-undone" journal counts too.
bool UndoneToItsEnd(const ParsedJournal& journal) { return journal.openAfterUndo.has_value(); }

Text JournalName(int year, int month, int day, int hour, int minute, int second, int number) {
  char stamp[64];
  // The zero padding makes the names sort by time as plain text.
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", year, month, day, hour, minute, second);
  Text name = stamp;
  // The first journal of a second has no number; the suffixes begin with "_2".
  if (number > 1) {
    name += '_';
    name += std::to_string(number);
  }
  name += ".journal";
  return name;
}

Text IndexRecord(const IndexedRun& run) { return RecordLine({"run", run.started, EscapedName(run.journal)}); }

std::vector<IndexedRun> ParseIndex(const Text& text) {
  std::vector<IndexedRun> runs;
  ForEachLine(text, 0, [&](const Text& line) {
    const std::optional<std::vector<Text>> fields = RecordFields(line);
    // A line that does not check or is of another kind is skipped, so one damaged line does not
    // hide the other runs.
    if (!fields || fields->size() != 3 || (*fields)[0] != "run") return;
    if (const std::optional<Text> journal = UnescapedName((*fields)[2])) runs.push_back({(*fields)[1], *journal});
  });
  // The times are of one form, and compare as texts; of two equal ones the
  // later line is the newer run.
  std::stable_sort(runs.begin(), runs.end(),
                   [](const IndexedRun& a, const IndexedRun& b) { return a.started > b.started; });
  std::vector<IndexedRun> newestFirst;
  // Turns each group of equal times around. Index lines A 10:00, B 11:00, C 11:00 are sorted to B,
  // C, A; the group B, C is reversed, which gives C, B, A.
  for (auto it = runs.begin(); it != runs.end();) {
    // The first run with another time, or the end. It lies beyond it, as a run equals its own
    // time, so the loop moves on.
    auto same = std::find_if(it, runs.end(), [&](const IndexedRun& run) { return run.started != it->started; });
    newestFirst.insert(newestFirst.end(), std::make_reverse_iterator(same), std::make_reverse_iterator(it));
    it = same;
  }
  return newestFirst;
}
