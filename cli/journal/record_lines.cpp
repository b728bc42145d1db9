/*
 * Builds and checks the one-line records. RecordLine joins fields with tabs and puts length and
 * CRC in front; RecordFields computes that prefix again and splits the record only when both
 * agree. Neither escapes anything, so a name has to pass through EscapedName before RecordLine and
 * UnescapedName after RecordFields, or a tab or line end in it would break the record apart.
 */
#include "cli/journal/record_lines.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

const char kHex[] = "0123456789ABCDEF";

bool NeedsEscape(char c) {
  // Where char is signed, bytes from 0x80 up, as in UTF-8 names, would be negative and pass for
  // control bytes.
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

std::uint32_t Crc32(std::string_view text) {
  // Eight bytes a step (slicing by eight): a record is checked on every
  // line written and read, for every rename of a run.
  static const std::array<std::array<std::uint32_t, 256>, 8> tables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][n] = c;
    }
    // t[k][n] carries byte n on through k further zero bytes, so that eight bytes can be looked up
    // separately and joined by XOR.
    for (std::uint32_t n = 0; n < 256; ++n)
      for (std::size_t k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t n = text.size();
  for (; n >= 8; n -= 8, bytes += 8) {
    const std::uint32_t low =
        crc ^ (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
    crc = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^ tables[4][low >> 24] ^
          tables[3][bytes[4]] ^ tables[2][bytes[5]] ^ tables[1][bytes[6]] ^ tables[0][bytes[7]];
  }
  for (; n > 0; --n, ++bytes) crc = tables[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

Text RecordLine(const std::vector<Text>& fields) {
  Text record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += '\t';
    record += fields[i];
  }
  char check[32];
  const int length =
      std::snprintf(check, sizeof check, "%zu:%08x:", record.size(), static_cast<unsigned>(Crc32(record)));
  Text line;
  line.reserve(static_cast<std::size_t>(length) + record.size() + 1);
  line.append(check, static_cast<std::size_t>(length));
  line += record;
  line += '\n';
  return line;
}

std::optional<std::vector<Text>> RecordFields(std::string_view line) {
  // The check as RecordLine writes it, to the byte: "LENGTH:CRC:".
  const std::size_t first = line.find(':');
  // Twenty digits hold the largest 64-bit length. After them come a colon, eight hex digits and a
  // colon: with LENGTH "3", first is 1 and the record starts at byte 11.
  if (first == std::string_view::npos || first > 20 || line.size() < first + 10 || line[first + 9] != ':')
    return std::nullopt;
  const std::string_view record = line.substr(first + 10);
  char check[32];
  std::snprintf(check, sizeof check, "%zu:%08x:", record.size(), static_cast<unsigned>(Crc32(record)));
  // Compared as text, so a leading zero in LENGTH or a capital hex digit fails too.
  if (line.compare(0, first + 10, check) != 0) return std::nullopt;
  return TabFields(record);
}

// Empty fields are kept: an empty record gives one empty field, "a" and a tab give "a" and "".
std::vector<Text> TabFields(std::string_view record) {
  std::vector<Text> fields;
  for (std::size_t from = 0;;) {
    const std::size_t tab = record.find('\t', from);
    fields.emplace_back(record.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
    if (tab == std::string_view::npos) return fields;
    from = tab + 1;
  }
}

// "50%" becomes "50%25", and a tab "%09".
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
    // Two digits must follow: "%4" at the end fails, "%41" gives "A".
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
