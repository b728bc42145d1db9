// ProSpeed.dll as the program meets it: loaded from the program's folder,
// its functions looked up by their plain names, working on real files.
#include "libs/prospeed/prospeed.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/library_call.h"

namespace {

using namespace std::string_literals;

// Fills a buffer before a call, so that a byte written outside the expected piece no longer equals
// it and shows.
constexpr std::uint8_t kGuard = 0xCC;

// The library takes and returns lengths as signed 32-bit integers; converting here also keeps the
// comparisons free of mixed signedness.
std::int32_t Size(const std::string& s) { return static_cast<std::int32_t>(s.size()); }

// Distinct bytes at every position, so that a piece from the wrong place shows.
std::string Content(std::size_t size) {
  std::string s(size, '\0');
  // 7 and 251 share no factor, so the values 0 to 250 each come once before the sequence repeats:
  // byte 36 is 252 % 251 = 1, byte 251 is 0 again. A piece shifted by a multiple of 251 would
  // therefore look the same.
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * 7 % 251);
  return s;
}

// Owns one file on disk for the length of a scope: the constructor writes it and the destructor
// deletes it by name. Keep one object per file, and keep it alive until the last call that reads
// the file.
class TempFile {
 public:
  explicit TempFile(const std::string& content) {
    char folder[MAX_PATH];
    char name[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // With 0 as the number, Windows picks an unused name and already creates the empty file, which
    // is why the open below must accept an existing one.
    GetTempFileNameA(folder, "psp", 0, name);
    path_ = name;
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    // The handle was opened with no sharing, so the library could not open the file while it is
    // still held here.
    CloseHandle(file);
  }
  ~TempFile() { DeleteFileA(path_.c_str()); }
  // The integer stands for the address of path_'s own characters, so it is good only as long as
  // this object lives.
  std::int32_t path() const { return LibraryArgument(path_.c_str()); }

 private:
  std::string path_;
};

// Loads the library once for the whole suite and keeps its functions as typed pointers in static
// members. They are valid from SetUpTestSuite until TearDownTestSuite frees the library.
class ProSpeed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module = LoadLibraryA(LIRENNO_PROGRAM_DIR "\\ProSpeed.dll");
    ASSERT_NE(module, nullptr);
    readFileFast = Get<decltype(&ReadFileFast)>("ReadFileFast");
    readFilePieceFast = Get<decltype(&ReadFilePieceFast)>("ReadFilePieceFast");
    findBytes = Get<decltype(&FindBytes)>("FindBytes");
    countStrings = Get<decltype(&CountStrings)>("CountStrings");
    replace = Get<decltype(&Replace)>("Replace");
  }
  static void TearDownTestSuite() { FreeLibrary(module); }

  // The assertion in SetUpTestSuite only leaves that function. Repeated here, it keeps a test body
  // from calling through pointers that were never set.
  void SetUp() override { ASSERT_NE(module, nullptr); }

  template <typename F>
  static F Get(const char* name) {
    // The type F comes from the header's declaration, so signature and calling convention follow
    // it. As decltype does not evaluate its operand, naming the function there needs no link to
    // the library.
    F f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    // An ASSERT would not compile here, since it returns without a value and this function returns
    // a pointer.
    EXPECT_NE(f, nullptr) << name;
    return f;
  }

  static inline HMODULE module;
  static inline decltype(&ReadFileFast) readFileFast;
  static inline decltype(&ReadFilePieceFast) readFilePieceFast;
  static inline decltype(&FindBytes) findBytes;
  static inline decltype(&CountStrings) countStrings;
  static inline decltype(&Replace) replace;
};

// The buffer holds `placed` at `offset` and the guard everywhere else.
void ExpectBuffer(const std::vector<std::uint8_t>& buffer, std::size_t offset, const std::string& placed) {
  // An empty `placed` means the whole buffer must still be guard. A failing ASSERT leaves only
  // this helper, and the calling test goes on with its next case.
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    bool inside = i >= offset && i < offset + placed.size();
    std::uint8_t expected = inside ? static_cast<std::uint8_t>(placed[i - offset]) : kGuard;
    ASSERT_EQ(buffer[i], expected) << "byte " << i;
  }
}

