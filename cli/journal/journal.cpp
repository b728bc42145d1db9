/*
 * Writes and reads the journals of runs, and the index that lists those journals. The record
 * functions turn events into lines with escaped names. ParseJournal picks the version by the
 * header, then feeds each line to Reading, which stores a rename as offset, length and state and
 * matches later marks to the renames still open. Names are not kept in the result: ReadRename
 * fetches them again from the file, which must therefore stay unchanged meanwhile. JournalState
 * and NothingLeftToTakeBack judge the parsed result, and ParseIndex returns the indexed runs
 * newest first.
 */
#include "cli/journal/journal.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "cli/journal/block_lines.h"
#include "cli/journal/open_renames.h"
#include "cli/journal/record_lines.h"
#include "cli/journal/record_names.h"

namespace {

// The word goes into the settled record for whoever reads the journal; LineV2 requires the field
// but does not look at its value.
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
    case Settled::gone:
      return "gone";
  }
  return "";
}

// Fields 1 and 2 hold the names, after the type in field 0. Longer lines are let through, so
// callers check the exact field count themselves.
std::optional<std::pair<Text, Text>> Names(const std::vector<Text>& fields) {
  if (fields.size() < 3) return std::nullopt;
  const std::optional<Text> from = UnescapedName(fields[1]), to = UnescapedName(fields[2]);
  if (!from || !to) return std::nullopt;
  return std::pair{*from, *to};
}

// The rename a line's fields announce, as its version writes it.
std::optional<JournalRename> RenameOf(const std::vector<Text>& fields, int version) {
  const bool copy = version > 1 && fields[0] == kCopyRecord;
  // Version 1 has the type and two names; version 2 adds the identity, making 4 fields; version 3
  // adds three facts, making 7. Any other count is not a rename of that version.
  const std::size_t count = version == 1 ? 3 : version == 2 ? 4 : 7;
  if (fields.size() != count || (fields[0] != kRenameRecord && !copy)) return std::nullopt;
  const auto pair = Names(fields);
  if (!pair) return std::nullopt;
  JournalRename rename{pair->first, pair->second};
  if (version >= 2) rename.identity = IdentityFromText(fields[3]);
  if (version >= 3) rename.facts = FactsFromFields(fields[4], fields[5], fields[6]);
  rename.copy = copy;
  return rename;
}

// A journal as its lines are read: each rename held by its place, each mark
// matched to the rename it answers.
class Reading {
 public:
  Reading(PieceReader& file, int version) : again_(file) { parsed_.version = version; }

  ParsedJournal& parsed() { return parsed_; }

  // Version 1 has no checks: a line cut off while it was written is known by
  // its missing line end, or, once a later undo ended it, by not being a
  // journal line. Either way that rename never happened.
  Result<> LineV1(std::string_view line, std::uint64_t offset, bool ended) {
    if (!ended) {
      ++parsed_.damaged;
    } else if (line == kEndRecord) {
      parsed_.end = ParsedJournal::End::done;
    } else if (line == "undo started") {
      parsed_.undoCut = true;
    } else if (line == "undo ended") {
      parsed_.undoCut = false;
      // What is still open when an undo ends is what that undo could not take back; 0 makes
      // JournalState say "undone".
      parsed_.openAfterUndo = static_cast<int>(open_.Open());
    } else if (const std::vector<Text> fields = TabFields(line); const auto pair = Names(fields)) {
      if (const std::optional<JournalRename> rename = RenameOf(fields, 1)) return Add(*rename, line, offset);
      if (fields.size() != 3 || (fields[0] != kRefusedRecord && fields[0] != kUndoneRecordV1)) {
        ++parsed_.damaged;
        return Done{};
      }
      const Result<bool> answered =
          Answer(pair->first, pair->second,
                 fields[0] == kRefusedRecord ? JournalRename::State::refused : JournalRename::State::settled);
      if (!answered) return Failure{answered.reason()};
      if (!*answered) ++parsed_.damaged;
    } else {
      ++parsed_.damaged;
    }
    return Done{};
  }

