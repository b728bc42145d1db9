#pragma once
// Target names that Windows can hold, and the numbered names that avoid a
// taken one.
#include <functional>
#include <optional>

#include "rename/name_format.h"
#include "rename/name_rules.h"
#include "rename/rename_outcome.h"

// How far the numbering goes before a file is given up.
inline constexpr int kHighestNumber = 9999;

// Whether Windows takes a name (without extension) for a device: CON, PRN,
// AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any letter case, followed by
// spaces or by anything after a dot. Held to under every rules: a name made
// on Linux may end up on a Windows drive.
bool IsReservedName(const Text& name, TextEncoding encoding);

// The target with its number before the extension (1: none, so the plain
// target), made valid: a reserved name gets "_" after the device word, and a
// body too long for the path is cut. A cut body loses trailing spaces, dots
// and digits, so that no number can be taken for part of another. Nothing
// when not even one character of the body fits. The lengths are the rules',
// and a cut ends with a whole character.
std::optional<Text> CandidatePath(const TargetName& target, int number, const NameRules& rules,
                                  TextEncoding encoding);

struct FreeName {
  EntryOutcome outcome;  // renamed: path is free; alreadyNamed: path is the entry's own
  Text path;
  bool caseOnly = false;  // renamed: the path is the entry's own in other letter case
};
// The first of the candidates 1, 2 ... highestNumber that is not taken or
// that is the entry's own name (letter case ignored, FoldedCase): a file
// numbered by an earlier run keeps its number instead of moving up past
// itself.
FreeName FindFreeName(const TargetName& target, const Text& entry, int highestNumber,
                      const std::function<bool(const Text&)>& taken, const NameRules& rules,
                      TextEncoding encoding);

// The named formats' candidate: " (2)", " (3)" ... before the extension, a
// body cut to fit ending in no blank or dot, "_" after a reserved device
// word. Nothing when not one character of the body fits.
std::optional<Text> NamedCandidatePath(const TargetName& target, int number, const NameRules& rules,
                                       TextEncoding encoding);

// A folder's name made to fit the rules, as a body is; nothing when not one
// character of it fits.
std::optional<Text> FittedFolderName(const Text& name, const NameRules& rules, TextEncoding encoding);

// FindFreeName with the named formats' candidates. The entry's own name in
// other letter case is no taken name: the file gets the case its tags give
// (caseOnly).
FreeName FindFreeNamedName(const TargetName& target, const Text& entry, int highestNumber,
                           const std::function<bool(const Text&)>& taken, const NameRules& rules,
                           TextEncoding encoding);
