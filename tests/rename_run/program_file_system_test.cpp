// The window program's file system under the engine, as the rename run uses
// it: on copies of the shared files and on files that vanished, lost their
// read-only mark for the rename or are too big for 32-bit positions, read
// through ProSpeed.dll at the error mode of the program's start.
#include "rename_run/program_file_system.h"

#include <gtest/gtest.h>

#include "rename/engine.h"
#include "rename_run/prospeed_source.h"
#include "runtime/core/errors.h"
#include "tags/mp3_tags.h"
#include "tags/vorbis_comments.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/fake_error_boxes.h"
#include "tests/support/temp_tree.h"
#include "tests/support/wine_unix.h"
#include "tests/tags/read_fields.h"
#include "tests/tags/tag_bytes.h"

namespace {

// At error mode 1, as at the program's start, a run-time warning would ask
// whether to go on, and Cancel would end the program mid-run: no check of
// the file system may raise one.
class ProgramFileSystemTest : public FakeErrorBoxes {
 protected:
  static void SetUpTestSuite() {
    proSpeed = LoadLibraryA(LIRENNO_PROGRAM_DIR "\\ProSpeed.dll");
    ASSERT_NE(proSpeed, nullptr);
  }
  static void TearDownTestSuite() {
    FreeLibrary(proSpeed);
    proSpeed = nullptr;
  }
  void TearDown() override {
    EXPECT_TRUE(shown().empty()) << shown().front().caption;
    EXPECT_EQ(ErrorMode(), 1);
    FakeErrorBoxes::TearDown();
  }

  // The tags as the engine reads them for the run.
  TagFields Read(const Text& path) {
    std::unique_ptr<ByteSource> file = files.Open(path);
    if (!file) return {};
    return AudioExtension(path) == ".mp3"
               ? Finished(Mp3TagsFromSource(*file, TextEncoding::cp1252, Search()), TextEncoding::cp1252)
               : Finished(OggTagsFromSource(*file, TextEncoding::cp1252), TextEncoding::cp1252);
  }

  EntryResult Rename(const Text& path, const Text& format = "%1") {
    RenameSettings settings{format, TextEncoding::cp1252, kWindowProgramNameRules};
    settings.search = Search();
    return RenameEntry(files, path, settings);
  }

  ByteSearch Search() {
    return [this](std::span<const std::uint8_t> window, std::span<const std::uint8_t> pattern) {
      return FindBytesIn(library, window, pattern);
    };
  }

  inline static HMODULE proSpeed = nullptr;
  ProSpeedLibrary library{CallLibraryOnWindowThread};
  ProgramFileSystem files{library};
};

Text CopyOf(const TempTree& tree, const std::string& name) {
  const Text copy = tree.Path(name);
  EXPECT_TRUE(CopyFileA((kAudioDir + name).c_str(), copy.c_str(), FALSE)) << name;
  // The shared files are read-only; the copies must not be.
  SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
  return copy;
}

Text AsText(const Bytes& bytes) { return Text(bytes.begin(), bytes.end()); }

Text Id3v1Trailer(const Text& title) {
  Text trailer = "TAG" + title;
  trailer.resize(128, '\0');
  return trailer;
}

// Defined first, so that it is the first read of the process, as the first
// file of the first run after start would be.
TEST_F(ProgramFileSystemTest, AFileThatVanishedSinceTheScanGivesNoTitleAndNoBox) {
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
    EXPECT_EQ(Read(gone).title, "");
    EXPECT_EQ(files.ReadOnly(gone), std::nullopt);
    EXPECT_EQ(Rename(gone).outcome, EntryOutcome::noTitle);
  }
  EXPECT_TRUE(tree.Bytes("Titel.mp3"));
  EXPECT_TRUE(tree.Bytes("elsewhere.ogg"));
}