TEST_F(ProSpeed, ReadFileFastPlacesTheHeadOfTheFile) {
  struct Case {
    std::size_t fileSize;
    std::int32_t offset, count;
    std::int32_t result;
  };
  // The offset counts in the buffer, not in the file: {3000, 5, 100} puts the file's first 100
  // bytes at buffer[5] to buffer[104]. A file shorter than the count gives its own size, as 10 of
  // 1500.
  const Case cases[] = {
      {3000, 0, 1500, 1500}, {2000, 0, 2000, 2000}, {10, 0, 1500, 10},
      {0, 0, 1500, 0},       {3000, 5, 100, 100},   {3000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fileSize << " bytes, offset " << c.offset << ", count " << c.count);
    std::string content = Content(c.fileSize);
    TempFile file(content);
    // One byte more than the largest case fills, so that even a 2000-byte read has a guard byte
    // behind it.
    std::vector<std::uint8_t> buffer(2001, kGuard);
    EXPECT_EQ(readFileFast(file.path(), LibraryArgument(buffer.data()), c.offset, c.count), c.result);
    ExpectBuffer(buffer, c.offset, content.substr(0, c.result));
  }
}

TEST_F(ProSpeed, ReadFilePiecePlacesTheBytesAtThePosition) {
  struct Case {
    std::int32_t position, count;
    std::int32_t result;
  };
  const std::size_t fileSize = 300;
  // A position inside the file gives what is left, 300 - 250 = 50 bytes. At or past the end that
  // is 0, which is no error, while a negative position such as 100 - 128 = -28 gives -1.
  const Case cases[] = {
      {300 - 128, 128, 128}, {0, 128, 128}, {250, 128, 50},  // short: what is there
      {300, 128, 0},         {1000, 128, 0},                 // at and past the end
      {-1, 128, -1},         {100 - 128, 128, -1},           // a file shorter than the piece
  };
  std::string content = Content(fileSize);
  TempFile file(content);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position);
    std::vector<std::uint8_t> buffer(128 + 16, kGuard);
    EXPECT_EQ(readFilePieceFast(file.path(), LibraryArgument(buffer.data()), 0, c.count, c.position), c.result);
    // The test on the result must come first: substr throws for a start past the end, as 1000
    // would be, and for -1, which turns into a huge unsigned number.
    ExpectBuffer(buffer, 0, c.result > 0 ? content.substr(c.position, c.result) : "");
  }
}

TEST_F(ProSpeed, ReadsThatCannotBeDoneLeaveTheBufferAlone) {
  TempFile file(Content(100));
  char tempFolder[MAX_PATH];
  GetTempPathA(MAX_PATH, tempFolder);
  std::string missing = tempFolder + "lirenno no such file.mp3"s;
  std::vector<std::uint8_t> buffer(64, kGuard);
  const std::int32_t at = LibraryArgument(buffer.data());
  struct Case {
    const char* what;
    std::int32_t path, buffer, offset, count;
  };
  // The negative offset is paired with at + 8, so the sum is the buffer's own start. Memory there
  // is writable and the read would succeed, so only a check of the offset itself can give -1.
  const Case cases[] = {
      {"missing file", LibraryArgument(missing.c_str()), at, 0, 32},
      {"folder", LibraryArgument(tempFolder), at, 0, 32},
      {"no path", 0, at, 0, 32},
      {"no buffer", file.path(), 0, 0, 32},
      {"negative offset", file.path(), at + 8, -8, 32},
      {"negative count", file.path(), at, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readFileFast(c.path, c.buffer, c.offset, c.count), -1) << c.what;
    EXPECT_EQ(readFilePieceFast(c.path, c.buffer, c.offset, c.count, 0), -1) << c.what;
    ExpectBuffer(buffer, 0, "");
  }
}

TEST_F(ProSpeed, FindBytesAsTheMp3ReaderCallsIt) {
  struct Case {
    std::int32_t frameAt;  // -1: no frame
    std::int32_t result;
  };
  // The search covers bytes 0 to 1499, so a four-byte pattern can start at 1500 - 4 = 1496 at the
  // latest. At 1497 its last byte is byte 1500: present in the larger buffer but outside the
  // range, hence -1.
  const Case cases[] = {{0, 0}, {1, 1}, {700, 700}, {1496, 1496}, {1497, -1}, {-1, -1}};
  const std::string pattern = "TIT2";
  for (const Case& c : cases) {
    std::vector<std::uint8_t> buffer(2001, 0);
    if (c.frameAt >= 0) std::copy(pattern.begin(), pattern.end(), buffer.begin() + c.frameAt);
    std::int32_t found = findBytes(LibraryArgument(buffer.data()), 0, 1500, LibraryArgument(pattern.data()), 4);
    EXPECT_EQ(found, c.result) << c.frameAt;
  }
}

