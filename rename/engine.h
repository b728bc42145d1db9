#pragma once
// The main job, free of any window: for one entry of a run (a path as
// listed), read its tags, decide its target name with the numbering, and
// carry the rename out. Deciding and doing are one code path: run on a
// PlannedFileSystem, the same steps give the names that a real run gives.
#include <optional>
#include <string_view>

#include "rename/file_system.h"
#include "rename/named_format.h"
#include "rename/named_values.h"
#include "rename/path_moves.h"
#include "rename/rename_outcome.h"
#include "rename/target_names.h"
#include "tags/id3_tags.h"
#include "tags/tag_values.h"

struct RenameSettings {
  // Every caller names the encoding and the rules of its names.
  RenameSettings(Text format, TextEncoding encoding, const NameRules& rules)
      : format(std::move(format)), encoding(encoding), rules(rules) {}

  Text format;
  // The encoding of entries, formats and tag values alike, and what the file
  // system lets a name be.
  TextEncoding encoding;
  NameRules rules;
  // The MP3 head search; the window program hands ProSpeed.dll's in.
  ByteSearch search = FindFirstBytes;
  int highestNumber = kHighestNumber;
  // The fields the caller wants read besides those the format names.
  FieldSet needs = kNameFields;
  // UTF-8: the values of the result as the tags hold them (for a report of
  // what was read); the names are made of them as of any others.
  bool valuesAsRead = false;
  // Read the audio's stream facts too (tags/stream_facts.h): a named format
  // that names one of its fields, or an output that shows them.
  bool audio = false;
  // Set: the format is a named one, and format is not used (lirenno-cli).
  std::optional<NamedFormat> named;
  // Named formats for the tracks of compilations and for singles, where
  // they differ from named.
  std::optional<NamedFormat> compilationNamed;
  std::optional<NamedFormat> singleNamed;
  NameMaking making = {DefaultNameReplacements()};
  // Named formats: the folder the targets and the format's folders go
  // below, without its last separator; empty: each file's own folder.
  Text into;
};

struct EntryResult {
  EntryOutcome outcome = EntryOutcome::noTitle;
  Text target;  // renamed, alreadyNamed and refused: the name aimed at
  // refused: the system's words for why; noTitle: why the file could not
  // be read, when that is why it has no title
  Text reason;
  TagValues tags = {};  // what the file's tags hold, as read
  // renamed: the target is the entry's own name in other letter case.
  bool caseOnly = false;
  NamedValues named = {};  // named formats: the value each field gave
  std::optional<AudioFacts> audio = {};  // the stream facts, where they were read
};

// The extension of an audio file the engine reads (".mp3", ".m4a", ...: the
// kinds of tags/tag_reader.h), in lower case whatever the entry's case, or
// empty.
Text AudioExtension(const Text& entry);

// The extensions AudioExtension takes, for a message: ".mp3, .ogg, ...".
Text AudioExtensionList();

EntryResult RenameEntry(FileSystem& files, const Text& entry, const RenameSettings& settings);

// RenameEntry in its two steps, so that the reading of many files can go
// ahead of the deciding, which keeps the list's order. The tags of an
// opened file, as RenameEntry reads them:
TagRead ReadEntryTags(ByteSource& file, const Text& entry, const RenameSettings& settings);
// The rest of RenameEntry with the tags read before; nothing: the file
// could not be opened (it vanished), or it has no audio extension.
EntryResult DecideEntry(FileSystem& files, const Text& entry, std::optional<TagRead> read,
                        const RenameSettings& settings, const AlbumFacts* album = nullptr);

// The named format of a file: of its kind where one is given, else the main one.
const NamedFormat& NamedFormatOf(const RenameSettings& settings, const TagValues& tags, const AlbumFacts* album);

// DecideEntry in its two steps again: the target, whose deciding asks the
// file system only whether names are taken and whether they differ in
// letter case only, and then the rename to it. Nothing: the file could not
// be opened, or has no audio extension.
struct EntryTarget {
  FreeName decision;
  NamedValues named;  // named formats: the value each field gave
  TagValues tags;     // what the file's tags hold, as read
  Text problem;       // why the tags could not be read, when they could not
  std::optional<AudioFacts> audio = {};  // the stream facts, where they were read
};
// album: what the run's albums say of the file, where a format needs it.
std::optional<EntryTarget> DecideEntryTarget(FileSystem& files, const Text& entry, std::optional<TagRead> read,
                                             const RenameSettings& settings, const AlbumFacts* album = nullptr);
EntryResult FinishEntry(FileSystem& files, const Text& entry, EntryTarget target);

// The last step of RenameEntry alone: the rename to a target decided
// before, e.g. on a PlannedFileSystem, read-only mark included.
EntryResult MoveEntry(FileSystem& files, const Text& entry, const Text& target);

// Reads from another file system and keeps renames in memory: a plan made
// on it is what a run on the real one does, numbering included, as long as
// the real one refuses nothing. Rename trusts its caller, as RenameEntry,
// that the file is there and the name free on the real one. Names that differ in case only are compared
// in the run's encoding where the real one ignores case.
class PlannedFileSystem : public FileSystem {
 public:
  explicit PlannedFileSystem(FileSystem& real, TextEncoding encoding) : real_(real), encoding_(encoding) {}

  std::unique_ptr<ByteSource> Open(const Text& path) override;
  bool Exists(const Text& path) override;
  std::optional<bool> ReadOnly(const Text& path) override;
  bool SetReadOnly(const Text&, bool) override { return true; }
  Result<> Rename(const Text& from, const Text& to) override;
  bool IgnoresCase(const Text& path) override { return real_.IgnoresCase(path); }

 private:
  // Sets what path holds now, by its key: its name in the run's encoding's
  // folded case where the real file system ignores case.
  void Set(const Text& path, std::optional<std::string_view> real);
  // What the plan did to path: nothing, or the real name of the file it
  // holds now, empty when a rename took the file away.
  PlannedPath Find(const Text& path) const;
  // Where the real file system has the file now known by path; nothing when
  // a planned rename took it away.
  std::optional<Text> RealName(const Text& path) const;

  FileSystem& real_;
  TextEncoding encoding_;
  PathMoves moves_;  // by the keys of Set
};
