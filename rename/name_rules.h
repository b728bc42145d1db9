#pragma once
// What the file system of a run lets a name be: its folder separator and how
// long a path and one name may be, counted in bytes or in UTF-16 units.
#include "text/text.h"
#include "text/text_encoding.h"

// The longest path Windows opens without the long-path prefix, and the
// longest name of one directory entry.
inline constexpr int kMaxPathChars = 259;
inline constexpr int kMaxNameChars = 255;

enum class LengthUnit { bytes, utf16Units };

// The command-line tool uses {'/', 0, 255, bytes} on Linux (UTF-8 names)
// and {'\\', 0, 255, utf16Units} on Windows (long paths through wide calls).
struct NameRules {
  char separator;
  int maxPath;  // 0: no limit on the whole path
  int maxName;
  LengthUnit unit;
};

// The window program's: code page 1252 bytes are its characters, its paths
// those that Windows opens without the long-path prefix.
inline constexpr NameRules kWindowProgramNameRules{'\\', kMaxPathChars, kMaxNameChars, LengthUnit::bytes};

// The length of text in the rules' unit. A code page 1252 byte is one UTF-16
// unit; in UTF-8 a character beyond U+FFFF takes two, and a byte that is no
// UTF-8 counts as one.
int NameLength(const Text& text, const NameRules& rules, TextEncoding encoding);

// The longest start of text that is at most room units long and ends with a
// whole character (a UTF-8 sequence is never split).
Text NameStart(const Text& text, int room, const NameRules& rules, TextEncoding encoding);
