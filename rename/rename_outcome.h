#pragma once
// What became of one entry of a rename run.
enum class EntryOutcome {
  renamed,
  alreadyNamed,    // the file carries its target name already
  noTitle,         // no tag, no title, or not an audio file
  lostCharacters,  // cannot be named: a value the format uses lost characters
  tooLong,         // cannot be named: not one character of the name fits the path
  noFreeNumber,    // cannot be named: every numbered name is taken
  refused,         // the file system refused the rename
};

// Counted apart from the files without a title; both go to notag.txt.
inline bool IsRefused(EntryOutcome outcome) {
  return outcome != EntryOutcome::renamed && outcome != EntryOutcome::alreadyNamed &&
         outcome != EntryOutcome::noTitle;
}
