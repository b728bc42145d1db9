#pragma once
// What lirenno-cli prints: one line or JSON object per file, a summary, the
// progress bar. Texts are UTF-8 file names; nothing here touches the system.
//
// The JSON objects, one a line, all with "type" and "command":
//   {"type":"file","command":"plan|apply","path":P,"new":N|null,
//    "outcome":"planned|renamed|kept|skipped|refused","reason":R|null,
//    "tags":{"title":T,...},"audio":{"codec":C,"bitrate":B,...}}
//   {"type":"file","command":"undo","path":P,"new":N,"outcome":"undone|not-undone","reason":R|null}
//   {"type":"summary","command":C,...counts named by what they count...}
// path is the name before the command, new the one it gets (for undo: the
// name the run gave and the old one it goes back to). A name that is not
// valid UTF-8 is also given exactly, as base64 of its bytes, in path_bytes
// or new_bytes. A tag's value is a string, or an array of its values. The
// audio's facts: codec, bitrate (bit/s), sample_rate (Hz), bit_depth,
// channels, length (seconds, three decimals), quality; each left out where
// the file does not give it.
#include <cstdint>
#include <map>
#include <vector>

#include "cli/system/identity.h"
#include "rename/engine.h"
#include "tags/tag_values.h"

enum class Mode { plan, apply, undo };

struct FileReport {
  Text path;  // the name before the command
  EntryResult result;
  Text readError = {};      // the file could not be opened: the system's words
  bool notRegular = false;  // a pipe, a device: never opened
  bool link = false;        // a link to a file: never renamed, its target is
  TagValues tags = {};      // what its tags hold, as read
  std::optional<AlbumFacts> album = {};  // what its album says, where the formats asked
  std::optional<FileStamp> stamp = {};  // to be renamed: the file as it was read
  std::vector<Text> folders = {};  // to be renamed: the folders the target needs made, the first first
  Text via = {};  // a rename in letter case only where names ignore case: the name between
  // Onto another file system: moved by a copy (its name between is via).
  bool copy = false;
  // Files that move with this one (its lyrics, its cue sheet), or, in a
  // report of their own, a folder's pictures.
  struct MovedWith {
    Text from;
    Text to;
    std::optional<FileStamp> stamp;  // as it was found
    Text via = {};                   // copied: the name of the copy until it is whole
  };
  std::vector<MovedWith> with = {};
};

// A file skipped for want of a title or because it is no regular file: the
// run did all it could with it.
bool IsHarmlessSkip(const FileReport& report);
// A file left as it was that should have been renamed: it could not be
// read or named, or the system refused the rename.
bool IsFailure(const FileReport& report);

// "rename OLD -> NEW", "keep OLD", "skip OLD: no title" ...; apply adds the
// outcome of a rename.
Text ReportLine(Mode mode, const FileReport& report);
Text ReportJson(Mode mode, const FileReport& report);

// "  with OLD -> NEW", a line each, of the files that move with a file.
Text WithLines(const FileReport& report);
// The line of one of them.
Text WithLine(const FileReport::MovedWith& moved);
// The same as objects of type "with", one a line.
Text WithJson(Mode mode, const FileReport::MovedWith& moved);

// "remove folder PATH", or its object of type "remove": a source folder
// that the run below --into empties.
Text RemovedFolderLine(Mode mode, const Text& folder, bool json);

// plan --explain: the values the name was made of, title="Song" artist=(empty):
// each field a named format names, or the four of %1 to %4; then the audio's
// fields the format does not name that the file gives, codec="MP3" ...
Text ExplainLine(const FileReport& report, const std::optional<NamedFormat>& named);

struct Summary {
  int files = 0;
  int done = 0;  // plan: to be renamed; apply: renamed
  int kept = 0;
  int skipped = 0;  // harmless skips and failures alike
  int failed = 0;   // of the skipped: could not be read or named
  int refused = 0;
  bool stopped = false;
  // The files below the PATHs that no reader reads, by extension (".jpg",
  // "" for none).
  std::map<Text, int> otherFiles;
  int picturesStayed = 0;  // --into: a folder's pictures whose music did not all go to one folder
  int notReached = 0;      // stopped: the listed files the run did not come to
  int copies = 0;                // --into onto another file system: moved by a copy (plan: to be)
  std::uint64_t copyBytes = 0;   // their bytes
  int companions = 0;      // --into: lyrics, cue sheets, notes and pictures moved (plan: to move) with their music
};

void Count(Summary& summary, const FileReport& report);
// The summary, and a line of the other files when there are any.
Text SummaryLines(Mode mode, const Summary& summary);
// journal: where apply wrote it; empty for none.
Text SummaryJson(Mode mode, const Summary& summary, const Text& journal);

// One taken-back rename of undo: the file's name in the journal after
// (from) and before (to) the run.
struct UndoReport {
  Text from;
  Text to;
  bool done = false;  // the file is at its old name now
  Text reason;        // done: why no rename was needed; else why it failed
};
Text UndoLine(const UndoReport& report);
Text UndoJson(const UndoReport& report);

struct UndoSummary {
  int undone = 0;
  int notUndone = 0;
  bool stopped = false;
  int alreadyBack = 0;  // found at their old names: never made, or taken back before
};
Text UndoSummaryLine(const UndoSummary& summary);
Text UndoSummaryJson(const UndoSummary& summary);

// A JSON string literal of text. Bytes that are not UTF-8 (a Linux name may
// hold any) become U+FFFD: JSON cannot carry them.
Text JsonString(const Text& text);

// Standard base64 with padding.
Text Base64(const Text& bytes);

// "[#####.....]  50/100" for a bar of width cells.
Text ProgressBar(std::int64_t done, std::int64_t total, int width);
