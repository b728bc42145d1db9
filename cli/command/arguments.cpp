/*
 * Parses the command line in stages. A first loop over the words only sorts them into the command,
 * the options as they were given and the operands; a second checks each option against the command
 * and stores its value. As the command is known by then, an option may also stand before it. Last
 * come the operands and the combinations a command allows, where CheckFormat also leaves the
 * parsed named formats in Arguments. The option table drives the lookup, the taking of values and
 * the command check.
 */
#include "cli/command/arguments.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <tuple>

#include "text/closest.h"

namespace {

// The commands each option goes with, as bits of (1 << Command).
constexpr unsigned Bit(Command c) { return 1u << static_cast<unsigned>(c); }
constexpr unsigned kRuns = Bit(Command::plan) | Bit(Command::apply);
// Command::none is in the set so that an option can pass without a command, as in a bare "--help".
constexpr unsigned kAnyCommand =
    kRuns | Bit(Command::undo) | Bit(Command::journals) | Bit(Command::none) | Bit(Command::help);
// Command::help is left out: "help --json" is refused, while "--json --help" passes with no
// command.
constexpr unsigned kOutput = kRuns | Bit(Command::undo) | Bit(Command::journals) | Bit(Command::none);
constexpr unsigned kChanges = Bit(Command::apply) | Bit(Command::undo);

enum class Name {
  help, version, format, journal, last, json, quiet, strict, exclude, oneFileSystem, all, save, plan, noWait, into,
  explain, noConfig, jobs, compilationFormat, singleFormat, noInto
};

struct Option {
  std::string_view name;  // the long form, with its dashes
  char letter;            // the short form's letter, or 0
  bool takesValue;
  unsigned commands;
  Name id;
};

// A new option needs a row here, a Name and a case in ParseArguments. The array size must grow
// with it: too small does not compile, too large leaves a row with an empty name.
constexpr std::array<Option, 21> kOptions{{
    {"--help", 'h', false, kAnyCommand, Name::help},
    {"--version", 'V', false, kAnyCommand, Name::version},
    {"--format", 'f', true, kRuns, Name::format},
    {"--journal", 0, true, Bit(Command::apply), Name::journal},
    {"--last", 0, false, Bit(Command::undo), Name::last},
    {"--json", 0, false, kOutput, Name::json},
    {"--quiet", 'q', false, kOutput, Name::quiet},
    {"--strict", 0, false, kRuns, Name::strict},
    {"--exclude", 0, true, kRuns, Name::exclude},
    {"--one-file-system", 0, false, kRuns, Name::oneFileSystem},
    {"--all", 0, false, kRuns, Name::all},
    {"--save", 0, true, Bit(Command::plan), Name::save},
    {"--plan", 0, true, Bit(Command::apply), Name::plan},
    {"--no-wait", 0, false, kChanges, Name::noWait},
    {"--into", 0, true, kRuns, Name::into},
    {"--explain", 0, false, Bit(Command::plan), Name::explain},
    {"--no-config", 0, false, kRuns, Name::noConfig},
    {"--jobs", 'j', true, kRuns | Bit(Command::undo), Name::jobs},
    {"--compilation-format", 0, true, kRuns, Name::compilationFormat},
    {"--single-format", 0, true, kRuns, Name::singleFormat},
    {"--no-into", 0, false, kRuns, Name::noInto},
}};

constexpr std::array<std::pair<std::string_view, Command>, 5> kCommands{{
    {"plan", Command::plan},
    {"apply", Command::apply},
    {"undo", Command::undo},
    {"journals", Command::journals},
    {"help", Command::help},
}};

std::optional<Command> CommandNamed(const Text& word) {
  for (const auto& [name, command] : kCommands)
    if (word == name) return command;
  return std::nullopt;
}

Text CommandName(Command command) {
  for (const auto& [name, c] : kCommands)
    if (c == command) return Text(name);
  return Text();
}

// Compares whole names, so "--form" is not taken for "--format". The pointer leads into the
// constant table and stays valid for a Given to keep.
const Option* LongOption(const Text& name) {
  for (const Option& option : kOptions)
    if (name == option.name) return &option;
  return nullptr;
}

// Rows without a short form hold letter 0 and are skipped, or a zero byte in a word would match
// the first of them.
const Option* ShortOption(char letter) {
  for (const Option& option : kOptions)
    if (option.letter != 0 && option.letter == letter) return &option;
  return nullptr;
}

Text Suggestion(const Text& word, const std::vector<Text>& known) {
  const Text closest = Closest(word, known);
  return closest.empty() ? Text() : "; did you mean '" + closest + "'?";
}

std::vector<Text> LongNames() {
  std::vector<Text> names;
  for (const Option& option : kOptions) names.emplace_back(option.name);
  return names;
}

std::vector<Text> CommandNames() {
  std::vector<Text> names;
  for (const auto& [name, command] : kCommands) names.emplace_back(name);
  return names;
}

// An option as it was given, to check against the command once that is known.
struct Given {
  const Option* option;
  Text spelled;  // as the user wrote it: "--format" or "-f"
  Text value;
};

bool TakesPaths(Command command) { return command == Command::plan || command == Command::apply; }

// Takes digits alone, so "+4" fails, while "04" gives 4. The test of jobs before each further
// digit keeps long input from overflowing: "160" reaches 160 and fails at the end, "1600" already
// fails at its last digit.
std::optional<int> JobsOf(const Text& value) {
  int jobs = 0;
  for (char c : value) {
    if (c < '0' || c > '9' || jobs > 16) return std::nullopt;
    jobs = jobs * 10 + (c - '0');
  }
  if (value.empty() || jobs < 1 || jobs > 16) return std::nullopt;
  return jobs;
}

}  // namespace

