#include "rename/engine.h"

#include <algorithm>
#include <string_view>

#include "rename/target_names.h"
#include "tags/stream_facts.h"
#include "tags/tag_cleanup.h"
#include "tags/tag_reader.h"
#include "text/case_folding.h"
#include "text/cp1252.h"
#include "text/path_parts.h"

namespace {

// Where the entry goes, or why it cannot go anywhere. A title that lost all
// its characters is still a title: whether the file can be named depends on
// the format.
FreeName DecideTarget(FileSystem& files, const Text& entry, const Text& extension, const TagFields& tags,
                      const RenameSettings& settings) {
  if (TextEqual(tags.title, Text()) && !tags.titleLost) return {EntryOutcome::noTitle, Text()};
  if (UsesLostValue(settings.format, tags)) return {EntryOutcome::lostCharacters, Text()};
  const TargetName target =
      BuildTargetName(settings.format, tags, FolderPartOf(entry, settings.rules.separator), extension);
  return FindFreeName(
      target, entry, settings.highestNumber, [&](const Text& path) { return files.Exists(path); }, settings.rules,
      settings.encoding);
}

// The named formats' target: the whole values, " (2)" numbering, the
// folders of the format below into, a name differing only in letter case
// from the entry's corrected.
FreeName DecideNamedTarget(FileSystem& files, const Text& entry, const Text& extension, const NamedValues& values,
                           const NamedFormat& format, const RenameSettings& settings) {
  const ExpandedNames expanded = ExpandNamedFormat(format, values, settings.making);
  const std::vector<Text>& names = expanded.names;
  if (!expanded.titled || names.back().empty()) return {EntryOutcome::noTitle, Text()};
  if (std::ranges::any_of(names, [](const Text& name) { return name.find(kLostChar) != Text::npos; }))
    return {EntryOutcome::lostCharacters, Text()};
  const char separator = settings.rules.separator;
  Text folder = settings.into.empty() ? FolderPartOf(entry, settings.rules.separator) : settings.into + separator;
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    const std::optional<Text> fitted = FittedFolderName(names[i], settings.rules, settings.encoding);
    if (!fitted) return {EntryOutcome::tooLong, Text()};
    folder += *fitted + separator;
  }
  return FindFreeNamedName(
      {folder, names.back(), extension}, entry, settings.highestNumber,
      [&](const Text& path) { return files.Exists(path); }, settings.rules, settings.encoding);
}

// Values read as they are, as the reading for names gives them: each
// value of a field made a tag value, those left empty dropped.
TagValues ValuesAsNamed(const TagValues& asRead) {
  TagValues named;
  for (std::size_t i = 0; i < kTagFieldCount; ++i) {
    const Text& field = asRead.values[i];
    for (std::size_t at = 0; at < field.size();) {
      const std::size_t end = std::min(field.find('\0', at), field.size());
      AddValue(named, static_cast<TagField>(i), TagValueAsNamed(field.substr(at, end - at)));
      at = end + 1;
    }
  }
  return named;
}

}  // namespace

Text AudioExtension(const Text& entry) {
  // Compared in place: the extensions are ASCII, and no other byte lowers
  // to an ASCII letter.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (const AudioExtensionKind& known : kAudioExtensions) {
    const std::string_view extension = known.extension;
    if (entry.size() < extension.size()) continue;
    const std::string_view end = std::string_view(entry).substr(entry.size() - extension.size());
    if (std::ranges::equal(end, extension, {}, lower)) return Text(extension);
  }
  return Text();
}

Text AudioExtensionList() {
  Text list;
  for (const AudioExtensionKind& known : kAudioExtensions) list += (list.empty() ? "" : ", ") + Text(known.extension);
  return list;
}

EntryResult RenameEntry(FileSystem& files, const Text& entry, const RenameSettings& settings) {
  if (AudioExtension(entry).empty()) return {};
  std::optional<TagRead> read;
  {
    // Closed again before the rename, which an open file would hinder.
    std::unique_ptr<ByteSource> file = files.Open(entry);
    if (file) read = ReadEntryTags(*file, entry, settings);
  }
  return DecideEntry(files, entry, std::move(read), settings);
}

TagRead ReadEntryTags(ByteSource& file, const Text& entry, const RenameSettings& settings) {
  const AudioKind kind = KindOfExtension(AudioExtension(entry));
  const bool asRead = settings.valuesAsRead && settings.encoding == TextEncoding::utf8;
  TagRead read = ReadTags(file, kind,
                          {asRead ? TextEncoding::utf8AsRead : settings.encoding, settings.search,
                           static_cast<FieldSet>(settings.needs | kNameFields)});
  if (settings.audio) read.audio = ReadStreamFacts(file, kind);
  return read;
}

const NamedFormat& NamedFormatOf(const RenameSettings& settings, const TagValues& tags, const AlbumFacts* album) {
  if (album && album->compilation && settings.compilationNamed) return *settings.compilationNamed;
  const bool single = album ? album->single : tags[TagField::album].empty();
  if (single && settings.singleNamed) return *settings.singleNamed;
  return *settings.named;
}

