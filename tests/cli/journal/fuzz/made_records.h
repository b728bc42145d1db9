#pragma once
// The lines of a fuzz input made to check, so that the reading of records
// is reached from any input: each line becomes LENGTH:CRC:LINE, with its line
// end when it had one. A line that begins with '!' is taken as it is,
// without the '!', so that lines that do not check stand among ones that do.
#include <cstdio>
#include <string_view>

#include "cli/journal/record_lines.h"

inline void AppendMadeRecords(Text& out, std::string_view input) {
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    if (line.starts_with('!')) {
      out += line.substr(1);
    } else {
      char check[32];
      const int length = std::snprintf(check, sizeof check, "%zu:%08x:", line.size(), static_cast<unsigned>(Crc32(line)));
      out.append(check, static_cast<std::size_t>(length));
      out += line;
    }
    if (end == std::string_view::npos) return;
    out += '\n';
    input.remove_prefix(end + 1);
  }
}
