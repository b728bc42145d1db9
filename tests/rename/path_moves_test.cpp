// The compact moves of a plan against a plain map: random keys from a small
// set of folders and names, so that keys meet again, are moved away and
// back, and the index grows many times; the spellings that share a folder
// or a name's start must never be taken for one another.
#include "rename/path_moves.h"

#include <map>
#include <random>

#include <gtest/gtest.h>

namespace {

TEST(PathMoves, AnswersAsAPlainMapDoes) {
  const std::vector<Text> folders = {"", "/", "/music/", "/music/a/", "/music/ab/", "C:\\m\\", "C:\\m\\a/b\\"};
  const std::vector<Text> names = {"", "a", "ab", "a.mp3", "A.mp3", "song (2).mp3", "a/b", "\xC3\xA9.ogg"};
  for (const unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 random(seed);
    auto any = [&] {
      return folders[random() % folders.size()] + names[random() % names.size()] +
             (random() % 4 == 0 ? std::to_string(random() % 3000) : Text());
    };
    PathMoves moves;
    std::map<Text, std::optional<Text>> expected;
    for (int step = 0; step < 20000; ++step) {
      const Text key = any();
      if (random() % 3 == 0) {
        const auto found = moves.Find(key);
        const auto wanted = expected.find(key);
        ASSERT_EQ(found.touched, wanted != expected.end()) << key;
        if (found.touched) {
          ASSERT_EQ(found.real, wanted->second) << key;
        }
        continue;
      }
      // Mostly renames as a plan makes them: the old name goes, the new one
      // holds the file; now and then a real name set just before.
      const std::optional<Text> real =
          random() % 4 == 0 ? std::nullopt : std::optional(random() % 2 == 0 ? key : any());
      moves.Set(key, real);
      expected[key] = real;
    }
    for (const auto& [key, real] : expected) {
      const PlannedPath found = moves.Find(key);
      ASSERT_TRUE(found.touched) << key;
      ASSERT_EQ(found.real, real) << key;
    }
  }
}

}  // namespace