TEST_F(ProSpeed, SearchesStartAtTheOffsetAndCountFromTheBuffer) {
  // The pattern stands at 0, 8 and 14 in 18 bytes. Results count from the buffer's start, not from
  // the offset: a search from 1 gives 8, not 7. Counting 16 bytes from 1 ends before byte 17, the
  // last byte of the third occurrence, and leaves one.
  const std::string bytes = "TIT2....TIT2..TIT2"s;
  const std::int32_t at = LibraryArgument(bytes.data());
  const std::int32_t tit2 = LibraryArgument("TIT2");
  EXPECT_EQ(findBytes(at, 1, 17, tit2, 4), 8);
  EXPECT_EQ(findBytes(at, 9, 9, tit2, 4), 14);
  EXPECT_EQ(findBytes(at, 0, 17, LibraryArgument("TIT3"), 4), -1);
  EXPECT_EQ(countStrings(at, 0, 18, tit2, 4), 3);
  EXPECT_EQ(countStrings(at, 1, 16, tit2, 4), 1);  // the last one is cut off
  EXPECT_EQ(countStrings(at, 0, 18, LibraryArgument("x"), 1), 0);

  // In turn: null buffer, null pattern, negative offset, negative count and empty pattern, then
  // the last two for counting. There -1 sets a bad call apart from 0, a valid search without a
  // match.
  for (std::int32_t bad : {findBytes(0, 0, 4, tit2, 4), findBytes(at, 0, 4, 0, 4), findBytes(at, -1, 4, tit2, 4),
                           findBytes(at, 0, -4, tit2, 4), findBytes(at, 0, 4, tit2, 0),
                           countStrings(at, 0, 4, tit2, 0), countStrings(at, 0, -4, tit2, 4)}) {
    EXPECT_EQ(bad, -1);
  }
}

