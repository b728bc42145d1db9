#pragma once
// The journal of an apply run: a text file of self-checking lines
// (cli/record_lines.h), each rename written before it is made, so that undo
// finds every rename even of a run that was killed.
//
//   # lirenno-cli journal 3
//   run       UTC  PATH...         the run began: when, and on what
//   into      DIR                  the run moves the files below DIR
//   folder    PATH                 written before the run makes that folder
//   rename    OLD  NEW  IDENTITY  SIZE  TIME  BORN
//                                  written before the rename is made: the
//                                  file's identity, size, modification time
//                                  and birth time ("-" where unknown)
//   copy      OLD  COPY IDENTITY  SIZE  TIME  BORN
//                                  written before a file is copied onto
//                                  another file system, to COPY beside its
//                                  new name; the copy, whole, then gets its
//                                  new name by a rename record of its own,
//                                  and OLD goes
//   refused   OLD  NEW             the rename above was not made after all
//   removed   PATH                 written before the run removes a source
//                                  folder it emptied below --into
//   end       done | stopped       the run ended by itself, or was stopped
//   undo      UTC                  an undo began
//   settled   OLD  NEW  HOW        nothing more to do for that rename: it was
//                                  undone, found unmade, made halfway and
//                                  undone, or its file is gone (older
//                                  journals: moved since by hand)
//   undo-end  UTC  OPEN            an undo ran to its end, OPEN renames left
//
// A line that does not check is passed over: a rename whose line was cut
// was never made, a mark whose line was cut is found again by the next
// undo. Records of kinds a later version writes are passed over too.
// Journals of version 2 (the same records, a rename with its identity
// alone) and of version 1 (plain lines rename, refused, undone, end, undo
// started, undo ended) are read, and marked in their own form.
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "cli/system/identity.h"
#include "text/result.h"
#include "text/text.h"

class PieceReader;
class LinesAgain;

inline constexpr const char* kJournalHeader = "# lirenno-cli journal 3\n";
inline constexpr const char* kJournalHeaderV2 = "# lirenno-cli journal 2\n";
inline constexpr const char* kJournalHeaderV1 = "# lirenno-cli journal 1\n";

Text RunRecord(const Text& utc, const std::vector<Text>& paths);
Text IntoRecord(const Text& into);
Text FolderRecord(const Text& folder);
Text RemovedRecord(const Text& folder);
Text RenameRecord(const Text& from, const Text& to, const std::optional<FileStamp>& stamp);
Text CopyRecord(const Text& from, const Text& copy, const std::optional<FileStamp>& stamp);
Text RefusedRecord(const Text& from, const Text& to);
Text EndRecord(bool stopped);
Text UndoRecord(const Text& utc);
enum class Settled { undone, unmade, halfway, moved, gone };
Text SettledRecord(const Text& from, const Text& to, Settled how);
Text UndoEndRecord(const Text& utc, int open);

// The marks of version 1, for the journals written in it.
Text UndoneLineV1(const Text& from, const Text& to);
inline constexpr const char* kUndoStartedV1 = "undo started\n";
inline constexpr const char* kUndoEndedV1 = "undo ended\n";

struct JournalRename {
  Text from;
  Text to;
  std::optional<FileIdentity> identity{};  // none in version 1
  std::optional<FileFacts> facts{};        // none before version 3
  bool copy = false;                       // to is a copy on another file system
  enum class State { open, refused, settled };
  State state = State::open;
};

// Where a rename's line lies in the journal, and what became of it: all
// that is held of a rename, its names read again when undo comes to it.
struct RenameLine {
  std::uint64_t offset = 0;
  std::uint32_t length = 0;  // without its line end
  JournalRename::State state = JournalRename::State::open;
};

struct ParsedJournal {
  int version = 0;
  Text started;  // UTC, "2026-12-24T10:00:00.000Z"; empty in version 1
  std::vector<Text> paths;
  Text into;                  // where the run moved the files; empty: in their folders
  std::vector<Text> folders;  // the folders the run made, in the order made
  std::vector<Text> removed;  // the emptied folders the run removed, in the order removed
  // Every rename announced, in the order made, with what became of it.
  std::deque<RenameLine> renames;
  enum class End { none, done, stopped };
  End end = End::none;
  // An undo began after the last one that ended: it may have taken
  // renames back without marking them.
  bool undoCut = false;
  // How many renames the last undo that ran to its end left open.
  std::optional<int> openAfterUndo;
  int damaged = 0;  // lines that did not check, passed over
  // Not a line in it, not even its header whole: a run killed as its
  // journal was made, before it renamed anything. Nothing is marked in it.
  bool lineless = false;
  // The run's last line (before any undo) does not check: a write of the
  // journal failed there.
  bool cutAtItsEnd = false;
  // The bytes read: a journal only ever grows, so one longer now was
  // written to since.
  std::uint64_t bytes = 0;
};

// The journal read a block at a time; fails when it cannot be read, or is
// not a journal: nothing may then be done with it.
Result<ParsedJournal> ParseJournal(PieceReader& file);

// A rename read again at its place, with what became of it; fails when the
// journal cannot be read or no longer holds it.
Result<JournalRename> ReadRename(LinesAgain& lines, int version, const RenameLine& rename);

// "killed", "unfinished" (a write of the journal failed before its end),
// "stopped", "ended", "undone" or "partly-undone"; a run that is still going
// has no end record either, and is told by its lock.
Text JournalState(const ParsedJournal& journal);
// Whether nothing is left to take back: the last undo that ran to its end
// left no rename open, or the run made none. undo --last passes it over.
bool NothingLeftToTakeBack(const ParsedJournal& journal);

// "2025-03-01_14-05-09.journal", with "_2", "_3" ... for more journals of
// the same second.
Text JournalName(int year, int month, int day, int hour, int minute, int second, int number);

// The index of the runs in the state folder, a record each: when the run
// began (UTC) and where its journal lies.
struct IndexedRun {
  Text started;
  Text journal;
  bool unfinished = false;  // a write of its journal failed before its end
};
Text IndexRecord(const IndexedRun& run);
// The run renamed nothing and its journal was removed again.
Text DroppedRecord(const IndexedRun& run);
// Written after a run's journal could not be written to its end.
Text UnfinishedRecord(const Text& journal);
// The runs of an index, newest first (by their UTC start, then by their
// order in the index).
std::vector<IndexedRun> ParseIndex(const Text& text);