  // Versions 2 and 3: records that check themselves.
  Result<> LineV2(std::string_view line, std::uint64_t offset) {
    const std::optional<std::vector<Text>> record = RecordFields(line);
    // Set before cutAtItsEnd is updated, so that the undo record itself does not touch it. Each
    // earlier line overwrites the flag, which thus tells whether the last line before the first
    // undo was broken. If a run's last line was cut and an undo record follows, the flag stays
    // true.
    if (record && ((*record)[0] == kUndoRecord || (*record)[0] == kUndoEndRecord)) undoSeen_ = true;
    if (!undoSeen_) parsed_.cutAtItsEnd = !record;
    if (!record) {
      ++parsed_.damaged;
      return Done{};
    }
    const std::vector<Text>& fields = *record;
    const Text& type = fields[0];
    if (type == kRunRecord && fields.size() >= 2) {
      parsed_.started = fields[1];
      // A path that does not unescape is left out without failing the journal or counting as
      // damage.
      for (std::size_t i = 2; i < fields.size(); ++i)
        if (const std::optional<Text> path = UnescapedName(fields[i])) parsed_.paths.push_back(*path);
    } else if (type == kIntoRecord && fields.size() == 2) {
      if (const std::optional<Text> into = UnescapedName(fields[1])) parsed_.into = *into;
    } else if (type == kFolderRecord && fields.size() == 2) {
      if (const std::optional<Text> folder = UnescapedName(fields[1])) parsed_.folders.push_back(*folder);
    } else if (type == kRemovedRecord && fields.size() == 2) {
      if (const std::optional<Text> folder = UnescapedName(fields[1])) parsed_.removed.push_back(*folder);
    } else if (const std::optional<JournalRename> rename = RenameOf(fields, parsed_.version)) {
      return Add(*rename, line, offset);
    } else if ((type == kRefusedRecord && fields.size() == 3) || (type == kSettledRecord && fields.size() == 4)) {
      // A mark of a rename whose line was lost answers nothing: passed over.
      if (const auto pair = Names(fields)) {
        // Unlike in LineV1, a mark that finds no open rename is not counted as damaged; only a
        // failed read stops the parsing.
        const Result<bool> answered =
            Answer(pair->first, pair->second,
                   type == kRefusedRecord ? JournalRename::State::refused : JournalRename::State::settled);
        if (!answered) return Failure{answered.reason()};
      }
    } else if (type == kEndRecord && fields.size() == 2) {
      // Any word but "stopped" counts as a run that ended by itself.
      parsed_.end = fields[1] == "stopped" ? ParsedJournal::End::stopped : ParsedJournal::End::done;
    } else if (type == kUndoRecord) {
      parsed_.undoCut = true;
    } else if (type == kUndoEndRecord && fields.size() == 3) {
      parsed_.undoCut = false;
      // Counted from the marks read so far; the number that UndoEndRecord wrote into the record's
      // last field is not used.
      parsed_.openAfterUndo = static_cast<int>(open_.Open());
    }
    // A record that passes its check but has a type or field count not handled above is passed
    // over and not counted as damaged.
    return Done{};
  }

 private:
  Result<> Add(const JournalRename& rename, std::string_view line, std::uint64_t offset) {
    // Lengths and numbers are held in 32 bits, more than any run writes: a
    // rename line of gigabytes, billions of renames.
    if (line.size() != static_cast<std::uint32_t>(line.size()) || parsed_.renames.size() == OpenRenames::kMostRenames)
      return Failure{"more than one undo can hold"};
    // Both lists must grow together: the number that OpenRenames hands back in Answer is used as
    // an index into parsed_.renames.
    parsed_.renames.push_back({offset, static_cast<std::uint32_t>(line.size()), JournalRename::State::open});
    open_.Add(rename.from, rename.to);
    return Done{};
  }

  // Whether an open rename of the pair was there to answer.
  Result<bool> Answer(const Text& from, const Text& to, JournalRename::State state) {
    // parsed_.renames holds only places, so a candidate's line is read again to compare its real
    // names. A read that fails is passed on as a failure, not taken as "no match", which would
    // leave the rename open by mistake.
    const Result<std::optional<std::size_t>> answered = open_.Answer(from, to, [&](std::size_t at) -> Result<bool> {
      const Result<JournalRename> rename = ReadRename(again_, parsed_.version, parsed_.renames[at]);
      if (!rename) return Failure{rename.reason()};
      return rename->from == from && rename->to == to;
    });
    if (!answered) return Failure{answered.reason()};
    if (!*answered) return false;
    parsed_.renames[**answered].state = state;
    return true;
  }

  ParsedJournal parsed_;
  // Has a buffer of its own, apart from the one ForEachLineIn reads into, so looking up an earlier
  // rename does not disturb the line being handled.
  LinesAgain again_;
  OpenRenames open_;
  bool undoSeen_ = false;
};

}  // namespace

Text RunRecord(const Text& utc, const std::vector<Text>& paths) {
  std::vector<Text> fields{kRunRecord, utc};
  for (const Text& path : paths) fields.push_back(EscapedName(path));
  return RecordLine(fields);
}

Text IntoRecord(const Text& into) { return RecordLine({kIntoRecord, EscapedName(into)}); }

