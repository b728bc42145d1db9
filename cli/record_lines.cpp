/*
 * Writes and reads back lines of tab-separated fields, each led by its record's byte length and
 * CRC-32, so that a cut line or a changed byte shows. RecordLine joins the fields and adds the
 * check and a newline; RecordFields recomputes the check before TabFields splits the record. None
 * of the three escapes anything: a name that may hold a tab or newline has to pass through
 * EscapedName before and UnescapedName after.
 */
#include "cli/record_lines.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

const char kHex[] = "0123456789ABCDEF";

// The percent sign counts too, or a name holding the text %41 would read back as A.
bool NeedsEscape(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F || c == '%';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::uint32_t Crc32(const Text& text) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char c : text) crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

Text RecordLine(const std::vector<Text>& fields) {
  Text record;
  for (std::size_t i = 0; i < fields.size(); ++i) record += (i == 0 ? "" : "\t") + fields[i];
  char check[32];
  std::snprintf(check, sizeof check, "%zu:%08x:", record.size(), static_cast<unsigned>(Crc32(record)));
  return check + record + "\n";
}

// The line has to come without its newline, which would count into the length and fail the check.
std::optional<std::vector<Text>> RecordFields(const Text& line) {
  // The check as RecordLine writes it, to the byte: "LENGTH:CRC:".
  const std::size_t first = line.find(':');
  // For a record of three bytes the line starts "3:", so first is 1, the second colon stands at 10
  // and the record begins at 11.
  if (first == Text::npos || first > 20 || line.size() < first + 10 || line[first + 9] != ':') return std::nullopt;
  const Text record = line.substr(first + 10);
  char check[32];
  std::snprintf(check, sizeof check, "%zu:%08x:", record.size(), static_cast<unsigned>(Crc32(record)));
  if (line.compare(0, first + 10, check) != 0) return std::nullopt;
  return TabFields(record);
}

std::vector<Text> TabFields(const Text& record) {
  std::vector<Text> fields;
  for (std::size_t from = 0;;) {
    const std::size_t tab = record.find('\t', from);
    // Empty fields are kept: an empty record gives one empty field, and a trailing tab adds one.
    fields.push_back(record.substr(from, tab == Text::npos ? Text::npos : tab - from));
    if (tab == Text::npos) return fields;
    from = tab + 1;
  }
}

Text EscapedName(const Text& name) {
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

std::optional<Text> UnescapedName(const Text& field) {
  Text out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      out += field[i];
      continue;
    }
    // Both digits must be there: "%41" passes at i = 0 because 2 < 3, while "%4" is refused.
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
