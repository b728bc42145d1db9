#pragma once
// The values a file's tags hold, as its reader found them: decoded into the
// run's encoding, trimmed of blanks, not yet made fit for a name. A field of
// several values (an ID3v2.4 list, a repeated comment) holds them in the
// order found, separated by zero bytes: the window program's formats take
// the first, as Windows would end a name at a zero byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "tags/audio_facts.h"
#include "text/text.h"

enum class TagField : std::uint8_t {
  title,
  artist,
  album,
  track,
  disc,
  date,
  albumArtist,
  genre,
  composer,
  trackTotal,  // where a format keeps the totals apart from the numbers
  discTotal,
  compilation,  // "1" where the flag is set
  originalDate,
  label,
  catalogNumber,
  releaseType,
  discSubtitle,
  media,
};
inline constexpr std::size_t kTagFieldCount = 18;

struct TagValues {
  std::array<Text, kTagFieldCount> values;

  Text& operator[](TagField field) { return values[static_cast<std::size_t>(field)]; }
  const Text& operator[](TagField field) const { return values[static_cast<std::size_t>(field)]; }
};

// Adds one more value to the field; an empty value adds nothing.
void AddValue(TagValues& tags, TagField field, const Text& value);

// The field's first value.
Text FirstValue(const Text& field);

// The fields that into lacks, taken from from: how the tags of one file
// merge, the first tag first.
void MergeMissing(TagValues& into, const TagValues& from);

// What a reader made of a file.
struct TagRead {
  TagValues values;
  // Why the file could not be read: it is not the kind of file its reader
  // reads, a tag is cut short before its title, or a read of it failed (the
  // system's words). Empty when it could.
  Text problem;
  // The audio's stream facts, read only when asked for.
  std::optional<AudioFacts> audio = std::nullopt;
};

// The fields a caller needs, as a set of bits (1 << field): a reader that
// would have to read far to find more than these may stop.
using FieldSet = std::uint32_t;
inline constexpr FieldSet FieldBit(TagField field) { return static_cast<FieldSet>(1u << static_cast<unsigned>(field)); }
inline constexpr FieldSet kNameFields = FieldBit(TagField::title) | FieldBit(TagField::artist) |
                                        FieldBit(TagField::album) | FieldBit(TagField::track);
inline constexpr FieldSet kAllFields = (1u << kTagFieldCount) - 1;

// The fields that the formats with names of their own for them (Vorbis
// comments, APE items, MP4 freeform items, ID3's TXXX) share, by the name in
// upper case; nothing for another name.
std::optional<TagField> SharedFieldNamed(std::string_view upperName);
