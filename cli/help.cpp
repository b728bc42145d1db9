/*
 * Builds the text shown for --help and the help command, chosen by the command asked about.
 * HelpText joins a usage part of its own for plan, apply or undo with shared blocks for the walk
 * options and the exit statuses, so that common wording is kept once. For no command, or for help
 * itself, it returns the general page. Nothing is printed or parsed here: RunCli passes the result
 * to the system's output.
 */
#include "cli/arguments.h"

namespace {

// ExitStatus in cli/commands.cpp tests for a stop before it looks at failures, so a run that left
// a file undone and was then stopped ends with 130, not 1. The number follows the shell custom of
// 128 plus the signal number, 2 for SIGINT.
constexpr const char* kExitStatus =
    "Exit status: 0 every file renamed, kept or skipped for want of a title; 1 some\n"
    "file could not be read, named or renamed (with --strict: or was skipped at\n"
    "all); 2 bad usage, nothing done; 130 stopped by Ctrl+C, a termination request\n"
    "or a closed output.\n";

// Ends with a line end but no blank line, because apply adds its --journal option straight after
// it; plan puts in the blank line itself. The %1 to %4 are plain text, as HelpText joins this
// block and does not format it.
constexpr const char* kWalkOptions =
    "  -f, --format F        the name format: %1 title, %2 artist, %3 album,\n"
    "                        %4 track (default \"%2 - %1\"); it must hold %1 and no\n"
    "                        character a file name cannot hold (< > : \" / \\ | ? *)\n"
    "      --exclude GLOB    leave out the files and folders below each PATH whose\n"
    "                        name (or, with a /, whose path below the PATH) GLOB\n"
    "                        matches: * and ? within a name, ** across folders;\n"
    "                        may be given several times\n"
    "      --one-file-system enter no folder on another file system than its PATH\n"
    "      --all             take in the folders left out by default: @eaDir,\n"
    "                        .Trash-*, $RECYCLE.BIN, System Volume Information,\n"
    "                        .AppleDouble and names that begin with \"._\"\n"
    "      --strict          count every skipped file as one not done\n"
    "      --json            one JSON object per file and one for the summary\n"
    "  -q, --quiet           only the summary\n";

}  // namespace

Text HelpText(Command command) {
  switch (command) {
    case Command::plan:
      // The first piece is made a Text because two C strings cannot be joined with +; the pieces
      // after it are then appended to a Text.
      return Text("Usage: lirenno-cli plan [OPTION...] PATH...\n"
                  "Shows what apply would do with the audio files of the PATHs (folders with all\n"
                  "folders below them, or files), one line per file; nothing is changed.\n"
                  "\n") +
             kWalkOptions + "\n" + kExitStatus;
    case Command::apply:
      return Text("Usage: lirenno-cli apply [OPTION...] [--journal FILE] PATH...\n"
                  "Renames the audio files of the PATHs after their tags, in their own folders.\n"
                  "No file is ever overwritten: a taken name gets a number before the extension.\n"
                  "Each rename is written to the journal before it is made, so that undo can take\n"
                  "the run back even when it was cut short. Ctrl+C stops after the current file.\n"
                  "\n") +
             kWalkOptions +
             "      --journal FILE    the journal to write (a new file); default: a file named\n"
             "                        after the date and time in the state folder\n"
             "\n" +
             kExitStatus;
    case Command::undo:
      // Undo walks no folders, so the shared walk options are left out, and --json and --quiet are
      // described again in narrower columns.
      return Text("Usage: lirenno-cli undo [--json] [--quiet] (JOURNAL | --last)\n"
                  "Renames the files of an apply run back, the last rename first. A name that is\n"
                  "taken again is never overwritten; what cannot be taken back is reported.\n"
                  "\n"
                  "      --last   the newest journal of the state folder\n"
                  "      --json   one JSON object per rename and one for the summary\n"
                  "  -q, --quiet  only the summary\n"
                  "\n") +
             kExitStatus;
    case Command::none:
    case Command::help:
      break;
  }
  return "Usage: lirenno-cli COMMAND [OPTION...] ...\n"
         "Renames MP3, Ogg (Vorbis, Opus) and FLAC files after the tags inside them.\n"
         "\n"
         "Commands:\n"
         "  plan PATH...      show what apply would do\n"
         "  apply PATH...     rename, with a journal for undo\n"
         "  undo JOURNAL      take the renames of a journal back (--last: the newest)\n"
         "  help [COMMAND]    this help, or a command's\n"
         "\n"
         "  -h, --help        a command's help\n"
         "  -V, --version     the version\n"
         "\n"
         "\"lirenno-cli help COMMAND\" describes a command.\n";
}
