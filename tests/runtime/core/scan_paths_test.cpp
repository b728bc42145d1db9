/*
 * Checks two text rules with tables: how a folder and a name are joined, and which names a
 * wildcard pattern accepts.
 */
#include "runtime/core/scan_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(JoinPath, OneBackslashAtTheJoint) {
  const struct {
    Text folder;
    Text name;
    Text path;
  } cases[] = {
      {"C:\\Musik", "Song.mp3", "C:\\Musik\\Song.mp3"},
      {"C:\\Musik\\Sub", "c.MP3", "C:\\Musik\\Sub\\c.MP3"},
      {"C:\\", "x.mp3", "C:\\x.mp3"},
      {"\\\\server\\share\\music", "x.mp3", "\\\\server\\share\\music\\x.mp3"},
      {"\\\\server\\share\\", "x.mp3", "\\\\server\\share\\x.mp3"},
      {"C:\\a\\\\b", "x", "C:\\a\\\\b\\x"},  // only the joint is mended
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.path);
}

}  // namespace

namespace {

TEST(WildcardMatch, AsTheDirectorySearchMatchesNames) {
  // A star may stand for nothing, as in .mp3 or abc*, and must be tried at more than one place: in
  // abxbc, a*bc fails at the first b, because x follows, and matches only when the star takes bx.
  // The pattern must use up the whole name.
  const struct {
    const wchar_t* name;
    const wchar_t* pattern;
    bool matches;
  } cases[] = {
      {L"song.mp3", L"*.mp3", true},
      {L"SONG.MP3", L"*.mp3", true},
      {L"Song.Mp3", L"*.mP3", true},
      {L".mp3", L"*.mp3", true},
      {L"a.mp3.mp3", L"*.mp3", true},
      {L"song.mp3x", L"*.mp3", false},
      {L"song.mp", L"*.mp3", false},
      {L"songmp3", L"*.mp3", false},
      {L"song.ogg", L"*.mp3", false},
      {L"\u00e4.ogg", L"*.ogg", true},
      {L"\u00c4.ogg", L"\u00e4.ogg", false},  // only ASCII letters ignore case
      {L"a.mp3", L"?.mp3", true},
      {L"ab.mp3", L"?.mp3", false},
      {L"abc", L"*", true},
      {L"abc", L"a*b*c", true},
      {L"abxbc", L"a*bc", true},
      {L"abxbd", L"a*bc", false},
      {L"abc", L"**c", true},
      {L"abc", L"abc*", true},
      {L"abc", L"abcd", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WildcardMatch(c.name, c.pattern), c.matches)
        << c.name << " / " << c.pattern;
}

}  // namespace