// The trailer of a file of 2 GiB and more lies beyond the library's 32-bit
// positions. Each file is sparse: its first bytes hold a trailer with
// another title, where a position cut to 32 bits would land.
TEST_F(ProgramFileSystemTest, TheTrailerOfAFileOf2GiBAndMoreIsReadAtItsRealEnd) {
  TempTree tree;
  constexpr std::int64_t kGiB = std::int64_t{1} << 30;
  const std::int64_t sizes[] = {4 * kGiB + 1000, 2 * kGiB + 1000, 2 * kGiB - 1};
  for (std::int64_t size : sizes) {
    SCOPED_TRACE(size);
    const Text path = tree.AddFile("big.mp3", Text(872, '\0') + Id3v1Trailer("Wrong"));
    ASSERT_TRUE(MakeSparse(path, size, Id3v1Trailer("Right")));
    EXPECT_EQ(Read(path).title, "Right");
    DeleteFileA(path.c_str());
  }
}

TEST_F(ProgramFileSystemTest, EveryFileGivesItsExpectedFields) {
  TempTree tree;
  for (const AudioFixture& fixture : LoadAudioFixtures()) {
    SCOPED_TRACE(fixture.name);
    TagFields tags = Read(CopyOf(tree, fixture.name));
    EXPECT_EQ(tags.title, fixture.expected.title);
    EXPECT_EQ(tags.artist, fixture.expected.artist);
    EXPECT_EQ(tags.album, fixture.expected.album);
    EXPECT_EQ(tags.track, fixture.expected.track);
  }
}

TEST_F(ProgramFileSystemTest, AShortFileTakesNothingFromTheFileReadBefore) {
  TempTree tree;
  const Text tagged = CopyOf(tree, "mutagen_v24_utf8.mp3");
  // "ID3" and a frame header cut short: without clearing, the bytes of the
  // file read before would complete them.
  const Text shortMp3 = tree.AddFile("short.mp3", "ID3\x04");
  const Text shortOgg = tree.AddFile("short.ogg", "OggS");
  const Text empty = tree.AddFile("empty.mp3", "");
  for (const Text& path : {shortMp3, shortOgg, empty}) {
    SCOPED_TRACE(path);
    ASSERT_NE(Read(tagged).title, "");
    EXPECT_EQ(Read(path).title, "");
    EXPECT_EQ(Read(CopyOf(tree, "oggenc_lower.ogg")).title, "Song");
    EXPECT_EQ(Read(path).artist, "");
  }
}

