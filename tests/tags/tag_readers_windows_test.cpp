// The readers as the rename run calls them: on copies of the shared files
// and on files that vanished or are too big for 32-bit positions, through
// ProSpeed.dll, at the error mode of the program's start.
#include "tags/tag_readers.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/fake_error_boxes.h"
#include "tests/support/temp_tree.h"
#include "tests/support/wine_unix.h"
#include "tests/tags/tag_bytes.h"

namespace {

// At error mode 1, as at the program's start, a run-time warning would ask
// whether to go on, and Cancel would end the program mid-run: the readers
// must never raise one.
class TagReaders : public FakeErrorBoxes {
 protected:
  static void SetUpTestSuite() {
    proSpeedLibrary = LoadLibraryA(LIRENNO_PROGRAM_DIR "\\ProSpeed.dll");
    ASSERT_NE(proSpeedLibrary, nullptr);
  }
  static void TearDownTestSuite() {
    FreeLibrary(proSpeedLibrary);
    proSpeedLibrary = nullptr;
  }
  void TearDown() override {
    EXPECT_TRUE(shown().empty()) << shown().front().caption;
    EXPECT_EQ(ErrorMode(), 1);
    FakeErrorBoxes::TearDown();
  }
};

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

Text Id3v1Trailer(const Text& title) {
  Text trailer = "TAG" + title;
  trailer.resize(128, '\0');
  return trailer;
}

// Defined first, so that it is the first read of the process, as the first
// file of the first run after start would be.
TEST_F(TagReaders, AFileThatVanishedSinceTheScanGivesNoTitleAndNoBox) {
  TempTree tree;
  const Text deleted = CopyOf(tree, "mutagen_v24_utf8.mp3");
  ASSERT_TRUE(DeleteFileA(deleted.c_str()));
  const Text moved = CopyOf(tree, "oggenc_lower.ogg");
  ASSERT_TRUE(MoveFileA(moved.c_str(), tree.Path("elsewhere.ogg").c_str()));
  // The second letter-case copy of a name whose file the run renamed already.
  const Text renamed = tree.AddFile("Lied.mp3", Text(200, 'x') + Id3v1Trailer("Lied"));
  ASSERT_TRUE(MoveFileA(renamed.c_str(), tree.Path("Titel.mp3").c_str()));
  for (const Text& gone : {deleted, moved, tree.Path("LIED.mp3"), tree.Path("Lied.ogg")}) {
    SCOPED_TRACE(gone);
    ReadOnlyMemo memo;
    EXPECT_EQ(Read(gone, memo).title, "");
    EXPECT_FALSE(memo.readOnlyCleared);
  }
}

// The trailer of a file of 2 GiB and more lies beyond the library's 32-bit
// positions. Each file is sparse: its first bytes hold a trailer with
// another title, where a position cut to 32 bits would land.
TEST_F(TagReaders, TheTrailerOfAFileOf2GiBAndMoreIsReadAtItsRealEnd) {
  TempTree tree;
  constexpr std::int64_t kGiB = std::int64_t{1} << 30;
  const std::int64_t sizes[] = {4 * kGiB + 1000, 2 * kGiB + 1000, 2 * kGiB - 1};
  for (std::int64_t size : sizes) {
    SCOPED_TRACE(size);
    const Text path = tree.AddFile("big.mp3", Text(872, '\0') + Id3v1Trailer("Wrong"));
    ASSERT_TRUE(MakeSparse(path, size, Id3v1Trailer("Right")));
    ReadOnlyMemo memo;
    EXPECT_EQ(ReadMp3Tags(path, memo).title, "Right");
    DeleteFileA(path.c_str());
  }
}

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
  for (const Text& invalid : {Text("Q:\\\\bad|name.mp3"), Text("Q:\\\\bad|name.ogg")}) {
    SCOPED_TRACE(invalid);
    ReadOnlyMemo memo;
    EXPECT_EQ(Read(invalid, memo).title, "");
    EXPECT_FALSE(memo.readOnlyCleared);
  }
}

}  // namespace