Result<> CheckNumberedFormat(const Text& format) {
  if (format.empty()) return Failure{"the format is empty"};
  // A %5 is named before anything else: it is what the user must change.
  if (Result<> fields = CheckNumberedFields(format); !fields) return fields;
  // Read as unsigned, since a byte of 0x80 or more could be negative as a plain char and be taken
  // for a control character.
  for (unsigned char c : format) {
    if (c < 0x20) return Failure{"the format holds a control character"};
    if (Text("<>:\"/\\|?*").find(static_cast<char>(c)) != Text::npos)
      return Failure{"the format holds '" + Text(1, static_cast<char>(c)) + "', which a file name cannot hold"};
  }
  if (format.find("%1") == Text::npos) return Failure{"the format has no %1 (the title)"};
  return Done{};
}

// Sets a.named, a.compilationNamed and a.singleNamed from the format texts. Each is cleared before
// it is set anew, so a call that succeeds leaves none from an earlier one. After a Failure some
// may be set and others not, so they count only after Done.
Result<> CheckFormat(Arguments& a, std::string_view folderSeparators) {
  a.named.reset();
  const std::string_view separators = a.into.empty() ? std::string_view() : folderSeparators;
  for (auto [format, named, option] : {std::tuple(&a.compilationFormat, &a.compilationNamed, "--compilation-format"),
                                       std::tuple(&a.singleFormat, &a.singleNamed, "--single-format")}) {
    named->reset();
    if (format->empty()) continue;
    if (!IsNamedFormat(*format)) return Failure{Text(option) + " takes a named format ({title} ...)"};
    Result<NamedFormat> check = ParseNamedFormat(*format, separators);
    if (!check) return Failure{Text(option) + ": " + check.reason()};
    *named = std::move(*check);
  }
  if ((a.compilationNamed || a.singleNamed) && !IsNamedFormat(a.format))
    return Failure{"--compilation-format and --single-format go with a named format ({title} ...), not with %1 to %4"};
  if (IsNamedFormat(a.format)) {
    Result<NamedFormat> check = ParseNamedFormat(a.format, separators);
    if (!check) return Failure{check.reason()};
    a.named = std::move(*check);
    return Done{};
  }
  if (Result<> numbered = CheckNumberedFormat(a.format); !numbered) return numbered;
  if (!a.into.empty()) return Failure{"--into goes with a named format ({title} ...), not with %1 to %4"};
  return Done{};
}

