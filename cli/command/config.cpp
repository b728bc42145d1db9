/*
 * Turns the text of a TOML configuration file into a Config, or into a Failure that names a single
 * line. Parse walks the top-level keys: replace goes to ReadReplace, which may add several
 * problems, and the others go to ReadValue, which sets one field or gives back one problem.
 * Reading goes on after a bad key, and a Config is returned just when no problem was collected.
 * ParseConfig and ReadConfig differ in where the text comes from and which name the messages
 * carry.
 */
#include "cli/command/config.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// toml++ is compiled into this file alone: header-only, without exceptions
// (a failed parse is a value) and without its writers.
#define TOML_HEADER_ONLY 1
// Makes toml::parse return a result to test instead of throwing; like the other two macros it must
// be defined before the toml++ header is included.
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include "cli/command/arguments.h"
#include "text/closest.h"
#include "text/numbers.h"
#include "text/utf8.h"

namespace {

constexpr int kMostJobs = 16;

// A problem and the line it is on.
struct Problem {
  toml::source_index line;
  Text message;
};

Problem At(const toml::source_region& where, Text message) { return {where.begin.line, std::move(message)}; }

// Why a replacement cannot stand in a file name, or empty.
Text ReplacementProblem(const Text& replacement) {
  // The bytes are read as unsigned: as signed chars those of é (0xC3 0xA9) would be negative, so
  // below 0x20, and be refused as control characters.
  for (unsigned char c : replacement) {
    if (c < 0x20) return "holds a control character";
    if (Text("<>:\"/\\|?*").find(static_cast<char>(c)) != Text::npos)
      return "holds '" + Text(1, static_cast<char>(c)) + "', which a file name cannot hold";
  }
  return Text();
}

// Compares the length of the first character with that of the whole text, in bytes: é is 2 of 2
// and passes, ab is 1 of 2 and does not.
bool IsOneCharacter(const Text& text) {
  const std::optional<Utf8Char> first = Utf8At(text, 0);
  return first && first->length == text.size();
}

// Each entry's problem, if any, added to problems.
void ReadReplace(const toml::node& node, Config& config, std::vector<Problem>& problems) {
  const toml::table* table = node.as_table();
  if (!table) {
    problems.push_back(At(node.source(), "replace must be a table of characters and their replacements"));
    return;
  }
  // A bad entry does not end the loop, so that Parse can choose the earliest line among them all.
  // Good entries stored meanwhile do not get out, since Parse drops the Config once there is a
  // problem.
  for (const auto& [key, value] : *table) {
    const Text character(key.str());
    const toml::value<std::string>* replacement = value.as_string();
    if (!IsOneCharacter(character))
      problems.push_back(At(key.source(), "the keys of [replace] are single characters, not '" + character + "'"));
    else if (!replacement)
      problems.push_back(At(value.source(), "the replacement of '" + character + "' must be a string"));
    else if (Text problem = ReplacementProblem(replacement->get()); !problem.empty())
      problems.push_back(At(value.source(), "the replacement of '" + character + "' " + problem));
    else
      config.replace[character] = replacement->get();
  }
}

std::optional<Problem> ReadValue(const toml::key& key, const toml::node& value, Config& config) {
  const std::string_view name = key.str();
  if (name == "jobs") {
    const toml::value<std::int64_t>* jobs = value.as_integer();
    if (!jobs) return At(value.source(), "jobs must be a whole number");
    // The range is tested on the 64-bit value, before the cast: 4294967297 cut to 32 bits would be
    // 1 and pass.
    if (jobs->get() < 1 || jobs->get() > kMostJobs)
      return At(value.source(),
                "jobs must be from 1 to " + IntToText(kMostJobs) + ", not " + std::to_string(jobs->get()));
    config.jobs = static_cast<int>(jobs->get());
    return std::nullopt;
  }
  if (name == "articles") {
    const toml::array* array = value.as_array();
    std::vector<Text> articles;
    for (std::size_t i = 0; array && i < array->size(); ++i) {
      const toml::value<std::string>* article = (*array)[i].as_string();
      if (!article || article->get().empty() || article->get().find(' ') != std::string::npos)
        return At(value.source(), "articles must be a list of words");
      articles.emplace_back(article->get());
    }
    // A value that is no array skips the loop and is caught here; an empty array passes and sets
    // an empty list, which is not the same as leaving the key out.
    if (!array) return At(value.source(), "articles must be a list of words");
    config.articles = std::move(articles);
    return std::nullopt;
  }
  if (name == "format" || name == "into" || name == "compilation_format" || name == "single_format" ||
      name == "various") {
    const toml::value<std::string>* string = value.as_string();
    if (!string) return At(value.source(), Text(name) + " must be a string");
    const Text text = string->get();
    if (name == "into") {
      if (text.empty()) return At(value.source(), "into is empty");
      config.into = text;
    } else if (name == "various") {
      if (text.empty()) return At(value.source(), "various is empty");
      config.various = text;
    } else if (name != "format") {
      // Unlike format, which may also be in the numbered style (%1), these two must be named
      // formats.
      if (!IsNamedFormat(text)) return At(value.source(), Text(name) + " must be a named format ({title} ...)");
      if (const Text problem = ParseNamedFormat(text, "/\\").reason(); !problem.empty())
        return At(value.source(), problem);
      (name == "single_format" ? config.singleFormat : config.compilationFormat) = text;
    } else {
      // The folders of a named format are checked again by the run, which
      // knows whether it makes any.
      const Text problem =
          IsNamedFormat(text) ? ParseNamedFormat(text, "/\\").reason() : CheckNumberedFormat(text).reason();
      if (!problem.empty()) return At(value.source(), problem);
      config.format = text;
    }
    return std::nullopt;
  }
  // The names below repeat those tested above, plus replace, which Parse handles itself: a new key
  // has to be added in both places.
  const Text unknown(name);
  const Text closest = Closest(unknown, {"format", "compilation_format", "single_format", "into", "jobs", "replace",
                                         "various", "articles"});
  return At(key.source(),
            "unknown key '" + unknown + "'" + (closest.empty() ? Text() : "; did you mean '" + closest + "'?"));
}

Result<Config> Parse(const Text& text, const Text& name) {
  const toml::parse_result parsed = toml::parse(std::string_view(text));
  auto failure = [&](const Problem& problem) {
    return Failure{name + ":" + IntToText(static_cast<int>(problem.line)) + ": " + problem.message};
  };
  if (!parsed) return failure(At(parsed.error().source(), Text(parsed.error().description())));
  Config config;
  std::vector<Problem> problems;
  for (const auto& [key, value] : parsed.table()) {
    if (key.str() == "replace")
      ReadReplace(value, config, problems);
    else if (std::optional<Problem> problem = ReadValue(key, value, config))
      problems.push_back(std::move(*problem));
  }
  // toml++ orders a table's keys by name, not as the file has them: the
  // problem told is the one on the first line.
  if (!problems.empty()) return failure(*std::ranges::min_element(problems, {}, &Problem::line));
  return config;
}

}  // namespace

Result<Config> ParseConfig(const Text& text) { return Parse(text, "config.toml"); }

Result<Config> ReadConfig(System& system) {
  const Text path = system.ConfigPath();
  // No path and no file both mean a Config with nothing set, not a failure; a file that is there
  // but cannot be read fails below.
  if (path.empty() || !system.PathExists(path)) return Config{};
  const Result<Text> text = system.ReadWholeFile(path);
  if (!text) return Failure{"cannot read " + path + ": " + text.reason()};
  return Parse(*text, path);
}
