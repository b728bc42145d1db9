#pragma once
// lirenno-cli's configuration file, config.toml: defaults that the options
// of the command line override. Every key may be left out:
//
//   format = "%4 %2 - %1"   the name format
//   compilation_format = "Compilations/{album}/{title}"   of the tracks of compilations
//   single_format = "Non-Album/{artist}/{title}"          of singles
//   into = "/music/sorted"  the folder the files are moved into
//   various = "VA"          the album artist of a compilation without one
//   articles = ["The", "Die"]  what the filter the moves to the end
//   jobs = 4                files read at once, 1 to 16
//   [replace]               a character of the tag values, and what stands
//   "/" = " - "             for it in a name
#include <map>
#include <optional>
#include <vector>

#include "text/result.h"
#include "cli/system/system.h"

struct Config {
  std::optional<Text> format;
  std::optional<Text> compilationFormat;
  std::optional<Text> singleFormat;
  std::optional<Text> into;
  std::optional<Text> various;
  std::optional<std::vector<Text>> articles;
  std::optional<int> jobs;
  std::map<Text, Text> replace;  // one character (UTF-8) to its replacement
};

// Fails with "config.toml:LINE: why" on a syntax error, an unknown key, a
// value of the wrong type or a bad value.
Result<Config> ParseConfig(const Text& text);

// The system's configuration file: nothing set when there is none. Its
// failures name the file by its path ("/home/u/.config/lirenno/config.toml:3: why").
Result<Config> ReadConfig(System& system);
