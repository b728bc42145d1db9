#pragma once
// The values of the named fields, from what a file's tags hold, from its
// path and from its album, and how a value is made fit for a name: the
// whole value (no cut), several values joined with ", ", the characters a
// file name cannot hold replaced, control characters taken out (but the
// stand-in of a lost character, which the engine looks for), Unicode NFC, no
// leading dots or blanks and no trailing blanks. A value that is empty after
// that is empty.
#include <optional>
#include <vector>

#include "rename/albums.h"
#include "rename/named_format.h"
#include "tags/audio_facts.h"
#include "tags/tag_values.h"

// The window program's table ("?" gone, "<" "(", "/" "," ...), which the
// named formats use unless the configuration changes a row.
NameReplacements DefaultNameReplacements();

// The values as the filters take them: several values apart by zero bytes.
// entry: the file's path, with separator between its folders; album: what
// the run's albums say of it, where the format needs that; audio: the
// stream facts, where they were read; without them the audio's fields are
// empty.
NamedValues NamedFieldValues(const TagValues& values, const Text& entry, char separator, const AlbumFacts* album,
                             const std::optional<AudioFacts>& audio = std::nullopt);

// A value made fit for a name.
Text NameReadyValue(const Text& value, const NameReplacements& replacements);

// The text of an audio field, as a name shows it before the name rules:
// {codec} "MP3", {length} "3:07" or "1:02:03" (rounded to the second),
// {bitrate} in kbit/s ("245"), {samplerate} in kHz ("44.1"), {channels}
// "2", {bitdepth} "24", {quality} "V0"; empty where the file does not say.
Text AudioFieldText(NamedField field, const AudioFacts& audio);

// The number before any "/", with two digits at least ("3/12" gives "03");
// a value that does not begin with a number is taken as it is.
Text TrackOfValue(const Text& value);
// The number before any "/" ("1/2" gives "1").
Text DiscOfValue(const Text& value);
// The first run of four digits ("15.03.1999" gives "1999"); empty without.
Text YearOfValue(const Text& value);
// ID3's numbered genres: "(17)" and "17" give "Rock", "(17)Indie" "Indie".
Text GenreOfValue(const Text& value);
