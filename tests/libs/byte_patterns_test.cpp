#include "libs/prospeed/core/byte_patterns.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

Bytes Of(const std::string& s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

TEST(BytePatterns, FindGivesTheFirstOccurrence) {
  struct Case {
    std::string bytes, pattern;
    std::ptrdiff_t at;
  };
  const Case cases[] = {
      {"TIT2xxTIT2", "TIT2", 0},
      {"\0TIT2"s, "TIT2", 1},
      {"abcdTIT2", "TIT2", 4},   // ends with the bytes
      {"abcdTIT", "TIT2", -1},   // cut off by the end
      {"TTTIT2", "TIT2", 2},     // a partial match does not skip the next start
      {"a\0\0b"s, "\0b"s, 2},
      {"abc", "abcd", -1},
      {"abc", "", -1},
      {"", "a", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindPattern(Of(c.bytes), Of(c.pattern)), c.at) << c.bytes << " / " << c.pattern;
  }
}

TEST(BytePatterns, CountTakesOccurrencesWithoutOverlap) {
  struct Case {
    std::string bytes, pattern;
    std::ptrdiff_t count;
  };
  const Case cases[] = {
      {"a\0b\0\0"s, "\0"s, 3},
      {"aaaa", "aa", 2},
      {"aaa", "aa", 1},
      {"abc", "x", 0},
      {"abc", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountPattern(Of(c.bytes), Of(c.pattern)), c.count) << c.bytes << " / " << c.pattern;
  }
}

TEST(BytePatterns, ReplaceWritesExactlyTheReplacedBytes) {
  struct Case {
    std::string source, search, replacement, result;
  };
  const Case cases[] = {
      {"a\0b\0\0"s, "\0"s, "~", "a~b~~"},
      {"abcabc", "b", "XYZ", "aXYZcaXYZc"},
      {"abcabc", "bc", "", "aa"},
      {"aaa", "aa", "b", "ba"},
      {"xab", "abc", "-", "xab"},  // cut off by the end: copied as it is
      {"", "a", "b", ""},
      {"abc", "", "x", "abc"},
  };
  for (const Case& c : cases) {
    // Sized to the result, so that the sanitizer sees every byte too many.
    std::vector<std::uint8_t> target(c.result.size());
    std::size_t written = ReplacePattern(Of(c.source), Of(c.search), Of(c.replacement), target.data());
    EXPECT_EQ(written, c.result.size()) << c.source;
    EXPECT_EQ(std::string(target.begin(), target.end()), c.result) << c.source;
  }
}

}  // namespace
