#include "cli/command/config.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// toml++ is compiled into this file alone: header-only, without exceptions
// (a failed parse is a value) and without its writers.
#define TOML_HEADER_ONLY 1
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
  for (unsigned char c : replacement) {
    if (c < 0x20) return "holds a control character";
    if (Text("<>:\"/\\|?*").find(static_cast<char>(c)) != Text::npos)
      return "holds '" + Text(1, static_cast<char>(c)) + "', which a file name cannot hold";
  }
  return Text();
}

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
  const Text unknown(name);
  const Text closest = Closest(unknown, {"format", "compilation_format", "single_format", "into", "jobs", "replace",
                                         "various", "articles"});
  return At(key.source(),
            "unknown key '" + unknown + "'" + (closest.empty() ? Text() : "; did you mean '" + closest + "'?"));
}

// toml++ 3.3.0 reaches an unreachable point of its own (undefined
// behaviour) where it asks whether a character beyond ASCII is a blank:
// before or after a key or a value, in an array, a table's name, a bad
// value, after a backslash in a string (the code points U+00A1 to U+0499,
// more in some places), a fault fixed in its sources after that release;
// and where asserts are on, it asserts on a table's name that begins with a
// character no key begins with ("[=a]"). TOML allows no character beyond
// ASCII outside its strings and comments, so before toml++ sees a text it
// is scanned for such a character and such a name (BeforeToml), and then
// read by toml++ with each byte beyond ASCII made a '?', which TOML allows
// in strings and comments only: only when that reads is the text itself
// read, so that toml++ meets those characters only where it never asks,
// even where the scan took a bad text's quote for a string's. The only
// good files refused are those with a character beyond ASCII first after a
// backslash that ends a line of a string, which toml++ cannot read. Until a
// release with the fix is the one installed.

// The length of a byte order mark at the start of text, which toml++ reads.
std::size_t ByteOrderMark(const Text& text) { return text.starts_with("\xEF\xBB\xBF") ? 3 : 0; }

// Where the string that begins at text[at] with its quote ends, as TOML
// reads it (a line end ends a string of one line, where toml++ fails; one
// of lines ends at its three quotes and the two more it may hold); or the
// place of a byte beyond ASCII after a backslash and the blanks (and in a
// string of lines, the line ends) that it takes.
struct StringScan {
  std::size_t end;
  bool beyondAscii;
};

StringScan ScanString(std::string_view text, std::size_t at) {
  const char quote = text[at];
  const bool basic = quote == '"';
  const std::string_view three = basic ? "\"\"\"" : "'''";
  const bool lines = text.substr(at, 3) == three;
  for (std::size_t i = at + (lines ? 3 : 1); i < text.size(); ++i) {
    if (basic && text[i] == '\\') {
      // A backslash at a line's end takes the blanks and line ends after it.
      std::size_t next = i + 1;
      while (next < text.size() && (text[next] == ' ' || text[next] == '\t' ||
                                    (lines && (text[next] == '\n' || text[next] == '\r'))))
        ++next;
      if (next < text.size() && static_cast<unsigned char>(text[next]) >= 0x80) return {next, true};
      if (next > i + 1)
        i = next - 1;  // what follows the blanks is read as it is
      else if (next < text.size() && text[next] != '\n')
        i = next;  // an escape: the character after the backslash is taken
    } else if (lines && text.substr(i, 3) == three) {
      i += 3;
      for (int more = 0; more < 2 && i < text.size() && text[i] == quote; ++more) ++i;
      return {i, false};
    } else if (!lines && (text[i] == quote || text[i] == '\n')) {
      return {text[i] == quote ? i + 1 : i, false};
    }
  }
  return {text.size(), false};
}

bool IsBareKeyStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '"' || c == '\'' || c == ']';
}

// The first character beyond ASCII outside a string or comment or after a
// backslash, or the first table's name that does not begin as a key may.
std::optional<Problem> BeforeToml(const Text& text) {
  toml::source_index line = 1;
  int depth = 0;           // of brackets and braces outside strings
  bool lineStart = true;   // nothing but blanks yet on this line
  std::size_t i = ByteOrderMark(text);
  while (i < text.size()) {
    const char c = text[i];
    const char* where = "outside a string or comment";
    const bool header = c == '[' && depth == 0 && lineStart;
    lineStart = (lineStart && (c == ' ' || c == '\t')) || c == '\n';
    if (c == '"' || c == '\'') {
      const StringScan string = ScanString(text, i);
      line += static_cast<toml::source_index>(std::count(text.begin() + i, text.begin() + string.end, '\n'));
      i = string.end;
      if (!string.beyondAscii) continue;
      where = "after a backslash";
    } else if (c == '#') {
      i = std::min(text.find('\n', i), text.size());
      continue;
    } else if (header) {
      // toml++ asserts on a table's name that begins otherwise (and fails
      // cleanly where asserts are off).
      const int open = text.substr(i, 2) == "[[" ? 2 : 1;
      std::size_t name = i + static_cast<std::size_t>(open);
      while (name < text.size() && (text[name] == ' ' || text[name] == '\t')) ++name;
      if (name < text.size() && static_cast<unsigned char>(text[name]) < 0x80 && !IsBareKeyStart(text[name]))
        return Problem{line, "a table's name begins with '" + Text(1, text[name]) + "'"};
      depth += open;
      i += static_cast<std::size_t>(open);
      continue;
    } else if (static_cast<unsigned char>(c) < 0x80) {
      depth += (c == '[' || c == '{') - (c == ']' || c == '}');
      line += c == '\n';
      ++i;
      continue;
    }
    const std::optional<Utf8Char> character = Utf8At(text, i);
    char why[80];
    if (character)
      std::snprintf(why, sizeof why, "unexpected character U+%04X %s", static_cast<unsigned>(character->c), where);
    else
      std::snprintf(why, sizeof why, "byte 0x%02X is not UTF-8", static_cast<unsigned char>(text[i]));
    return Problem{line, why};
  }
  return std::nullopt;
}

Result<Config> Parse(const Text& text, const Text& name) {
  auto failure = [&](const Problem& problem) {
    return Failure{name + ":" + IntToText(static_cast<int>(problem.line)) + ": " + problem.message};
  };
  if (const std::optional<Problem> problem = BeforeToml(text)) return failure(*problem);
  Text masked = text;
  std::replace_if(masked.begin() + static_cast<std::ptrdiff_t>(ByteOrderMark(text)), masked.end(),
                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; }, '?');
  if (masked != text) {
    const toml::parse_result ascii = toml::parse(std::string_view(masked));
    if (!ascii) return failure(At(ascii.error().source(), Text(ascii.error().description())));
  }
  const toml::parse_result parsed = toml::parse(std::string_view(text));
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
  if (path.empty() || !system.PathExists(path)) return Config{};
  const Result<Text> text = system.ReadWholeFile(path);
  if (!text) return Failure{"cannot read " + path + ": " + text.reason()};
  return Parse(*text, path);
}