Text FolderRecord(const Text& folder) { return RecordLine({kFolderRecord, EscapedName(folder)}); }

Text RemovedRecord(const Text& folder) { return RecordLine({kRemovedRecord, EscapedName(folder)}); }

namespace {

// A rename or a copy: the names, and what the file was.
Text MoveRecord(const char* type, const Text& from, const Text& to, const std::optional<FileStamp>& stamp) {
  std::vector<Text> fields{type, EscapedName(from), EscapedName(to)};
  if (stamp) {
    fields.push_back(IdentityText(stamp->identity));
    for (Text& fact : FactsFields(FactsOf(*stamp))) fields.push_back(std::move(fact));
  } else {
    // Four dashes stand in for the identity and the three facts, so that the record still has the
    // 7 fields RenameOf demands of version 3.
    fields.insert(fields.end(), 4, "-");
  }
  return RecordLine(fields);
}

}  // namespace

Text RenameRecord(const Text& from, const Text& to, const std::optional<FileStamp>& stamp) {
  return MoveRecord(kRenameRecord, from, to, stamp);
}

Text CopyRecord(const Text& from, const Text& copy, const std::optional<FileStamp>& stamp) {
  return MoveRecord(kCopyRecord, from, copy, stamp);
}

// The names must be the same as in the rename's own record, since Answer matches by the pair.
Text RefusedRecord(const Text& from, const Text& to) {
  return RecordLine({kRefusedRecord, EscapedName(from), EscapedName(to)});
}

Text EndRecord(bool stopped) { return RecordLine({kEndRecord, stopped ? "stopped" : "done"}); }

Text UndoRecord(const Text& utc) { return RecordLine({kUndoRecord, utc}); }

Text SettledRecord(const Text& from, const Text& to, Settled how) {
  return RecordLine({kSettledRecord, EscapedName(from), EscapedName(to), SettledWord(how)});
}

Text UndoEndRecord(const Text& utc, int open) { return RecordLine({kUndoEndRecord, utc, std::to_string(open)}); }

// For journals with the version 1 header: plain tab-separated fields without a check, as LineV1
// expects them.
Text UndoneLineV1(const Text& from, const Text& to) {
  return "undone\t" + EscapedName(from) + "\t" + EscapedName(to) + "\n";
}

Result<ParsedJournal> ParseJournal(PieceReader& file) {
  // One read of fixed length can tell the versions apart, and the lines start at the same offset,
  // only while the three headers are equally long.
  static_assert(std::char_traits<char>::length(kJournalHeader) == std::char_traits<char>::length(kJournalHeaderV1));
  static_assert(std::char_traits<char>::length(kJournalHeader) == std::char_traits<char>::length(kJournalHeaderV2));
  Text head(std::char_traits<char>::length(kJournalHeader), '\0');
  const Result<std::size_t> got = file.ReadAt(0, head);
  if (!got) return Failure{got.reason()};
  head.resize(*got);
  const int version = head == kJournalHeader ? 3 : head == kJournalHeaderV2 ? 2 : head == kJournalHeaderV1 ? 1 : 0;
  // The file ends inside the current header, or is empty, since an empty text is a prefix too.
  // This is a journal without lines, not a foreign file, and so no failure.
  if (version == 0 && head.size() < Text(kJournalHeader).size() && Text(kJournalHeader).starts_with(head)) {
    ParsedJournal lineless;
    lineless.version = 3;
    lineless.lineless = true;
    return lineless;
  }
  if (version == 0) return Failure{"not a lirenno-cli journal"};
  Reading reading(file, version);
  // Starts at the header's length, which is the result when no line follows. A line of 10 bytes at
  // offset 30 moves it to 41 with its line end and to 40 without.
  std::uint64_t bytes = head.size();
  const Result<> read = ForEachLineIn(file, head.size(), [&](std::string_view line, std::uint64_t offset, bool ended) {
    bytes = offset + line.size() + (ended ? 1 : 0);
    // LineV2 is not told about a missing line end: a record that lacks nothing else reads the same
    // as a finished one.
    return version == 1 ? reading.LineV1(line, offset, ended) : reading.LineV2(line, offset);
  });
  if (!read) return Failure{read.reason()};
  reading.parsed().bytes = bytes;
  return std::move(reading.parsed());
}

