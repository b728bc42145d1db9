#pragma once
// The named formats of lirenno-cli: fields by name ({title}), the first
// field that is not empty ({albumartist|artist}) with a quoted text last
// ({album|"Unknown Album"}), filters on the value chosen ({artist:the:initial}),
// parts in angle brackets dropped when a field in them is empty
// (<{track} - >), and folders after a separator, where the run may make
// them. A format with any "{" or "<" is named; one of %1 to %4 keeps the
// window program's names.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "text/result.h"
#include "text/text.h"

enum class NamedField : std::uint8_t {
  title,
  artist,
  album,
  track,
  disc,
  year,
  albumArtist,
  genre,
  composer,
  date,
  originalYear,
  label,
  catalogNumber,
  releaseType,
  discSubtitle,
  media,
  ext,  // of the file itself: its extension, its name without it, its folder's name
  filename,
  folder,
  discTotal,  // of its album
  trackTotal,
  compilation,
  // The audio's stream facts, read only for a format that names one.
  codec,
  length,
  bitrate,
  sampleRate,
  channels,
  bitDepth,
  quality
};
inline constexpr std::size_t kNamedFieldCount = 29;
inline constexpr NamedField kFirstAudioField = NamedField::codec;

inline constexpr bool IsAudioField(NamedField field) { return field >= kFirstAudioField; }

// The field's name in a format: "title", "albumartist" ...
const char* NamedFieldName(NamedField field);

// A filter on a field's value, {FIELD:FILTER}; n is pad's and left's number.
struct NameFilter {
  enum class Kind : std::uint8_t { upper, lower, title, ascii, initial, the, first, pad, left, multi, unique };
  Kind kind = Kind::upper;
  int n = 0;
};

struct FormatPiece {
  enum class Kind : std::uint8_t { text, field, folderEnd };
  Kind kind = Kind::text;
  Text text;                        // text: as it stands, escapes resolved; field: the quoted text last
  std::vector<NamedField> choices;  // field: the first that is not empty counts, else text
  int part = -1;                    // the optional part it lies in, or -1
  std::vector<NameFilter> filters = {};  // field: applied in order to the value chosen
};

struct NamedFormat {
  std::vector<FormatPiece> pieces;
  bool makesFolders = false;
  Text separators;  // what ends a folder's name, in the quoted texts too
  // Whether a field is named anywhere in the format.
  bool Names(NamedField field) const;
  bool Filters(NameFilter::Kind kind) const;
  // Whether the format needs what the run's albums say: their totals, their
  // compilations, a derived album artist, multi and unique.
  bool UsesAlbums() const;
  // Whether any of the audio's fields is: then its stream facts are read.
  bool NamesAudio() const;
};

bool IsNamedFormat(std::string_view format);

// separators: the characters that end a folder name ("/", and "\" on
// Windows); empty where the run makes no folders. Positions in errors count
// characters from 1. A failure says why: "unknown field {titel} at 1; did
// you mean {title}?"
Result<NamedFormat> ParseNamedFormat(std::string_view format, std::string_view separators);

// A format of %1 to %4 is refused for a %5 to %9: they name no field.
Result<> CheckNumberedFields(std::string_view format);

// A value for each field, as read (several values apart by zero bytes), and
// what the file's album says for the filters multi and unique.
struct NamedValues {
  // One a field once any is set; none where no named format made them, so
  // that the values of a %N format's file cost nothing to move.
  std::vector<Text> values;
  bool severalDiscs = false;    // the album's disc total is above 1
  bool severalArtists = false;  // its tracks have more than one artist
  Text albumBracket;            // unique: " [2001]", " [2]", or empty

  Text& operator[](std::size_t i) {
    if (values.empty()) values.resize(kNamedFieldCount);
    return values[i];
  }
  const Text& operator[](std::size_t i) const {
    static const Text kNone;
    return values.empty() ? kNone : values[i];
  }
  Text& operator[](NamedField field) { return (*this)[static_cast<std::size_t>(field)]; }
  const Text& operator[](NamedField field) const { return (*this)[static_cast<std::size_t>(field)]; }
};

// What stands in a name for a character that no name may hold: one row for
// each such character, applied in one pass over a value.
struct NameReplacement {
  char32_t occurrence;
  Text replacement;
};
using NameReplacements = std::vector<NameReplacement>;

// How values become parts of names: the replacements, and the articles that
// the filter the moves to the end.
struct NameMaking {
  NameReplacements replacements;
  std::vector<Text> articles = {"The", "A", "An"};
};

struct ExpandedNames {
  std::vector<Text> names;  // the folders, then the name
  bool titled = false;      // a field that names {title} gave a value
};

// The folders the format makes and the name, in that order, from the values:
// each field's value chosen, filtered and made fit for a name (joined with
// ", ", replaced, NFC, trimmed); a part with an empty field is dropped, a
// field outside any part that is empty gives nothing, a folder whose name
// came out empty is left out. In each name a run of blanks is one blank, and
// it is trimmed of leading and trailing dots and blanks, so that no name is
// hidden or dropped by Windows. The name is empty when nothing of it is left.
ExpandedNames ExpandNamedFormat(const NamedFormat& format, const NamedValues& values, const NameMaking& making);
