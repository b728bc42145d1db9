/*
 * Returns a name unchanged when all of it decodes as UTF-8 without control characters, and
 * otherwise rebuilds it as a $'...' string in a second pass over the same decoding.
 */
#include "cli/output/shown_name.h"

#include <cstdio>
#include <optional>

#include "text/utf8.h"

namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// An empty name never enters the loop, so it is shown unquoted.
bool NeedsQuotes(const Text& name) {
  for (std::size_t i = 0; i < name.size();) {
    const std::optional<Utf8Char> c = Utf8At(name, i);
    if (!c || IsControl(c->c)) return true;
    i += c->length;
  }
  return false;
}

void AppendByte(Text& out, unsigned char byte) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  out += escaped;
}

}  // namespace

Text ShownName(const Text& name) {
  if (!NeedsQuotes(name)) return name;
  Text out = "$'";
  for (std::size_t i = 0; i < name.size();) {
    const std::optional<Utf8Char> c = Utf8At(name, i);
    if (!c) {
      // A byte that does not decode is escaped alone, and decoding resumes at the very next byte.
      AppendByte(out, static_cast<unsigned char>(name[i++]));
      continue;
    }
    if (c->c == '\n') {
      out += "\\n";
    } else if (c->c == '\t') {
      out += "\\t";
    } else if (c->c == '\r') {
      out += "\\r";
    } else if (c->c == '\'' || c->c == '\\') {
      out += '\\';
      out += static_cast<char>(c->c);
    } else if (IsControl(c->c)) {
      // The escapes stand for bytes, not code points: U+0085 is stored as C2 85 and comes out as
      // \xC2\x85.
      for (std::size_t k = 0; k < c->length; ++k) AppendByte(out, static_cast<unsigned char>(name[i + k]));
    } else {
      out.append(name, i, c->length);
    }
    i += c->length;
  }
  return out + "'";
}