// The read-only mark is taken off for the rename and given back under the
// name the file has afterwards, its other attributes untouched.
TEST_F(ProgramFileSystemTest, AReadOnlyFileKeepsItsAttributesUnderItsNewOrOldName) {
  TempTree tree;
  const Text ogg = AsText(OggVorbisHead({"TITLE=T"}));
  const Text mp3 = AsText(Id3v2Header(3) + TextFrame("TIT2", 0, B("M"))) + "payload";
  struct Case {
    Text name, bytes, format;
    DWORD attributes;
    EntryOutcome outcome;
    Text nameAfter;
  } cases[] = {
      {"ro.ogg", ogg, "%1", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, EntryOutcome::renamed, "T.ogg"},
      {"ro.mp3", mp3, "%1", FILE_ATTRIBUTE_READONLY, EntryOutcome::renamed, "M.mp3"},
      {"rono.mp3", "no tag at all", "%1", FILE_ATTRIBUTE_READONLY, EntryOutcome::noTitle, "rono.mp3"},
      // A name no file can have: the file system refuses the rename.
      {"refused.ogg", ogg, "%1 | x", FILE_ATTRIBUTE_READONLY, EntryOutcome::refused, "refused.ogg"},
      {"plain.ogg", ogg, "%1 plain", FILE_ATTRIBUTE_ARCHIVE, EntryOutcome::renamed, "T plain.ogg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Text path = tree.AddFile(c.name, c.bytes);
    SetFileAttributesA(path.c_str(), c.attributes);
    const DWORD before = GetFileAttributesA(path.c_str());
    EXPECT_EQ(files.ReadOnly(path), (c.attributes & FILE_ATTRIBUTE_READONLY) != 0);

    EXPECT_EQ(Rename(path, c.format).outcome, c.outcome);

    EXPECT_EQ(GetFileAttributesA(tree.Path(c.nameAfter).c_str()), before);
    EXPECT_EQ(tree.Bytes(c.nameAfter).value_or(""), c.bytes);
  }
}

TEST_F(ProgramFileSystemTest, ARefusedRenameGivesTheSystemsCode) {
  TempTree tree;
  const Text song = tree.AddFile("song.mp3", "song");
  tree.AddFile("taken.mp3", "taken");
  tree.AddFolder("Sub");
  const struct {
    Text from;
    Text to;
    Text reason;
  } cases[] = {
      {song, tree.Path("taken.mp3"), "Windows error 183"},
      {song, tree.Path("TAKEN.MP3"), "Windows error 183"},
      {tree.Path("missing.mp3"), tree.Path("new.mp3"), "Windows error 2"},
      {song, tree.Path("nowhere\\new.mp3"), "Windows error 3"},
      {song, tree.Path("Sub\\Moved.mp3"), ""},
  };
  for (const auto& c : cases) {
    const Result<> result = files.Rename(c.from, c.to);
    EXPECT_EQ(bool(result), c.reason.empty()) << c.to;
    EXPECT_EQ(result.reason(), c.reason) << c.to;
  }
  EXPECT_EQ(tree.Bytes("taken.mp3"), "taken");
  EXPECT_EQ(tree.Bytes("Sub\\Moved.mp3"), "song");

  const Text locked = tree.AddFile("locked.mp3", "locked");
  ImmutableFile lock(locked);
  if (!lock.locked()) GTEST_SKIP() << "chattr +i is not available here";
  EXPECT_EQ(files.Rename(locked, tree.Path("Title.mp3")).reason(), "Windows error 5");
  EXPECT_EQ(tree.Bytes("locked.mp3"), "locked");
}

// A call into the library that fails gives no bytes and is kept for the run
// to raise; the library is not asked again. Silenced, it is recorded at once.
TEST_F(ProgramFileSystemTest, ALibraryThatFailsGivesNoBytesAndIsKeptForTheRun) {
  static int calls = 0;
  const LibraryCaller missing = [](const Text&, const Text&, std::span<const std::int32_t>) {
    ++calls;
    return LibraryCallResult{247, "ProSpeed", -1};
  };
  TempTree tree;
  const Text path = CopyOf(tree, "mutagen_v24_utf8.mp3");
  ProSpeedLibrary failing(missing);
  ProgramFileSystem failingFiles(failing);
  std::uint8_t head[16];
  EXPECT_EQ(failingFiles.Open(path)->ReadAt(0, head), 0u);
  EXPECT_EQ(failingFiles.Open(path)->ReadAt(100, head), 0u);
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(failing.failure());
  EXPECT_EQ(failing.failure()->error, 247);
  EXPECT_EQ(failing.failure()->detail, "ProSpeed");
  EXPECT_TRUE(shown().empty());

  ProSpeedLibrary silenced(missing);
  {
    ScopedErrorMode silent(-1);
    EXPECT_EQ(silenced.Call("FindBytes", {}), -1);
  }
  EXPECT_FALSE(silenced.failure());
  EXPECT_EQ(LastError().code, 247);
  EXPECT_TRUE(shown().empty());
}

TEST_F(ProgramFileSystemTest, AFileWhoseAttributesCannotBeReadIsNotTakenForReadOnly) {
  for (const Text& invalid : {Text("Q:\\\\bad|name.mp3"), Text("Q:\\\\bad|name.ogg")}) {
    SCOPED_TRACE(invalid);
    EXPECT_EQ(files.ReadOnly(invalid), std::nullopt);
    EXPECT_FALSE(files.SetReadOnly(invalid, false));
    EXPECT_EQ(Rename(invalid).outcome, EntryOutcome::noTitle);
  }
}

}  // namespace
