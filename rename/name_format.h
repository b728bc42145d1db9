#pragma once
// Turns the user's name format into the target path of one audio file:
// %1 title, %2 artist, %3 album, %4 track.
#include "runtime/text.h"
#include "tags/tag_fields.h"

// Up to and including the last backslash; empty when there is none.
Text FolderOfPath(const Text& path);

// Four replace-all passes, %1 to %4 in this order, each over the result of
// the one before.
Text ExpandPlaceholders(const Text& format, const Text& title, const Text& artist, const Text& album,
                        const Text& track);

// folder + expanded format + extension, with the defaults "[empty]" and "00"
// for missing values and runs of blanks shortened in the file name. The
// folder is used exactly as given: tidying it would aim at another folder.
Text BuildTargetPath(const Text& format, const TagFields& tags, const Text& folder, const Text& extension);