TEST_F(ProSpeed, ReplaceTurnsZeroBytesIntoTildesAsTheOggReaderNeeds) {
  std::string head = Content(2000);
  // Content already has a zero at every multiple of 251; this adds one at the last byte, so that
  // both ends of the range are covered.
  head[0] = head[1999] = '\0';
  std::vector<std::uint8_t> area(2200, 0);
  const char zero = 0;
  EXPECT_EQ(replace(LibraryArgument(head.data()), 2000, LibraryArgument(area.data()), LibraryArgument(&zero), 1,
                    LibraryArgument("~"), 1),
            2000);
  std::string expected = head;
  std::replace(expected.begin(), expected.end(), '\0', '~');
  EXPECT_EQ(std::string(area.begin(), area.begin() + 2000), expected);
  // The area was zero before the call, so a tilde here would mean that the replacing ran past the
  // 2000 bytes it was given.
  EXPECT_TRUE(std::all_of(area.begin() + 2000, area.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(ProSpeed, ReplaceWritesNothingBeyondTheReplacedBytes) {
  struct Case {
    std::string source, search, replacement, result;
  };
  const Case cases[] = {
      {"a\0b\0"s, "\0"s, "<>", "a<>b<>"},
      {"abcabc", "abc", "x", "xx"},
      {"abcabc", "b", "", "acac"},
      {"", "b", "x", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> target(32, kGuard);
    // A null replacement is valid together with length 0 and simply removes the matches. With
    // length 1 it is refused, as the list of bad calls below checks.
    std::int32_t replacement = c.replacement.empty() ? 0 : LibraryArgument(c.replacement.data());
    EXPECT_EQ(replace(LibraryArgument(c.source.data()), Size(c.source), LibraryArgument(target.data()),
                      LibraryArgument(c.search.data()), Size(c.search), replacement, Size(c.replacement)),
              Size(c.result))
        << c.source;
    ExpectBuffer(target, 0, c.result);
  }

  std::vector<std::uint8_t> target(8, kGuard);
  const std::int32_t source = LibraryArgument("abc");
  const std::int32_t out = LibraryArgument(target.data());
  const std::int32_t b = LibraryArgument("b");
  // Each call spoils one argument of a valid one: null source, target and search, empty search,
  // negative source length, null replacement with a length, negative replacement length. All share
  // one target, which must stay untouched.
  for (std::int32_t bad : {replace(0, 3, out, b, 1, b, 1), replace(source, 3, 0, b, 1, b, 1),
                           replace(source, 3, out, 0, 1, b, 1), replace(source, 3, out, b, 0, b, 1),
                           replace(source, -1, out, b, 1, b, 1), replace(source, 3, out, b, 1, 0, 1),
                           replace(source, 3, out, b, 1, b, -1)}) {
    EXPECT_EQ(bad, -1);
  }
  ExpectBuffer(target, 0, "");
}

// A piece whose end lies past the largest 32-bit integer or past the end of
// the address space: each call below would, with the sum wrapped, name the
// guarded buffer (or the first bytes of memory) instead.
TEST_F(ProSpeed, SumsThatWouldWrapGiveMinusOneAndTouchNothing) {
  const std::string content = "TIT2" + Content(60);
  TempFile file(content);
  std::vector<std::uint8_t> buffer(64, kGuard);
  const std::int32_t at = LibraryArgument(buffer.data());
  // An address from 2 GiB up would be negative as a signed integer. The offset made from it below
  // would then be refused for its sign, and the wrapping sum would go untested.
  ASSERT_GT(at, 0) << "the test needs its buffer below 2 GiB";
  // top + wrapsToBuffer is the buffer's address plus 2^32: wrapped, the buffer.
  const std::int32_t top = -16;
  const std::int32_t wrapsToBuffer = at + 16;
  const std::int32_t tit2 = LibraryArgument(content.data());
  const std::int32_t a = LibraryArgument("a");
  const std::string aaaa = "aaaa";
  struct Case {
    const char* what;
    std::int32_t result;
  };
  // The calls run while this array is filled, so the buffer is checked once after all of them.
  // INT32_MAX - 8 plus 16 is 8 too large. Address -2 is two bytes below 2^32, so four bytes from
  // there run past the end. In the last case 4 * 2^30 is 2^32, which is 0 in 32 bits and would
  // look like a result that fits.
  const Case cases[] = {
      {"ReadFileFast, address wraps", readFileFast(file.path(), top, wrapsToBuffer, 16)},
      {"ReadFileFast, offset + count", readFileFast(file.path(), at - 100, INT32_MAX - 8, 16)},
      {"ReadFilePieceFast, address wraps", readFilePieceFast(file.path(), top, wrapsToBuffer, 16, 0)},
      {"ReadFilePieceFast, position + count", readFilePieceFast(file.path(), at, 0, 16, INT32_MAX - 8)},
      {"FindBytes, address wraps", findBytes(top, wrapsToBuffer, 16, tit2, 4)},
      {"FindBytes, offset + count", findBytes(at, INT32_MAX - 8, 16, tit2, 4)},
      {"FindBytes, pattern wraps", findBytes(at, 0, 16, -2, 4)},
      {"CountStrings, address wraps", countStrings(top, wrapsToBuffer, 16, tit2, 4)},
      {"Replace, source wraps", replace(-2, 4, at, a, 1, a, 1)},
      {"Replace, target wraps", replace(LibraryArgument(aaaa.data()), 4, -2, a, 1, a, 1)},
      // 4 matches of 2^30 bytes each: a result of 4 GiB.
      {"Replace, result too long", replace(LibraryArgument(aaaa.data()), 4, at, a, 1, a, 1 << 30)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, -1) << c.what;
  ExpectBuffer(buffer, 0, "");

  // The largest pieces that fit are still served.
  EXPECT_EQ(readFilePieceFast(file.path(), at, 0, 16, INT32_MAX - 16), 0);  // past the end: nothing
  // Bytes and pattern start at the same address, and the range ends exactly with the content, so
  // the match is at 0.
  EXPECT_EQ(findBytes(tit2, 0, Size(content), tit2, 4), 0);
}

// The program's own way in: the library loaded at start-up, its functions
// called by name with integer arguments.
TEST_F(ProSpeed, CalledByNameThroughTheLibraryCall) {
  std::string content = "xxID3" + Content(50);
  TempFile file(content);
  std::vector<std::uint8_t> buffer(2001, 0);
  const std::int32_t at = LibraryArgument(buffer.data());
  // The file holds 5 + 50 = 55 bytes, fewer than the 1500 asked for. The search below depends on
  // this read, as it looks through the bytes placed here and finds the pattern behind "xx".
  EXPECT_EQ(CallLibrary("ProSpeed", "ReadFileFast", std::vector<std::int32_t>{file.path(), at, 0, 1500}), 55);
  EXPECT_EQ(CallLibrary("ProSpeed", "FindBytes", std::vector<std::int32_t>{at, 0, 1500, LibraryArgument("ID3"), 3}),
            2);
}

}  // namespace
