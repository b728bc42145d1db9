// The readers as the rename run calls them: on copies of the shared files,
// through ProSpeed.dll, with the work areas of a run.
#include "tags/tag_readers.h"

#include <gtest/gtest.h>

#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/program_libraries.h"
#include "tests/support/temp_tree.h"
#include "tests/tags/tag_bytes.h"

namespace {

using TagReaders = ProgramLibraries;

Text CopyOf(const TempTree& tree, const std::string& name) {
  const Text copy = tree.Path(name);
  EXPECT_TRUE(CopyFileA((kAudioDir + name).c_str(), copy.c_str(), FALSE)) << name;
  // The shared files are read-only; the copies must not be.
  SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
  return copy;
}

TagFields Read(const Text& path, ReadOnlyMemo& memo) {
  return LowerText(RightBytes(path, 4)) == ".ogg" ? ReadOggTags(path, memo) : ReadMp3Tags(path, memo);
}

Text AsText(const Bytes& bytes) { return Text(bytes.begin(), bytes.end()); }

TEST_F(TagReaders, EveryFileGivesItsExpectedFields) {
  SetDecimalPlaces(0);
  TempTree tree;
  for (const AudioFixture& fixture : LoadAudioFixtures()) {
    SCOPED_TRACE(fixture.name);
    ReadOnlyMemo memo;
    TagFields tags = Read(CopyOf(tree, fixture.name), memo);
    EXPECT_EQ(tags.title, fixture.expected.title);
    EXPECT_EQ(tags.artist, fixture.expected.artist);
    EXPECT_EQ(tags.album, fixture.expected.album);
    EXPECT_EQ(tags.track, fixture.expected.track);
    EXPECT_FALSE(memo.readOnlyCleared);
  }
}

TEST_F(TagReaders, AShortFileTakesNothingFromTheFileReadBefore) {
  SetDecimalPlaces(0);
  TempTree tree;
  const Text tagged = CopyOf(tree, "mutagen_v24_utf8.mp3");
  // "ID3" and a frame header cut short: without clearing, the bytes of the
  // file read before would complete them.
  const Text shortMp3 = tree.AddFile("short.mp3", "ID3\x04");
  const Text shortOgg = tree.AddFile("short.ogg", "OggS");
  const Text empty = tree.AddFile("empty.mp3", "");
  for (const Text& path : {shortMp3, shortOgg, empty}) {
    SCOPED_TRACE(path);
    ReadOnlyMemo memo;
    ASSERT_NE(Read(tagged, memo).title, "");
    EXPECT_EQ(Read(path, memo).title, "");
    EXPECT_EQ(Read(CopyOf(tree, "oggenc_lower.ogg"), memo).title, "Song");
    EXPECT_EQ(Read(path, memo).artist, "");
  }
}

TEST_F(TagReaders, ClearTheReadOnlyBitAndSayWhatTheyChanged) {
  TempTree tree;
  const Bytes ogg = B("OggS") + VorbisCommentHeader({"TITLE=T"});
  struct Case {
    Text name, bytes;
    DWORD attributes;
  } cases[] = {
      {"ro.ogg", AsText(ogg), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
      {"ro.mp3", "no tag at all", FILE_ATTRIBUTE_READONLY},
      {"plain.ogg", AsText(ogg), FILE_ATTRIBUTE_ARCHIVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Text path = tree.AddFile(c.name, c.bytes);
    SetFileAttributesA(path.c_str(), c.attributes);
    const DWORD before = GetFileAttributesA(path.c_str());
    ReadOnlyMemo memo;
    Read(path, memo);
    const bool wasReadOnly = (before & FILE_ATTRIBUTE_READONLY) != 0;
    EXPECT_EQ(memo.readOnlyCleared, wasReadOnly);
    if (wasReadOnly) {
      EXPECT_EQ(static_cast<DWORD>(memo.savedAttributes), before & ~FILE_ATTRIBUTE_READONLY);
    }
    EXPECT_EQ(GetFileAttributesA(path.c_str()), before & ~FILE_ATTRIBUTE_READONLY);
  }
}

TEST_F(TagReaders, AFileWhoseAttributesCannotBeReadIsNotTakenForReadOnly) {
  TempTree tree;
  for (const Text& missing : {tree.Path("gone.mp3"), tree.Path("gone.ogg"), Text("Q:\\\\bad|name.mp3")}) {
    SCOPED_TRACE(missing);
    ReadOnlyMemo memo;
    EXPECT_EQ(Read(missing, memo).title, "");
    EXPECT_FALSE(memo.readOnlyCleared);
  }
  EXPECT_EQ(ErrorMode(), 0);
}

}  // namespace
