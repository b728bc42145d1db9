/*
 * Checks how the text of a configuration file becomes a Config, and which reason comes back when
 * it cannot. Most tests are tables of texts handed straight to ParseConfig, whose reasons begin
 * with "config.toml:" and a line number. The last test goes through ReadConfig, which takes the
 * text from the place a MemorySystem names in configPath and puts that whole path in its reasons.
 * A Result is tested as a condition before its value or its reason is used.
 */
#include "cli/command/config.h"

#include <gtest/gtest.h>

#include "tests/support/memory_system.h"

namespace {

using Replace = std::map<Text, Text>;

// Each case states all four fields, so a key that is not in the text must come out as nullopt, or
// as an empty map, and not as some default value.
TEST(CliConfig, GoodFiles) {
  const struct {
    Text text;
    std::optional<Text> format, into;
    // Both ends of the range are accepted here, 1 and 16; their neighbours 0 and 17 are among the
    // bad files below.
    std::optional<int> jobs;
    // Keys and values are compared after TOML's own escapes are undone: "\\t" in the C++ literal
    // reaches the parser as a backslash and a t, and must become one tab, a single character and
    // so a valid key.
    Replace replace;
  } cases[] = {
      {"", std::nullopt, std::nullopt, std::nullopt, {}},
      {"# nothing set\n\n", std::nullopt, std::nullopt, std::nullopt, {}},
      {"format = \"%4 %2 - %1\"\ninto = \"/music/sorted\"\njobs = 4\n\n[replace]\n\"/\" = \" - \"\n\":\" = \"\"\n",
       "%4 %2 - %1", "/music/sorted", 4, {{"/", " - "}, {":", ""}}},
      // A character of several bytes is one key; an inline table is a table.
      {"replace = { \"\xC3\xA9\" = \"e\", \"&\" = \"and\", \"\\t\" = \" \" }", std::nullopt, std::nullopt, std::nullopt,
       {{"\xC3\xA9", "e"}, {"&", "and"}, {"\t", " "}}},
      // The byte order mark that Windows editors write.
      {"\xEF\xBB\xBFjobs = 1", std::nullopt, std::nullopt, 1, {}},
      {"jobs = 16 # the most", std::nullopt, std::nullopt, 16, {}},
      {"format = '''%1'''", "%1", std::nullopt, std::nullopt, {}},
  };
  // ASSERT_TRUE leaves the whole test at the first text that fails to parse, because the lines
  // after it reach into the Config.
  for (const auto& c : cases) {
    const Result<Config> config = ParseConfig(c.text);
    ASSERT_TRUE(config) << c.text << ": " << config.reason();
    EXPECT_EQ(config->format, c.format) << c.text;
    EXPECT_EQ(config->into, c.into) << c.text;
    EXPECT_EQ(config->jobs, c.jobs) << c.text;
    EXPECT_EQ(config->replace, c.replace) << c.text;
  }
}

TEST(CliConfig, BadFilesNameTheLineAndWhy) {
  const struct {
    Text text;
    Text error;
  } cases[] = {
      {"format = 3", "config.toml:1: format must be a string"},
      {"\n\nformt = \"%1\"", "config.toml:3: unknown key 'formt'; did you mean 'format'?"},
      {"jobs = 2\n[colours]\nred = 1", "config.toml:2: unknown key 'colours'"},
      {"format = \"%2\"", "config.toml:1: the format has no %1 (the title)"},
      {"format = \"%2: %1\"", "config.toml:1: the format holds ':', which a file name cannot hold"},
      {"into = 7", "config.toml:1: into must be a string"},
      {"into = \"\"", "config.toml:1: into is empty"},
      {"jobs = 0", "config.toml:1: jobs must be from 1 to 16, not 0"},
      {"jobs = 17", "config.toml:1: jobs must be from 1 to 16, not 17"},
      {"jobs = -4", "config.toml:1: jobs must be from 1 to 16, not -4"},
      {"jobs = \"4\"", "config.toml:1: jobs must be a whole number"},
      {"jobs = 4.0", "config.toml:1: jobs must be a whole number"},
      {"replace = \"/\"", "config.toml:1: replace must be a table of characters and their replacements"},
      {"[replace]\n\"ab\" = \"x\"", "config.toml:2: the keys of [replace] are single characters, not 'ab'"},
      {"[replace]\n\"\" = \"x\"", "config.toml:2: the keys of [replace] are single characters, not ''"},
      {"[replace]\n\"/\" = 1", "config.toml:2: the replacement of '/' must be a string"},
      {"[replace]\n\"/\" = { a = \"b\" }", "config.toml:2: the replacement of '/' must be a string"},
      {"[replace]\n\"&\" = \"a/b\"", "config.toml:2: the replacement of '&' holds '/', which a file name cannot hold"},
      {"[replace]\n\"&\" = \"a?\"", "config.toml:2: the replacement of '&' holds '?', which a file name cannot hold"},
      {"[replace]\n\"&\" = \"a\\nb\"", "config.toml:2: the replacement of '&' holds a control character"},
      // The album formats and their words.
      {"single_format = \"%1\"", "config.toml:1: single_format must be a named format ({title} ...)"},
      {"compilation_format = \"{titel}\"", "config.toml:1: unknown field {titel} at 1; did you mean {title}?"},
      {"various = \"\"", "config.toml:1: various is empty"},
      {"articles = \"The\"", "config.toml:1: articles must be a list of words"},
      {"articles = [\"The Big\"]", "config.toml:1: articles must be a list of words"},
      {"articles = [1]", "config.toml:1: articles must be a list of words"},
      {"single_fromat = \"{title}\"", "config.toml:1: unknown key 'single_fromat'; did you mean 'single_format'?"},
      // The first problem of the file, whatever the order of the keys.
      {"jobs = 0\nformat = 3", "config.toml:1: jobs must be from 1 to 16, not 0"},
      {"[replace]\n\"z\" = \"a/b\"\n\"a\" = 1",
       "config.toml:2: the replacement of 'z' holds '/', which a file name cannot hold"},
  };
  for (const auto& c : cases) {
    const Result<Config> config = ParseConfig(c.text);
    ASSERT_FALSE(config) << c.text;
    EXPECT_EQ(config.reason(), c.error) << c.text;
  }
}

// A slash is allowed in these formats, where it parts folders, though not in a replacement. The
// articles are compared as a vector, so their order in the file must be kept.
TEST(CliConfig, TheKeysOfTheAlbumFormats) {
  const Result<Config> config =
      ParseConfig("compilation_format = \"Compilations/{album}/{title}\"\nsingle_format = \"{artist}/{title}\"\n"
                  "various = \"VA\"\narticles = [\"The\", \"Die\"]\n");
  ASSERT_TRUE(config) << config.reason();
  EXPECT_EQ(config->compilationFormat, "Compilations/{album}/{title}");
  EXPECT_EQ(config->singleFormat, "{artist}/{title}");
  EXPECT_EQ(config->various, "VA");
  EXPECT_EQ(config->articles, (std::vector<Text>{"The", "Die"}));
}

// toml++'s own words for what is not TOML, on the line where it is.
TEST(CliConfig, SyntaxErrorsNameTheirLine) {
  const struct {
    Text text;
    Text prefix;
  } cases[] = {
      {"format = \"%1", "config.toml:1: "},
      {"jobs = 2\nformat = \"%1\"\nformat = \"%2 %1\"", "config.toml:3: "},
      {"\n[replace]\n\"/\" = \"-\"\n[replace]", "config.toml:4: "},
      {"format = \"\xC3(\"", "config.toml:1: "},
      {"jobs", "config.toml:1: "},
  };
  for (const auto& c : cases) {
    const Result<Config> config = ParseConfig(c.text);
    ASSERT_FALSE(config) << c.text;
    EXPECT_TRUE(config.reason().starts_with(c.prefix)) << c.text << ": " << config.reason();
    // Something must follow the line number: a bare position would not tell the user what is
    // wrong.
    EXPECT_GT(config.reason().size(), c.prefix.size()) << c.text;
  }
}

// One system goes through all the states in turn, so each step builds on what the one before left
// there.
TEST(CliConfig, ReadFromTheSystemsPlace) {
  MemorySystem system;
  // None there, or no place for one: nothing set.
  EXPECT_FALSE(ReadConfig(system)->format);
  system.journals()["/config/lirenno/config.toml"] = "format = \"%1\"\n";
  EXPECT_EQ(ReadConfig(system)->format, "%1");
  system.journals()["/config/lirenno/config.toml"] = "\njobs = 99\n";
  EXPECT_EQ(ReadConfig(system).reason(), "/config/lirenno/config.toml:2: jobs must be from 1 to 16, not 99");
  // The bad text is still stored at the old path, so success here means that an empty configPath
  // reads nothing at all.
  system.configPath.clear();
  EXPECT_TRUE(ReadConfig(system));

  // A file that is there but cannot be read is not passed over.
  system.configPath = "/music/config.toml";
  system.tree().AddFolder("/music");
  // A folder at the path makes something exist there that has no text to read. This must be an
  // error, or the run would go on with the defaults unnoticed.
  system.tree().AddFolder("/music/config.toml");
  EXPECT_EQ(ReadConfig(system).reason(), "cannot read /music/config.toml: No such file or directory");
}

}  // namespace
