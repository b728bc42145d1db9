#pragma once
// Turns the user's name format into the target path of one audio file:
// %1 title, %2 artist, %3 album, %4 track.
#include "rename/name_rules.h"
#include "tags/tag_fields.h"
#include "text/text.h"

// Four replace-all passes, %1 to %4 in this order, each over the result of
// the one before.
Text ExpandPlaceholders(const Text& format, const Text& title, const Text& artist, const Text& album,
                        const Text& track);

// A target in its three parts: the file's folder (ending in its separator),
// the name body made from the format, and the extension.
struct TargetName {
  Text folder;
  Text body;
  Text extension;
};

// The expanded format with the defaults "[empty]" and "00" for missing
// values and runs of blanks shortened; a zero byte ends it, as Windows would
// end the name there. The folder is used exactly as given: tidying it would
// aim at another folder.
TargetName BuildTargetName(const Text& format, const TagFields& tags, const Text& folder, const Text& extension);

// folder + body + extension of BuildTargetName.
Text BuildTargetPath(const Text& format, const TagFields& tags, const Text& folder, const Text& extension);

// Whether the name would be made with a value that lost characters. The
// expansion with all its passes decides, so a title "100%2" uses the artist.
bool UsesLostValue(const Text& format, const TagFields& tags);
