/*
 * Feeds lists of words straight to the argument parser, without starting the program, and checks
 * what comes back. An accepted list gives an Arguments whose fields are compared; a refused one
 * gives a reason, which is compared word for word, so changing a message means changing its row
 * here. Most cases are rows of a table that one loop runs through. The last test tries the search
 * behind the "did you mean" suggestions on its own.
 */
#include "cli/command/arguments.h"

#include <gtest/gtest.h>

#include "text/closest.h"

namespace {

// The words on Linux, where "/" alone ends a folder name.
Result<Arguments> Parsed(const std::vector<Text>& words) { return ParseArguments(words, "/"); }

// Rows without a format option expect the default "<{artist} - >{title}". In "-qf %1 plan a" the q
// is a switch and the f takes the next word, so plan is still the command and a the path; in
// "-f%1" the rest of the word is the value. After "--" even "-q" and "--json" are paths and set no
// switch, and a lone "-" is a path too.
TEST(CliArguments, OptionsStandAnywhereAndShortOnesGroup) {
  const struct {
    std::vector<Text> words;
    Command command;
    Text format;
    bool json, quiet;
    std::vector<Text> paths;
  } cases[] = {
      {{"plan", "--format", "%4 %1", "a", "--json", "b"}, Command::plan, "%4 %1", true, false, {"a", "b"}},
      {{"--json", "plan", "a"}, Command::plan, "<{artist} - >{title}", true, false, {"a"}},
      {{"plan", "a", "-q"}, Command::plan, "<{artist} - >{title}", false, true, {"a"}},
      {{"apply", "-f", "%1", "a"}, Command::apply, "%1", false, false, {"a"}},
      {{"apply", "-f%1", "a"}, Command::apply, "%1", false, false, {"a"}},
      {{"apply", "--format=%1 x", "a"}, Command::apply, "%1 x", false, false, {"a"}},
      {{"-qf", "%1", "plan", "a"}, Command::plan, "%1", false, true, {"a"}},
      {{"plan", "--", "-q", "--json"}, Command::plan, "<{artist} - >{title}", false, false, {"-q", "--json"}},
      {{"plan", "-"}, Command::plan, "<{artist} - >{title}", false, false, {"-"}},
  };
  for (const auto& c : cases) {
    const Result<Arguments> parsed = Parsed(c.words);
    // The lines below reach into the result, so a refused row has to end the test here.
    ASSERT_TRUE(parsed) << c.words[0] << ": " << parsed.reason();
    EXPECT_EQ(parsed->command, c.command);
    EXPECT_EQ(parsed->format, c.format);
    EXPECT_EQ(parsed->json, c.json);
    EXPECT_EQ(parsed->quiet, c.quiet);
    EXPECT_EQ(parsed->paths, c.paths);
  }

  // The Arguments are copied out of the temporary result, so they outlive this statement. Both
  // spellings of --exclude add to one list in the order given, rather than the last one winning.
  const Arguments apply = *Parsed({"apply", "--journal=j.txt", "--exclude", "*.tmp", "--exclude=**/Demos",
                                   "--strict", "--all", "--one-file-system", "m"});
  EXPECT_EQ(apply.journal, "j.txt");
  EXPECT_EQ(apply.excludes, (std::vector<Text>{"*.tmp", "**/Demos"}));
  EXPECT_TRUE(apply.strict && apply.all && apply.oneFileSystem);
  EXPECT_TRUE(Parsed({"undo", "--last"})->last);
  // The bare word after undo lands in journal, the field that --journal fills for apply.
  EXPECT_EQ(Parsed({"undo", "x.journal"})->journal, "x.journal");
}

// A request for help or the version is accepted where the command alone would be refused: "plan"
// by itself fails with "no PATH given", yet "plan -V" passes.
TEST(CliArguments, HelpAndVersionNeedNothingElse) {
  const struct {
    std::vector<Text> words;
    // The command that help was asked about, whether it stands before or after the option; none
    // when no command is named.
    Command helpOn;
  } help[] = {
      {{"--help"}, Command::none},  {{"-h"}, Command::none},        {{"help"}, Command::none},
      {{"apply", "-h"}, Command::apply}, {{"help", "undo"}, Command::undo}, {{"help", "help"}, Command::help}, {{"-h", "plan", "x"}, Command::plan},
  };
  for (const auto& c : help) {
    const Result<Arguments> parsed = Parsed(c.words);
    ASSERT_TRUE(parsed) << c.words[0] << ": " << parsed.reason();
    EXPECT_TRUE(parsed->help);
    EXPECT_EQ(parsed->helpOn, c.helpOn) << c.words[0];
  }
  // The first list spells out its type so that the loop can deduce the element type; the bare
  // lists after it are converted to that type.
  for (const std::vector<Text>& words : {std::vector<Text>{"--version"}, {"-V"}, {"plan", "-V"}}) {
    const Result<Arguments> parsed = Parsed(words);
    ASSERT_TRUE(parsed) << parsed.reason();
    EXPECT_TRUE(parsed->version);
  }
  EXPECT_EQ(VersionText(), "lirenno-cli " LIRENNO_VERSION "\n");
}

// A suggestion appears only when a known word is near: "plna" brings up plan, while "rename" and
// "--dry-run" are just named as unknown. Positions in a format count from 1, so in "a/{title}" the
// slash is at 2. An option given in its short form is named that way in the message, as with '-f'
// for undo.
TEST(CliArguments, BadUsageIsNamedWithASuggestion) {
  const struct {
    std::vector<Text> words;
    const char* error;
  } cases[] = {
      {{}, "no command given"},
      {{"rename", "x"}, "unknown command 'rename'"},
      {{"plna", "x"}, "unknown command 'plna'; did you mean 'plan'?"},
      {{"plan", "--fromat", "%1", "x"}, "unknown option '--fromat'; did you mean '--format'?"},
      {{"plan", "--jsn", "x"}, "unknown option '--jsn'; did you mean '--json'?"},
      {{"plan", "--dry-run", "x"}, "unknown option '--dry-run'"},
      {{"plan", "-x", "x"}, "unknown option '-x'"},
      {{"help", "aply"}, "no command 'aply'; did you mean 'apply'?"},
      {{"plan"}, "no PATH given"},
      {{"plan", "--journal", "j", "x"}, "option '--journal' does not go with plan"},
      {{"undo", "-f", "%1", "j"}, "option '-f' does not go with undo"},
      {{"--last"}, "option '--last' does not go with no command"},
      {{"plan", "x", "--format"}, "--format needs a value"},
      {{"plan", "x", "-qf"}, "-f needs a value"},
      {{"plan", "--json=1", "x"}, "--json takes no value"},
      {{"plan", "--format=", "x"}, "the format is empty"},
      {{"plan", "--format", "%2 - %3", "x"}, "the format has no %1 (the title)"},
      // A field that is none is named before what else the format lacks.
      {{"plan", "--format", "%5", "x"},
       "%5 at 1 is no field: %1 title, %2 artist, %3 album, %4 track (%% gives a percent sign)"},
      {{"plan", "--format", "%2/%1", "x"}, "the format holds '/', which a file name cannot hold"},
      {{"apply", "--format", "%1?", "x"}, "the format holds '?', which a file name cannot hold"},
      {{"apply", "--format", "%1\t", "x"}, "the format holds a control character"},
      {{"apply", "--journal=", "x"}, "--journal needs a file name"},
      {{"plan", "--exclude=", "x"}, "--exclude needs a pattern"},
      {{"undo"}, "undo takes either a JOURNAL or --last"},
      {{"undo", "--last", "j"}, "undo takes either a JOURNAL or --last"},
      {{"undo", "a", "b"}, "undo takes one journal"},
      {{"help", "plan", "apply"}, "help takes one command"},
      {{"plan", "--compilation-format", "%1", "x"}, "--compilation-format takes a named format ({title} ...)"},
      {{"plan", "--single-format", "{titel}", "x"},
       "--single-format: unknown field {titel} at 1; did you mean {title}?"},
      {{"plan", "--single-format", "{title}", "-f", "%1", "x"},
       "--compilation-format and --single-format go with a named format ({title} ...), not with %1 to %4"},
      {{"plan", "--single-format", "a/{title}", "x"},
       "--single-format: the format holds '/' at 2, which a file name cannot hold; --into DIR lets a format make "
       "folders"},
      {{"plan", "--no-into", "--into", "d", "x"}, "--no-into and --into do not go together"},
      {{"apply", "--plan", "p", "--no-into"}, "apply --plan takes no --no-into: the plan holds the names"},
  };
  // The expected message is printed as well, since it tells which row failed.
  for (const auto& c : cases) EXPECT_EQ(Parsed(c.words).reason(), c.error) << c.error;
}

// "--fromat" is two replaced letters away from "--format", "--journl" lacks one letter and
// "--jason" has one too many. "--verbose" is further than two edits from every word, and so is the
// empty string, whose nearest word, "--json", is six letters to add; both give an empty answer.
TEST(CliArguments, SuggestionsLieWithinTwoEdits) {
  const std::vector<Text> words{"--format", "--json", "--journal", "--quiet"};
  EXPECT_EQ(Closest("--fromat", words), "--format");
  EXPECT_EQ(Closest("--journl", words), "--journal");
  EXPECT_EQ(Closest("--jason", words), "--json");
  EXPECT_EQ(Closest("--verbose", words), "");
  EXPECT_EQ(Closest("", words), "");
}

}  // namespace
