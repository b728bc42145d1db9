#include "cli/journal.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {

const char kHex[] = "0123456789ABCDEF";

bool NeedsEscape(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F || c == '%';
}

Text Escape(const Text& name) {
  if (std::ranges::none_of(name, NeedsEscape)) return name;
  Text out;
  for (char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (NeedsEscape(c)) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Text> Unescape(const Text& field) {
  Text out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      out += field[i];
      continue;
    }
    if (i + 2 >= field.size()) return std::nullopt;
    const int high = HexValue(field[i + 1]);
    const int low = HexValue(field[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

struct Line {
  JournalMark mark;
  JournalEntry entry;
};

std::optional<Line> ParseLine(const Text& line) {
  const std::size_t first = line.find('\t');
  const std::size_t second = first == Text::npos ? Text::npos : line.find('\t', first + 1);
  if (second == Text::npos || line.find('\t', second + 1) != Text::npos) return std::nullopt;
  const Text word = line.substr(0, first);
  JournalMark mark;
  if (word == "rename")
    mark = JournalMark::rename;
  else if (word == "refused")
    mark = JournalMark::refused;
  else if (word == "undone")
    mark = JournalMark::undone;
  else
    return std::nullopt;
  std::optional<Text> from = Unescape(line.substr(first + 1, second - first - 1));
  std::optional<Text> to = Unescape(line.substr(second + 1));
  if (!from || !to) return std::nullopt;
  return Line{mark, {*from, *to}};
}

// The stamp and number of a journal name, or nothing for another name.
std::optional<std::tuple<Text, int>> NameKey(const Text& name) {
  const Text suffix = ".journal";
  const std::size_t stampLength = 19;  // YYYY-MM-DD_HH-MM-SS
  if (name.size() < stampLength + suffix.size() || !name.ends_with(suffix)) return std::nullopt;
  const Text stamp = name.substr(0, stampLength);
  const Text pattern = "dddd-dd-dd_dd-dd-dd";
  for (std::size_t i = 0; i < stampLength; ++i)
    if (pattern[i] == 'd' ? !(stamp[i] >= '0' && stamp[i] <= '9') : stamp[i] != pattern[i]) return std::nullopt;
  const Text rest = name.substr(stampLength, name.size() - stampLength - suffix.size());
  if (rest.empty()) return std::tuple{stamp, 1};
  if (rest.size() < 2 || rest.size() > 6 || rest[0] != '_') return std::nullopt;
  int number = 0;
  for (char c : rest.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return std::tuple{stamp, number};
}

}  // namespace

Text JournalLine(JournalMark mark, const Text& from, const Text& to) {
  const char* word = mark == JournalMark::rename ? "rename" : mark == JournalMark::refused ? "refused" : "undone";
  return Text(word) + "\t" + Escape(from) + "\t" + Escape(to) + "\n";
}

ParsedJournal ParseJournal(const Text& text) {
  ParsedJournal parsed;
  if (!text.starts_with(kJournalHeader)) {
    parsed.error = "not a lirenno-cli journal";
    return parsed;
  }
  std::size_t start = Text(kJournalHeader).size();
  int lineNumber = 1;
  for (std::size_t end; (end = text.find('\n', start)) != Text::npos; start = end + 1) {
    ++lineNumber;
    if (text.compare(start, end - start, "end") == 0) {
      parsed.ended = true;
      continue;
    }
    const bool undoStarted = text.compare(start, end - start, "undo started") == 0;
    if (undoStarted || text.compare(start, end - start, "undo ended") == 0) {
      parsed.undoCut = undoStarted;
      continue;
    }
    const std::optional<Line> line = ParseLine(text.substr(start, end - start));
    if (!line) {
      parsed.renames.clear();
      parsed.error = "line " + std::to_string(lineNumber) + " is not a journal line";
      return parsed;
    }
    if (line->mark == JournalMark::rename) {
      parsed.renames.push_back(line->entry);
      continue;
    }
    // A refusal or undo cancels the latest rename of the same pair.
    bool matched = false;
    for (auto it = parsed.renames.rbegin(); it != parsed.renames.rend(); ++it) {
      if (it->from == line->entry.from && it->to == line->entry.to) {
        parsed.renames.erase(std::next(it).base());
        matched = true;
        break;
      }
    }
    if (!matched) {
      parsed.renames.clear();
      parsed.error = "line " + std::to_string(lineNumber) + " answers no rename above it";
      return parsed;
    }
  }
  return parsed;
}

Text JournalName(int year, int month, int day, int hour, int minute, int second, int number) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", year, month, day, hour, minute, second);
  Text name = stamp;
  if (number > 1) {
    name += '_';
    name += std::to_string(number);
  }
  name += ".journal";
  return name;
}

std::optional<Text> NewestJournal(const std::vector<Text>& names) {
  std::optional<Text> newest;
  std::optional<std::tuple<Text, int>> newestKey;
  for (const Text& name : names) {
    const auto key = NameKey(name);
    if (key && (!newestKey || *key > *newestKey)) {
      newestKey = key;
      newest = name;
    }
  }
  return newest;
}
