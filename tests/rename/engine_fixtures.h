#pragma once
// The engine's tagged files (tests/fixtures/engine) and UTF-8 literals as text.
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "text/text.h"

inline std::vector<std::uint8_t> EngineFixture(const char* name) {
  std::ifstream file(Text(LIRENNO_OWN_FIXTURE_DIR "/engine/") + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The compiler writes narrow literals in code page 1252; UTF-8 texts come
// from u8 literals.
inline Text U8(std::u8string_view s) { return Text(s.begin(), s.end()); }
