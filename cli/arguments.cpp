/*
 * Reads the words of the command line in one pass from left to right, then checks that the command
 * got what it needs. The first operand is the command, and the options tied to a command are
 * accepted only once it has been read, so the order of the words matters. The first problem ends
 * the parse: its text goes into error, next to whatever was read before it. HelpText stands apart
 * and only picks a text.
 */
#include "cli/arguments.h"

#include <optional>

namespace {

// The match is exact, and none doubles as "not found", which ParseArguments turns into its error.
Command CommandNamed(const Text& word) {
  if (word == "plan") return Command::plan;
  if (word == "apply") return Command::apply;
  if (word == "undo") return Command::undo;
  return Command::none;
}

bool TakesPaths(Command command) { return command == Command::plan || command == Command::apply; }

}  // namespace

// The first problem found is the one returned. The empty format is tested first, as it would
// otherwise be reported as lacking %1.
Text FormatProblem(const Text& format) {
  if (format.empty()) return "the format is empty";
  for (unsigned char c : format) {
    if (c < 0x20) return "the format holds a control character";
    if (Text("<>:\"/\\|?*").find(static_cast<char>(c)) != Text::npos)
      return "the format holds '" + Text(1, static_cast<char>(c)) + "', which a file name cannot hold";
  }
  if (format.find("%1") == Text::npos) return "the format has no %1 (the title)";
  return Text();
}

ParsedArguments ParseArguments(const std::vector<Text>& words) {
  ParsedArguments parsed;
  Arguments& a = parsed.arguments;
  // Returns a copy of parsed with the options read so far still in it, so a caller must look at
  // error before using them.
  auto fail = [&](const Text& error) {
    parsed.error = error;
    return parsed;
  };
  bool formatGiven = false;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Text& word = words[i];
    // A lone "-" and an empty word count as operands, and after "--" so does everything else:
    // "plan -- -a.mp3" gives the path "-a.mp3".
    if (optionsEnd || word.empty() || word[0] != '-' || word == "-") {
      if (a.command == Command::none) {
        a.command = CommandNamed(word);
        if (a.command == Command::none) return fail("unknown command '" + word + "'");
      } else if (a.command == Command::undo) {
        if (!a.journal.empty()) return fail("undo takes one journal");
        a.journal = word;
      } else {
        a.paths.push_back(word);
      }
      continue;
    }
    // --name=value is the same as --name value.
    const std::size_t equals = word.find('=');
    // Without '=' equals is npos, so name is the whole word. Only the first '=' splits:
    // "--format=%1=%2" gives the value "%1=%2".
    const Text name = word.substr(0, equals);
    // Taking the next word moves i on, so the loop does not read it again as an option or a path.
    // It is taken even when it starts with a dash: "--format --json" makes "--json" the format.
    auto value = [&]() -> std::optional<Text> {
      if (equals != Text::npos) return word.substr(equals + 1);
      if (i + 1 < words.size()) return words[++i];
      return std::nullopt;
    };
    // False for "--json=1", which then ends as an unknown option, as flags take no value.
    const bool flag = equals == Text::npos;
    if (name == "--") {
      if (!flag) return fail("unknown option '" + word + "'");
      optionsEnd = true;
    } else if ((name == "--help" || name == "-h") && flag) {
      a.help = true;
    } else if (name == "--json" && flag) {
      a.json = true;
    } else if (name == "--quiet" && flag) {
      a.quiet = true;
    } else if (name == "--last" && flag && a.command == Command::undo) {
      // The command must already be known here: "plan --format F" passes, "--format F plan" is an
      // unknown option.
      a.last = true;
    } else if ((name == "--format" && TakesPaths(a.command)) || (name == "--journal" && a.command == Command::apply)) {
      const std::optional<Text> given = value();
      if (!given) return fail(name + " needs a value");
      if (name == "--format") {
        a.format = *given;
        formatGiven = true;
      } else {
        // An empty journal stands for none given, so it cannot be a value too. An empty format is
        // left to FormatProblem.
        if (given->empty()) return fail("--journal needs a file name");
        a.journal = *given;
      }
    } else {
      return fail("unknown option '" + word + "'" + (a.command == Command::none ? Text() : " for this command"));
    }
  }
  // Help needs no PATH or journal, so it returns before those checks; an error in the words
  // themselves has already returned.
  if (a.help) return parsed;
  if (a.command == Command::none) return fail("no command given");
  if (TakesPaths(a.command)) {
    if (a.paths.empty()) return fail("no PATH given");
    if (formatGiven)
      if (Text problem = FormatProblem(a.format); !problem.empty()) return fail(problem);
  } else {
    // Fails when both sides are equal: --last with a journal (true, true) or neither of them
    // (false, false).
    if (a.last == !a.journal.empty()) return fail("undo takes either a JOURNAL or --last");
  }
  return parsed;
}

Text HelpText(Command command) {
  switch (command) {
    case Command::plan:
      return "Usage: lirenno-cli plan [--format F] [--json] [--quiet] PATH...\n"
             "Shows what apply would do with the audio files of the PATHs (folders with all\n"
             "folders below them, or files), one line per file; nothing is changed.\n"
             "\n"
             "  --format F   the name format: %1 title, %2 artist, %3 album, %4 track\n"
             "               (default \"%2 - %1\"); it must hold %1 and no character a\n"
             "               file name cannot hold (< > : \" / \\ | ? *)\n"
             "  --json       one JSON object per file and one for the summary\n"
             "  --quiet      only the summary\n"
             "\n"
             "Exit status: 0 all files would be renamed or kept, 1 some would be skipped,\n"
             "2 bad usage.\n";
    case Command::apply:
      return "Usage: lirenno-cli apply [--format F] [--journal FILE] [--json] [--quiet] PATH...\n"
             "Renames the audio files of the PATHs after their tags, in their own folders.\n"
             "No file is ever overwritten: a taken name gets a number before the extension.\n"
             "Each rename is written to the journal before it is made, so that undo can take\n"
             "the run back even when it was cut short. Ctrl+C stops after the current file.\n"
             "\n"
             "  --format F      the name format, as for plan (default \"%2 - %1\")\n"
             "  --journal FILE  the journal to write (a new file); default: a file named\n"
             "                  after the date and time in the state folder\n"
             "  --json          one JSON object per file and one for the summary\n"
             "  --quiet         only the summary\n"
             "\n"
             "Exit status: 0 all files renamed or kept, 1 some skipped or refused, 2 bad\n"
             "usage, 130 stopped by Ctrl+C.\n";
    case Command::undo:
      return "Usage: lirenno-cli undo [--json] [--quiet] (JOURNAL | --last)\n"
             "Renames the files of an apply run back, the last rename first. A name that is\n"
             "taken again is never overwritten; what cannot be taken back is reported.\n"
             "\n"
             "  --last   the newest journal of the state folder\n"
             "\n"
             "Exit status: 0 all taken back, 1 some could not be, 2 bad usage.\n";
    case Command::none:
      break;
  }
  return "Usage: lirenno-cli COMMAND [OPTION...] ...\n"
         "Renames MP3, Ogg (Vorbis, Opus) and FLAC files after the tags inside them.\n"
         "\n"
         "Commands:\n"
         "  plan PATH...      show what apply would do\n"
         "  apply PATH...     rename, with a journal for undo\n"
         "  undo JOURNAL      take the renames of a journal back (--last: the newest)\n"
         "\n"
         "\"lirenno-cli COMMAND --help\" describes a command.\n";
}
