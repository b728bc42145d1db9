#pragma once
// Tagged files written into the trees of the tests of the built tool.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>

#include "tests/tags/tag_bytes.h"
#include "text/text.h"

// An MP3 file of an ID3v2.3 tag of UTF-8 text frames (frame id, value) and
// some audio.
inline Text TaggedMp3(std::initializer_list<std::pair<const char*, Text>> frames) {
  Bytes body;
  for (const auto& [id, value] : frames) body = body + Frame(3, id, Bytes{3} + B(value));
  const Bytes tag = Id3v2Tag(3, body) + Bytes(400, 0xFF);
  return Text(tag.begin(), tag.end());
}

inline void Write(const Text& path, const Text& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}