Result<Arguments> ParseArguments(const std::vector<Text>& words, std::string_view folderSeparators) {
  Arguments a;
  auto fail = [](const Text& error) -> Result<Arguments> { return Failure{error}; };
  // Kept in the order given, so that of an option given twice the later value wins, except for
  // --exclude, which adds up.
  std::vector<Given> given;
  std::vector<Text> operands;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Text& word = words[i];
    // The size test makes an empty word and a lone "-" operands. After "--" no word is taken as
    // the command: "-- plan" ends in "no command given".
    if (optionsEnd || word.size() < 2 || word[0] != '-') {
      if (a.command == Command::none && !optionsEnd && operands.empty()) {
        const std::optional<Command> command = CommandNamed(word);
        if (!command) return fail("unknown command '" + word + "'" + Suggestion(word, CommandNames()));
        a.command = *command;
      } else {
        operands.push_back(word);
      }
      continue;
    }
    if (word == "--") {
      optionsEnd = true;
      continue;
    }
    if (word.starts_with("--")) {
      // --name=value is the same as --name value.
      const std::size_t equals = word.find('=');
      const Text name = word.substr(0, equals);
      const Option* option = LongOption(name);
      if (!option) return fail("unknown option '" + name + "'" + Suggestion(name, LongNames()));
      Given g{option, name, Text()};
      if (option->takesValue) {
        // An empty value after '=' passes here; where it makes no sense, the second loop or
        // CheckFormat refuses it.
        if (equals != Text::npos) g.value = word.substr(equals + 1);
        else if (i + 1 < words.size()) g.value = words[++i];
        else return fail(name + " needs a value");
      } else if (equals != Text::npos) {
        return fail(name + " takes no value");
      }
      given.push_back(g);
      continue;
    }
    // A group of short options; one that takes a value takes the rest of the
    // word, or the next word.
    for (std::size_t k = 1; k < word.size(); ++k) {
      // "-qj4" is -q and -j with the value "4", and "-qj 4" means the same. An '=' is not split
      // off here: "-f=X" gives the value "=X".
      const Option* option = ShortOption(word[k]);
      const Text spelled{'-', word[k]};
      if (!option) return fail("unknown option '" + spelled + "'");
      Given g{option, spelled, Text()};
      if (option->takesValue) {
        if (k + 1 < word.size()) g.value = word.substr(k + 1);
        else if (i + 1 < words.size()) g.value = words[++i];
        else return fail(spelled + " needs a value");
        // The value used up the word, so its letters must not be read as options.
        k = word.size();
      }
      given.push_back(g);
    }
  }
  for (const Given& g : given) {
    if (!(g.option->commands & Bit(a.command)))
      return fail("option '" + g.spelled + "' does not go with " +
                  (a.command == Command::none ? Text("no command") : CommandName(a.command)));
    switch (g.option->id) {
      case Name::help: a.help = true; break;
      case Name::version: a.version = true; break;
      case Name::format:
        a.format = g.value;
        a.formatGiven = true;
        break;
      case Name::journal:
        if (g.value.empty()) return fail("--journal needs a file name");
        a.journal = g.value;
        break;
      case Name::last: a.last = true; break;
      case Name::json: a.json = true; break;
      case Name::quiet: a.quiet = true; break;
      case Name::strict: a.strict = true; break;
      case Name::exclude:
        if (g.value.empty()) return fail("--exclude needs a pattern");
        a.excludes.push_back(g.value);
        break;
      case Name::oneFileSystem: a.oneFileSystem = true; break;
      case Name::all: a.all = true; break;
      case Name::save:
        if (g.value.empty()) return fail("--save needs a file name");
        a.save = g.value;
        break;
      case Name::plan:
        // An empty a.plan means no --plan further down, so letting an empty value through would
        // turn this into an ordinary apply.
        if (g.value.empty()) return fail("--plan needs a file name");
        a.plan = g.value;
        break;
      case Name::noWait: a.noWait = true; break;
      case Name::into:
        if (g.value.empty()) return fail("--into needs a folder");
        a.into = g.value;
        break;
      case Name::compilationFormat:
      case Name::singleFormat:
        // CheckFormat skips an empty one silently, so it has to be refused here.
        if (g.value.empty()) return fail(g.spelled + " needs a format");
        (g.option->id == Name::singleFormat ? a.singleFormat : a.compilationFormat) = g.value;
        break;
      case Name::noInto: a.noInto = true; break;
      case Name::explain: a.explain = true; break;
      case Name::noConfig: a.noConfig = true; break;
      case Name::jobs: {
        const std::optional<int> jobs = JobsOf(g.value);
        if (!jobs) return fail(g.spelled + " takes a number from 1 to 16, not '" + g.value + "'");
        a.jobs = *jobs;
        break;
      }
    }
  }
  // Handled before a.help, so that the operand and not "help" itself names the topic: "help undo"
  // sets helpOn to undo.
  if (a.command == Command::help) {
    if (operands.size() > 1) return fail("help takes one command");
    a.help = true;
    if (!operands.empty()) {
      const std::optional<Command> on = CommandNamed(operands[0]);
      if (!on) return fail("no command '" + operands[0] + "'" + Suggestion(operands[0], CommandNames()));
      a.helpOn = *on;
    }
    return a;
  }
  // Help and version return before the operands are checked, so "plan --help" needs no PATH. A
  // bare "--help" sets helpOn to Command::none.
  if (a.help) {
    a.helpOn = a.command;
    return a;
  }
  if (a.version) return a;
  if (a.command == Command::none) return fail("no command given");
  if (a.command == Command::apply && !a.plan.empty()) {
    // A saved plan is carried out as it was reviewed: nothing is decided afresh.
    if (!operands.empty()) return fail("apply --plan takes no PATH");
    // Looks through given and not through a, so the error names the option as it was spelled, -f
    // or --format. Options outside this list, such as --jobs and --strict, still pass.
    for (const Given& g : given)
      if (g.option->id == Name::format || g.option->id == Name::exclude || g.option->id == Name::oneFileSystem ||
          g.option->id == Name::all || g.option->id == Name::into || g.option->id == Name::compilationFormat ||
          g.option->id == Name::singleFormat || g.option->id == Name::noInto)
        return fail("apply --plan takes no " + g.spelled + ": the plan holds the names");
  } else if (TakesPaths(a.command)) {
    a.paths = operands;
    if (a.paths.empty()) return fail("no PATH given");
    if (a.noInto && !a.into.empty()) return fail("--no-into and --into do not go together");
    // Fills in the parsed formats as well as checking them, so a.into and the format texts must be
    // set by now.
    if (const Result<> format = CheckFormat(a, folderSeparators); !format) return fail(format.reason());
    if (a.explain && a.command != Command::plan) return fail("--explain goes with plan");
  } else if (a.command == Command::journals) {
    if (!operands.empty()) return fail("journals takes no operand");
  } else {
    // Undo is the one command left by now. --journal goes with apply alone, so a.journal stays
    // empty until the operand fills it.
    if (operands.size() > 1) return fail("undo takes one journal");
    if (!operands.empty()) a.journal = operands[0];
    // Equal sides are an error: both given or neither. An empty operand counts as none.
    if (a.last == !a.journal.empty()) return fail("undo takes either a JOURNAL or --last");
  }
  return a;
}

// LIRENNO_VERSION must be a string literal, as it is joined with its neighbours at compile time.
Text VersionText() { return "lirenno-cli " LIRENNO_VERSION "\n"; }
