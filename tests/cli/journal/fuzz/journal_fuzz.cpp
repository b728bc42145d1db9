// The input is read as a journal: as it is, and when it has no journal's
// head, as the lines of one: after a first byte '1' the lines of a journal
// of version 1, after a '2' those of version 2 made to check
// (made_records.h), else the whole input as those of version 3 made to
// check. The reading fails only as no journal (a text fails no read), each
// rename it found must lie in the text and read again at its place, with
// small blocks as with large ones, and the journal must have a state.
#include <string_view>

#include "cli/journal/block_lines.h"
#include "cli/journal/journal.h"
#include "tests/cli/journal/fuzz/made_records.h"
#include "tests/support/fuzz_main.h"
#include "tests/support/text_pieces.h"

namespace {

void Read(const Text& text) {
  TextPieces file(text);
  const Result<ParsedJournal> parsed = ParseJournal(file);
  if (!parsed) {
    FuzzCheck(parsed.reason() == "not a lirenno-cli journal");  // a text fails no read
    return;
  }
  FuzzCheck(parsed->version >= 1 && parsed->version <= 3);
  // The whole text one block, and blocks shorter than most lines.
  LinesAgain lines(file, text.size() + 1), smallBlocks(file, 7);
  for (const RenameLine& rename : parsed->renames) {
    FuzzCheck(rename.offset <= text.size() && rename.length <= text.size() - rename.offset);
    const Result<JournalRename> read = ReadRename(lines, parsed->version, rename);
    const Result<JournalRename> again = ReadRename(smallBlocks, parsed->version, rename);
    FuzzCheck(read && again && read->from == again->from && read->to == again->to &&
              read->state == rename.state);
  }
  const Text state = JournalState(*parsed);
  FuzzCheck(state == "killed" || state == "unfinished" || state == "stopped" || state == "ended" ||
            state == "undone" || state == "partly-undone");
}

}  // namespace

void FuzzOne(FuzzInput& input) {
  Text& text = input.Chars(0);
  text.assign(input.text());
  Read(text);
  if (text.starts_with("# lirenno-cli journal")) return;  // a journal file: read as it is only
  std::string_view lines = input.text();
  const char version = lines.starts_with('1') || lines.starts_with('2') ? lines[0] : '3';
  if (version != '3') lines.remove_prefix(1);
  text.assign(version == '1' ? kJournalHeaderV1 : version == '2' ? kJournalHeaderV2 : kJournalHeader);
  if (version == '1')
    text += lines;
  else
    AppendMadeRecords(text, lines);
  Read(text);
}
