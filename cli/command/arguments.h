#pragma once
// The command line of lirenno-cli, parsed without touching the system.
// Options may stand before or after the command, short ones may be grouped
// (-qf FORMAT), a value may follow its option as the next word or after "="
// (--format=F, -fF), and "--" ends the options.
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "rename/named_format.h"
#include "text/result.h"
#include "text/text.h"

enum class Command { none, plan, apply, undo, journals, help };

struct Arguments {
  Command command = Command::none;
  // --help, or the help command: the help of helpOn (none: of the tool).
  bool help = false;
  Command helpOn = Command::none;
  bool version = false;
  Text format = "<{artist} - >{title}";
  bool formatGiven = false;  // on the command line, not the default
  std::optional<NamedFormat> named;  // the format, when it is a named one
  // Named formats for the tracks of compilations and for singles; empty:
  // the main format.
  Text compilationFormat;
  Text singleFormat;
  std::optional<NamedFormat> compilationNamed;
  std::optional<NamedFormat> singleNamed;
  Text into;             // named formats: the folder the files go below
  bool noInto = false;   // the configuration's into is set aside
  bool explain = false;  // plan: the fields each name was made of
  bool noConfig = false;  // read no configuration file
  int jobs = 0;           // files read at once, 1 to 16; 0: as many as the machine has cores
  std::map<Text, Text> replace;  // from the configuration: a character, and what stands for it
  Text various = "Various Artists";  // from the configuration: the album artist of a compilation without one
  std::vector<Text> articles = {"The", "A", "An"};  // from the configuration: what the filter the moves
  Text journal;       // apply: where to write it; undo: which one to read
  bool last = false;  // undo: the newest run not yet taken back
  Text save;          // plan: where to save the plan
  Text plan;          // apply: the saved plan to carry out, instead of PATHs
  bool noWait = false;  // apply, undo: refused when another run works on the tree
  bool json = false;
  bool quiet = false;
  bool strict = false;         // every skip makes the exit status 1
  std::vector<Text> excludes;  // globs of names below each PATH left out
  bool oneFileSystem = false;  // no folder of another file system is entered
  bool all = false;            // the folders that are never music are taken in too
  std::vector<Text> paths;
};

// words: the arguments after the program name; folderSeparators: what ends
// a folder name in a format given with --into ("/", on Windows also "\").
// A failure is bad usage: nothing may be done.
Result<Arguments> ParseArguments(const std::vector<Text>& words, std::string_view folderSeparators);

// Checks the formats of a plan or apply, and parses a named one into
// a.named (and the formats of compilations and singles, which must be named
// ones, into theirs): a named format may make folders where --into is given.
Result<> CheckFormat(Arguments& a, std::string_view folderSeparators);

// A format of %1 to %4 checked: refused, with why, are the empty format,
// one without %1 (every file of a folder would get one name), %5 to %9, and
// one with a character that no Windows name can hold: a name must stay valid
// when the music is copied to a FAT or NTFS drive, and a separator would
// move files into other folders.
Result<> CheckNumberedFormat(const Text& format);

// The help of one command, or of the tool for Command::none.
Text HelpText(Command command);

// "lirenno-cli 1.28".
Text VersionText();
