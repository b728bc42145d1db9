#pragma once
// The lines of lirenno-cli's own files (journals, their index, saved plans):
// one record a line, its fields apart by tabs, each line checking itself.
//
//   LENGTH:CRC:RECORD
//
// LENGTH is the record's length in bytes, CRC its CRC-32 in hexadecimal. A
// line that does not check was cut off while it was written (the run was
// killed, the disk filled up), or changed since: it was not written.
// In names, '%', tab, line ends and the other control bytes are written as
// %XX (two hex digits): any name a system allows survives the file.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "text/text.h"

// The line of a record, its line end included.
Text RecordLine(const std::vector<Text>& fields);

// The fields of a line that checks (without its line end); none for one
// that does not.
std::optional<std::vector<Text>> RecordFields(std::string_view line);

// Fields split at tabs, as version 1 of the journal wrote them.
std::vector<Text> TabFields(std::string_view record);

Text EscapedName(const Text& name);
// None for a field that is not an escaped name (a bad %XX, an empty name).
std::optional<Text> UnescapedName(const Text& field);

// Calls each for every line of text, the last one also without a line end.
template <typename Each>
void ForEachLine(const Text& text, std::size_t from, Each each) {
  for (std::size_t end; from < text.size(); from = end + 1) {
    end = text.find('\n', from);
    if (end == Text::npos) end = text.size();
    each(text.substr(from, end - from));
  }
}

// The CRC-32 (of zlib and PNG) of text.
std::uint32_t Crc32(std::string_view text);