Result<JournalRename> ReadRename(LinesAgain& lines, int version, const RenameLine& rename) {
  const Result<std::string_view> line = lines.Line(rename.offset, rename.length);
  if (!line) return Failure{line.reason()};
  // The line is checked and split again as in the first reading, so one that no longer parses as a
  // rename fails here and is not acted on.
  const std::optional<std::vector<Text>> fields = version == 1 ? std::optional(TabFields(*line)) : RecordFields(*line);
  std::optional<JournalRename> read = fields ? RenameOf(*fields, version) : std::nullopt;
  if (!read) return Failure{"a rename's line changed since it was read"};
  // The line says only that the rename was announced; its state comes from the marks found later
  // in the journal.
  read->state = rename.state;
  return *read;
}

Text JournalState(const ParsedJournal& journal) {
  // A finished undo outweighs how the run ended. A first undo that was cut short leaves
  // openAfterUndo unset, so the state still describes the run.
  if (journal.openAfterUndo) return *journal.openAfterUndo == 0 ? "undone" : "partly-undone";
  switch (journal.end) {
    case ParsedJournal::End::none:
      return journal.cutAtItsEnd ? "unfinished" : "killed";
    case ParsedJournal::End::stopped:
      return "stopped";
    case ParsedJournal::End::done:
      break;
  }
  return "ended";
}

bool NothingLeftToTakeBack(const ParsedJournal& journal) {
  // An unset openAfterUndo does not equal 0, so without a finished undo the renames decide. An
  // empty list gives true; a single open or settled rename gives false.
  if (journal.openAfterUndo == 0) return true;
  return std::ranges::all_of(journal.renames,
                             [](const RenameLine& rename) { return rename.state == JournalRename::State::refused; });
}

Text JournalName(int year, int month, int day, int hour, int minute, int second, int number) {
  char stamp[64];
  // Padding with zeros makes names sort by time as plain texts. Usual values take 19 characters,
  // and snprintf cuts oversized ones at the buffer's end.
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", year, month, day, hour, minute, second);
  Text name = stamp;
  // Numbers up to 1 add nothing; 2 gives "2025-03-01_14-05-09_2.journal".
  if (number > 1) {
    name += '_';
    name += std::to_string(number);
  }
  name += ".journal";
  return name;
}

// Shares its type with RunRecord, but the third field here is the journal's name, not a path of
// the run.
Text IndexRecord(const IndexedRun& run) { return RecordLine({kRunRecord, run.started, EscapedName(run.journal)}); }

Text DroppedRecord(const IndexedRun& run) {
  return RecordLine({kDroppedRecord, run.started, EscapedName(run.journal)});
}

// Carries no start time, so ParseIndex applies it to every indexed run with that journal name.
Text UnfinishedRecord(const Text& journal) { return RecordLine({kUnfinishedRecord, EscapedName(journal)}); }

std::vector<IndexedRun> ParseIndex(const Text& text) {
  std::vector<IndexedRun> runs;
  std::set<Text> unfinished;
  std::set<std::pair<Text, Text>> dropped;
  ForEachLine(text, 0, [&](const Text& line) {
    const std::optional<std::vector<Text>> fields = RecordFields(line);
    if (fields && fields->size() == 2 && (*fields)[0] == kUnfinishedRecord)
      if (const std::optional<Text> journal = UnescapedName((*fields)[1])) unfinished.insert(*journal);
    if (!fields || fields->size() != 3 || ((*fields)[0] != kRunRecord && (*fields)[0] != kDroppedRecord)) return;
    const std::optional<Text> journal = UnescapedName((*fields)[2]);
    if (!journal) return;
    if ((*fields)[0] == kRunRecord)
      runs.push_back({(*fields)[1], *journal});
    else
      dropped.emplace((*fields)[1], *journal);
  });
  // Dropped and unfinished records are applied only after all lines are read, so their place in
  // the index does not matter. A drop removes every run with the same time and journal.
  std::erase_if(runs, [&](const IndexedRun& run) { return dropped.contains({run.started, run.journal}); });
  for (IndexedRun& run : runs) run.unfinished = unfinished.contains(run.journal);
  // The times are of one form, and compare as texts; of two equal ones the
  // later line is the newer run.
  std::stable_sort(runs.begin(), runs.end(),
                   [](const IndexedRun& a, const IndexedRun& b) { return a.started > b.started; });
  std::vector<IndexedRun> newestFirst;
  // Each group of equal times is reversed, as the stable sort left it in file order. Lines A at
  // 10:00, B at 10:00 and C at 11:00 sort to C, A, B and come out as C, B, A. The search begins at
  // a run equal to itself, so same lies past it and the loop moves on.
  for (auto it = runs.begin(); it != runs.end();) {
    auto same = std::find_if(it, runs.end(), [&](const IndexedRun& run) { return run.started != it->started; });
    newestFirst.insert(newestFirst.end(), std::make_reverse_iterator(same), std::make_reverse_iterator(it));
    it = same;
  }
  return newestFirst;
}
