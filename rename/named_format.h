#pragma once
// The named formats of lirenno-cli: fields by name ({title}), the first
// field that is not empty ({albumartist|artist}), parts in angle brackets
// dropped when a field in them is empty (<{track} - >), and folders after a
// separator, where the run may make them. A format with any "{" or "<" is
// named; one of %1 to %4 keeps the window program's names.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "text/result.h"
#include "text/text.h"

enum class NamedField : std::uint8_t {
  title, artist, album, track, disc, year, albumArtist, genre, composer,
  // The audio's stream facts, read only for a format that names one.
  codec, length, bitrate, sampleRate, channels, bitDepth, quality
};
inline constexpr std::size_t kNamedFieldCount = 16;
inline constexpr NamedField kFirstAudioField = NamedField::codec;

inline constexpr bool IsAudioField(NamedField field) { return field >= kFirstAudioField; }

// The field's name in a format: "title", "albumartist" ...
const char* NamedFieldName(NamedField field);

struct FormatPiece {
  enum class Kind : std::uint8_t { text, field, folderEnd };
  Kind kind = Kind::text;
  Text text;                        // text: as it stands, escapes resolved
  std::vector<NamedField> choices;  // field: the first that is not empty counts
  int part = -1;                    // the optional part it lies in, or -1
};

struct NamedFormat {
  std::vector<FormatPiece> pieces;
  bool makesFolders = false;
  // Whether a field is named anywhere in the format.
  bool Names(NamedField field) const;
  // Whether any of the audio's fields is: then its stream facts are read.
  bool NamesAudio() const;
};

bool IsNamedFormat(std::string_view format);

// separators: the characters that end a folder name ("/", and "\" on
// Windows); empty where the run makes no folders. Positions in errors count
// characters from 1. A failure says why: "unknown field {titel} at 1; did
// you mean {title}?"
Result<NamedFormat> ParseNamedFormat(std::string_view format, std::string_view separators);

// Why a format of %1 to %4 is refused, or empty: %5 to %9 name no field.
Text NumberedFormatProblem(std::string_view format);

// A value for each field, as the format takes it.
using NamedValues = std::array<Text, kNamedFieldCount>;

// The folders the format makes and the name, in that order, from the values
// (each already fit for a name): a part with an empty field is dropped, a
// field outside any part that is empty gives nothing, a folder whose name
// came out empty is left out. Each is trimmed of leading dots and blanks
// and of trailing dots and blanks, so that no name is hidden or dropped by
// Windows. The name is empty when nothing of it is left.
std::vector<Text> ExpandNamedFormat(const NamedFormat& format, const NamedValues& values);
