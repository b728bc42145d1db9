/*
 * Builds the usage text of each command as a string, without printing it. HelpText switches on the
 * command and joins that command's own text with blocks it shares: plan and apply have the same
 * walk options and exit status, apply and undo the same --no-wait lines. The texts are written by
 * hand and take nothing from the code they describe, so a change to an option, a limit, a state or
 * an exit code has to be made here as well.
 */
#include "cli/command/arguments.h"

namespace {

// Ends the help of plan and apply. A file without a title does not change the status on its own:
// nine files renamed and one such file skipped give 0, but 1 with --strict.
constexpr const char* kExitStatus =
    "Exit status: 0 every file renamed, kept or skipped for want of a title; 1 some\n"
    "file could not be read, named or renamed (with --strict: or was skipped at\n"
    "all); 2 bad usage or the command cannot start (another run holds the tree),\n"
    "nothing done; 130 stopped by Ctrl+C, a termination request or a closed output.\n";

// Undo has its own text because its 1 is about renames not taken back. Undo() tests for a stop
// before it looks at those, so a stopped undo gives 130 even when renames are left.
constexpr const char* kUndoExitStatus =
    "Exit status: 0 every rename taken back or found back; 1 some rename not taken\n"
    "back (each is named with its reason); 2 bad usage or the command cannot start\n"
    "(no run left, a journal that cannot be read, another run holds the tree with\n"
    "--no-wait), nothing done; 130 stopped by Ctrl+C, a termination request or a\n"
    "closed output.\n";

// Descriptions start after 24 columns, as in the other option lists. The block ends its own last
// line, so the callers add one more newline for the blank line after it.
constexpr const char* kNoWait =
    "      --no-wait         when another run works on the same tree, give up at\n"
    "                        once instead of waiting for it\n";

// Shared by plan and apply, so an option listed here is promised for both. The default format
// shows what <...> does: artist A and title B give "A - B", and without an artist just "B". The 1
// to 16 of --jobs repeats the limit the configuration reader checks. The text holds % signs (%1,
// %APPDATA%), so it must be written out as it is and not used as a printf format.
constexpr const char* kWalkOptions =
    "  -f, --format F        the name format (default \"<{artist} - >{title}\"):\n"
    "                        {title} {artist} {album} {track} {disc} {year}\n"
    "                        {albumartist} {genre} {composer} {date} {originalyear}\n"
    "                        {label} {catalognumber} {releasetype} {discsubtitle}\n"
    "                        {media} {ext} {filename} {folder}; of the album:\n"
    "                        {disctotal} {tracktotal} {compilation}; the audio's\n"
    "                        {codec} {length} {bitrate} {samplerate} {channels}\n"
    "                        {bitdepth} {quality} (\"V0\", \"CBR 320\", \"24-96\");\n"
    "                        {a|b|\"text\"} the first that is not empty; {a:f:g}\n"
    "                        filters: upper lower title ascii initial the first\n"
    "                        pad=N left=N multi unique; <...> a part dropped when a\n"
    "                        field in it is empty; %1 title, %2 artist, %3 album,\n"
    "                        %4 track give the window program's names instead\n"
    "      --compilation-format F  the named format of the tracks of compilations\n"
    "      --single-format F the named format of the files without an album\n"
    "      --into DIR        move the files below DIR, into the folders that \"/\"\n"
    "                        in a named format makes, with their lyrics, cue\n"
    "                        sheets, notes and pictures; onto another file system\n"
    "                        by a copy, checked before the file is removed; the\n"
    "                        source folders it empties are removed\n"
    "      --no-into         set aside the configuration's into\n"
    "      --exclude GLOB    leave out the files and folders below each PATH whose\n"
    "                        name (or, with a /, whose path below the PATH) GLOB\n"
    "                        matches: * and ? within a name, ** across folders;\n"
    "                        may be given several times\n"
    "      --one-file-system enter no folder on another file system than its PATH\n"
    "      --all             take in the folders left out by default: @eaDir,\n"
    "                        .Trash-*, $RECYCLE.BIN, System Volume Information,\n"
    "                        .AppleDouble and names that begin with \"._\"\n"
    "      --strict          count every skipped file as one not done\n"
    "  -j, --jobs N          read N files at once, 1 to 16 (default: as many as the\n"
    "                        machine has cores); the lines, the names and the\n"
    "                        journal are the same for any N\n"
    "      --no-config       read no configuration file (config.toml in\n"
    "                        $XDG_CONFIG_HOME/lirenno, %APPDATA%\\Lirenno on Windows)\n"
    "      --json            one JSON object per file and one for the summary\n"
    "  -q, --quiet           only the summary\n";

}  // namespace

