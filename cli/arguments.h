#pragma once
// The command line of lirenno-cli, parsed without touching the system.
#include <vector>

#include "text/text.h"

enum class Command { none, plan, apply, undo };

struct Arguments {
  Command command = Command::none;
  bool help = false;
  Text format = "%2 - %1";
  Text journal;       // apply: where to write it; undo: which one to read
  bool last = false;  // undo: the newest journal of the state folder
  bool json = false;
  bool quiet = false;
  std::vector<Text> paths;
};

struct ParsedArguments {
  Arguments arguments;
  Text error;  // not empty: bad usage, nothing may be done
};

// words: the arguments after the program name.
ParsedArguments ParseArguments(const std::vector<Text>& words);

// Why a name format is refused, or empty. Refused: the empty format, one
// without %1 (every file of a folder would get one name), and one with a
// character that no Windows name can hold: a name must stay valid when the
// music is copied to a FAT or NTFS drive, and a separator would move files
// into other folders.
Text FormatProblem(const Text& format);

// The help of one command, or of the tool for Command::none.
Text HelpText(Command command);