std::optional<EntryTarget> DecideEntryTarget(FileSystem& files, const Text& entry, std::optional<TagRead> read,
                                             const RenameSettings& settings, const AlbumFacts* album) {
  const Text extension = AudioExtension(entry);
  if (extension.empty() || !read) return std::nullopt;
  EntryTarget target{
      {EntryOutcome::noTitle, Text()}, {}, std::move(read->values), std::move(read->problem), std::move(read->audio)};
  const bool asRead = settings.valuesAsRead && settings.encoding == TextEncoding::utf8;
  const std::optional<TagValues> cleaned = asRead ? std::optional(ValuesAsNamed(target.tags)) : std::nullopt;
  const TagValues& values = cleaned ? *cleaned : target.tags;
  if (settings.named) {
    target.named = NamedFieldValues(values, entry, settings.rules.separator, album, target.audio);
    target.decision =
        DecideNamedTarget(files, entry, extension, target.named, NamedFormatOf(settings, values, album), settings);
  } else {
    const TagFields tags = NameFields(values, settings.encoding);
    if (!TextEqual(tags.title, Text()) || target.problem.empty())
      target.decision = DecideTarget(files, entry, extension, tags, settings);
  }
  return target;
}

EntryResult FinishEntry(FileSystem& files, const Text& entry, EntryTarget target) {
  const FreeName& decision = target.decision;
  EntryResult result;
  if (decision.outcome == EntryOutcome::noTitle && !target.problem.empty()) {
    result = {EntryOutcome::noTitle, Text(), target.problem};
  } else {
    result = decision.outcome == EntryOutcome::renamed ? MoveEntry(files, entry, decision.path)
                                                       : EntryResult{decision.outcome, decision.path, Text()};
    result.caseOnly = decision.caseOnly;
  }
  result.tags = std::move(target.tags);
  result.named = std::move(target.named);
  result.audio = std::move(target.audio);
  return result;
}

EntryResult DecideEntry(FileSystem& files, const Text& entry, std::optional<TagRead> read,
                        const RenameSettings& settings, const AlbumFacts* album) {
  std::optional<EntryTarget> target = DecideEntryTarget(files, entry, std::move(read), settings, album);
  return target ? FinishEntry(files, entry, std::move(*target)) : EntryResult{};
}

EntryResult MoveEntry(FileSystem& files, const Text& entry, const Text& target) {
  // A read-only file is renamed without its mark and gets it back under the
  // name it has afterwards. Attributes that cannot be read are no mark.
  const bool cleared = files.ReadOnly(entry).value_or(false) && files.SetReadOnly(entry, false);
  const Result<> renamed = files.Rename(entry, target);
  if (cleared) files.SetReadOnly(renamed ? target : entry, true);
  if (!renamed) return {EntryOutcome::refused, target, renamed.reason()};
  return {EntryOutcome::renamed, target, Text()};
}

void PlannedFileSystem::Set(const Text& path, std::optional<std::string_view> real) {
  // The path itself where case counts: no copy for each rename.
  if (real_.IgnoresCase(path))
    moves_.Set(FoldedCase(path, encoding_), real);
  else
    moves_.Set(path, real);
}

PlannedPath PlannedFileSystem::Find(const Text& path) const {
  // The path itself where case counts: no copy for each look-up.
  return real_.IgnoresCase(path) ? moves_.Find(FoldedCase(path, encoding_)) : moves_.Find(path);
}

std::optional<Text> PlannedFileSystem::RealName(const Text& path) const {
  if (PlannedPath moved = Find(path); moved.touched) return std::move(moved.real);
  return path;
}

std::unique_ptr<ByteSource> PlannedFileSystem::Open(const Text& path) {
  const std::optional<Text> real = RealName(path);
  return real ? real_.Open(*real) : nullptr;
}

bool PlannedFileSystem::Exists(const Text& path) {
  const PlannedPath moved = Find(path);
  return moved.touched ? moved.real.has_value() : real_.Exists(path);
}

std::optional<bool> PlannedFileSystem::ReadOnly(const Text& path) {
  // Asked of every file renamed: the path is not copied where no plan moved it.
  const PlannedPath moved = Find(path);
  if (!moved.touched) return real_.ReadOnly(path);
  return moved.real ? real_.ReadOnly(*moved.real) : std::nullopt;
}

Result<> PlannedFileSystem::Rename(const Text& from, const Text& to) {
  // The engine renames only a file it has just opened to a name it has just
  // found free: the disk is not asked again (two lookups that cost more
  // than the rest of a planned file), only the plan's own moves are checked.
  const std::optional<Text> real = RealName(from);
  if (!real) return Failure{"the file is not there"};
  if (const PlannedPath moved = Find(to); moved.real) return Failure{"the name is taken"};
  Set(from, std::nullopt);
  Set(to, *real);
  return Done{};
}