// There is no default label, so a compiler that warns of unhandled enumerators points here when
// Command grows. Where pieces are joined, the first is made a Text: + cannot join two character
// pointers, and the additions run from left to right.
Text HelpText(Command command) {
  switch (command) {
    case Command::plan:
      return Text("Usage: lirenno-cli plan [OPTION...] PATH...\n"
                  "Shows what apply would do with the audio files of the PATHs (folders with all\n"
                  "folders below them, or files), one line per file; nothing is changed.\n"
                  "\n") +
             kWalkOptions +
             "      --explain         show the values each name was made of, and what\n"
             "                        the audio of each file is\n"
             "      --save FILE       save the plan (a new file), to be carried out as it\n"
             "                        is by apply --plan FILE\n"
             "\n" +
             kExitStatus;
    case Command::apply:
      // Two usage lines, since with --plan the renames come from the file that plan --save wrote
      // and no PATH is given.
      return Text("Usage: lirenno-cli apply [OPTION...] [--journal FILE] PATH...\n"
                  "       lirenno-cli apply [--journal FILE] --plan PLAN\n"
                  "Renames the audio files of the PATHs after their tags, in their own folders\n"
                  "(or below --into DIR).\n"
                  "No file is ever overwritten: a taken name gets a number before the extension.\n"
                  "Each rename is written to the journal before it is made, so that undo can take\n"
                  "the run back even when it was cut short. Ctrl+C stops after the current file.\n"
                  "\n") +
             kWalkOptions +
             "      --journal FILE    the journal to write (a new file); default: a file named\n"
             "                        after the date and time in the state folder\n"
             "      --plan PLAN       make exactly the renames of a plan saved by plan --save;\n"
             "                        a file changed since, or whose new name is taken now,\n"
             "                        is refused, and what goes with it stays with it\n" +
             kNoWait + "\n" + kExitStatus;
    case Command::undo:
      // Undo lists its own -q and -j instead of taking kWalkOptions: here -j counts folders, not
      // files read. Without -j, Undo() takes the number of hardware threads, held between 1 and
      // the pool's most, so an unknown count, reported as 0, gives 1.
      return Text("Usage: lirenno-cli undo [--json] [-q] [-j N] [--no-wait] (JOURNAL | --last)\n"
                  "Renames the files of an apply run back, the last rename first, each file known\n"
                  "by its identity whatever its name. A name that is taken again is never\n"
                  "overwritten; what cannot be taken back is reported, and what a refusal of the\n"
                  "system left is tried again by a later undo. A run still going is waited for,\n"
                  "then taken back whole.\n"
                  "\n"
                  "      --last            the newest run with renames left to take back: given\n"
                  "                        again, the run before it, and so on\n"
                  "      --json            one JSON object per rename and one for the summary\n"
                  "  -q, --quiet           only the summary\n"
                  "  -j, --jobs N          take back the renames of N folders at once, 1 to 16\n"
                  "                        (default: as many as the machine has cores)\n") +
             kNoWait + "\n" + kUndoExitStatus;
    case Command::journals:
      // Newest first is the order KnownRuns sorts into; running and unfinished are states that
      // ReadKnownRun puts in place of killed. No exit status is described, as Journals() returns
      // ok on each of its paths. With --json it returns before the summary, so unlike undo it
      // writes no summary object.
      return Text("Usage: lirenno-cli journals [--json] [--quiet]\n"
                  "Lists the runs recorded in the state folder, newest first: when each began\n"
                  "(UTC), its state (running, ended, stopped, killed, unfinished, undone,\n"
                  "partly-undone), how many renames it made, its PATHs and its journal, then how\n"
                  "many runs are in each state.\n"
                  "\n"
                  "      --json            one JSON object per run\n"
                  "  -q, --quiet           only how many runs are in each state\n");
    case Command::help:
      // The commands are typed out here and again in the general text; a new one has to be added
      // to both, besides getting its own case.
      return Text("Usage: lirenno-cli help [COMMAND]\n"
                  "Shows the help of lirenno-cli, or of one command (plan, apply, undo, journals,\n"
                  "help): the same as \"lirenno-cli COMMAND --help\".\n");
    // Leaves the switch for the general help below, which also gives a value outside the
    // enumerators a text to return.
    case Command::none:
      break;
  }
  return "Usage: lirenno-cli COMMAND [OPTION...] ...\n"
         "Renames audio files after the tags inside them: MP3, Ogg (Vorbis, Opus, Speex,\n"
         "FLAC), FLAC, MP4 (M4A, M4B), WMA, WAV, AIFF, WavPack, Musepack, Monkey's Audio.\n"
         "\n"
         "Commands:\n"
         "  plan PATH...      show what apply would do\n"
         "  apply PATH...     rename, with a journal for undo\n"
         "  undo JOURNAL      take the renames of a journal back (--last: the newest run)\n"
         "  journals          list the runs that can be taken back\n"
         "  help [COMMAND]    this help, or a command's\n"
         "\n"
         "  -h, --help        a command's help\n"
         "  -V, --version     the version\n"
         "\n"
         "\"lirenno-cli help COMMAND\" describes a command.\n";
}
