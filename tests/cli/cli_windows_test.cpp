// lirenno-cli.exe on a tree of non-Latin names, made and checked with the
// wide calls: plan, apply and undo.
#include <windows.h>

#include <string_view>

#include <gtest/gtest.h>

#include "cli/journal/journal.h"
#include "tests/support/journal_text.h"
#include "tests/tags/tag_bytes.h"
#include "text/text.h"

namespace {

// Starts the built program as a child process on folders under the temp directory, then compares
// its output, exit status and the files left on disk. The fixture makes a folder with a Cyrillic
// name for each test, Run starts the program and collects its output, and the helpers make and
// read files through the W calls. Paths are held as UTF-16 and expected output as UTF-8; Wide and
// Utf8 cross between the two. Apply must run before undo, which reads the journal that apply
// wrote.
Text U8(std::u8string_view s) { return Text(s.begin(), s.end()); }

// A character never takes more UTF-16 units than UTF-8 bytes, so utf8.size() units are enough:
// "Звезда" is 12 bytes and becomes 6 units. The call returns the units written, and the resize
// cuts the rest. Empty input gives 0 and so an empty string.
std::wstring Wide(const Text& utf8) {
  std::wstring wide(utf8.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                  static_cast<int>(wide.size())));
  return wide;
}

// Four bytes a unit is ample: one unit needs at most three bytes, and a surrogate pair makes four
// from two units. "Юг.MP3" gets room for 24 bytes and keeps 8.
Text Utf8(const std::wstring& wide) {
  Text text(wide.size() * 4, '\0');
  text.resize(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                                  static_cast<int>(text.size()), nullptr, nullptr));
  return text;
}

// A file that cannot be opened reads as empty, the same as an empty one, so a comparison proves
// something only when the expected bytes are not empty.
Text ReadAll(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  Text bytes;
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char chunk[65536];
  // ReadFile reports the end of the file as success with zero bytes, so the loop has to test got
  // as well as the result.
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  return bytes;
}

// CREATE_NEW fails on a name that is already there, so a test cannot overwrite its own files
// unnoticed. ASSERT_NE needs a void function and leaves only this one; the calling test goes on.
void WriteAll(const std::wstring& path, const Text& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// True for folders as well as files. The lookup follows the file system's rule on letter case;
// where the case itself matters, ListedName is used.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

struct Result {
  // Stays 99 when the process cannot be started; the tests expect 0, 1 or 2, so that shows as a
  // failure.
  DWORD status = 99;
  Text out;
};

class CliWindows : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its path with a backslash, so none is added. The process id keeps test
    // processes running side by side apart; tests within one process share the name, so TearDown
    // must remove the folder before the next SetUp creates it.
    root_ = std::wstring(temp) + L"lirenno-cli-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
    folder_ = root_ + L"\\" + Wide(U8(u8"Кино"));
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
  }
  void TearDown() override {
    WIN32_FIND_DATAW entry;
    // The inner folder goes first, because RemoveDirectoryW takes only an empty one. Files are
    // deleted one level deep, so deeper folders must be gone by now.
    for (const std::wstring& dir : {folder_, root_}) {
      HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &entry);
      if (find != INVALID_HANDLE_VALUE) {
        // FindFirstFileW has already filled entry, hence the test at the end. "." and ".." come up
        // too; DeleteFileW fails on folders and the loop goes on.
        do DeleteFileW((dir + L"\\" + entry.cFileName).c_str());
        while (FindNextFileW(find, &entry));
        FindClose(find);
      }
      RemoveDirectoryW(dir.c_str());
    }
    DeleteFileW((root_ + L".out.txt").c_str());
  }

  Result Run(const std::wstring& args) {
    // Beside the tree, not in it: the runs would count it.
    const std::wstring outPath = root_ + L".out.txt";
    DeleteFileW(outPath.c_str());
    // The TRUE here makes the handle inheritable, and the TRUE passed to CreateProcessW hands it
    // on; the child needs both to write to the file.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // CreateProcessW may write into the command line, so it gets a buffer of its own and not a
    // literal. With no program name in the first argument, the first quoted word names the
    // program, spaces included.
    std::wstring line = L"\"" + Wide(LIRENNO_CLI) + L"\" " + args;
    PROCESS_INFORMATION process{};
    Result result;
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
      // If the program still runs after 60 seconds, the exit code reads as STILL_ACTIVE (259),
      // which no test expects.
      WaitForSingleObject(process.hProcess, 60000);
      GetExitCodeProcess(process.hProcess, &result.status);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    // Text mode ends the lines with CR LF, as Windows programs do.
    for (char c : ReadAll(outPath))
      if (c != '\r') result.out += c;
    return result;
  }

  // Files that must stay out of the tree are named by adding a suffix to this path. TearDown
  // removes only .out.txt among them, so a test deletes its own journals placed there.
  std::wstring root_;
  std::wstring folder_;
};

TEST_F(CliWindows, PlanApplyAndUndoOnNonLatinNames) {
  const Text fixtures = Text(LIRENNO_OWN_FIXTURE_DIR) + "\\names\\";
  const Text title = ReadAll(Wide(fixtures + "cyrillic_title.mp3"));
  const Text czech = ReadAll(Wide(fixtures + "czech.mp3"));
  // A missing fixture would read as empty, and the comparisons with title below could then hold
  // for empty files.
  ASSERT_FALSE(title.empty());
  const std::wstring song = folder_ + L"\\" + Wide(U8(u8"песня.mp3"));
  const std::wstring second = folder_ + L"\\" + Wide(U8(u8"Юг.MP3"));
  const std::wstring dvorak = folder_ + L"\\x.mp3";
  WriteAll(song, title);
  WriteAll(second, title);
  WriteAll(dvorak, czech);
  const Text folder = Utf8(folder_) + "\\";
  const Text target = folder + U8(u8"Band - Звезда.mp3");
  // Both Cyrillic files carry the same tag, so the second one gets a number. Its .MP3 is expected
  // to become .mp3.
  const Text target2 = folder + U8(u8"Band - Звезда (2).mp3");
  const Text czechTarget = folder + U8(u8"Dvořák - Rusalka, Měsíčku.mp3");

  const Result plan = Run(L"plan \"" + root_ + L"\"");
  EXPECT_EQ(plan.status, 0u) << plan.out;
  // Reading ahead on threads changes nothing but the speed.
  EXPECT_EQ(Run(L"plan --jobs 1 \"" + root_ + L"\"").out, plan.out);
  // The order fits names compared without regard to case: x, then п (U+043F), then ю (U+044E). By
  // bare code point, Ю (U+042E) would come before п.
  const Text expected = "rename " + folder + "x.mp3 -> " + czechTarget + "\n" + "rename " + Utf8(song) + " -> " +
                        target + "\n" + "rename " + Utf8(second) + " -> " + target2 + "\n" +
                        "3 files: 3 to rename, 0 kept, 0 skipped\n";
  EXPECT_EQ(plan.out, expected);
  EXPECT_TRUE(Exists(song));

  // This journal lies inside the tree that apply is given, and TearDown clears it with the other
  // files in root_.
  const std::wstring journal = root_ + L"\\run.journal";
  const Result apply = Run(L"apply --journal \"" + journal + L"\" \"" + root_ + L"\"");
  EXPECT_EQ(apply.status, 0u) << apply.out;
  const Text renamed = "rename " + Utf8(second) + " -> " + target2 + ": renamed\n";
  EXPECT_NE(apply.out.find(renamed), Text::npos) << apply.out;
  EXPECT_EQ(ReadAll(Wide(target)), title);
  EXPECT_EQ(ReadAll(Wide(czechTarget)), czech);
  EXPECT_FALSE(Exists(song));

  const Result undo = Run(L"undo \"" + journal + L"\"");
  EXPECT_EQ(undo.status, 0u) << undo.out;
  EXPECT_EQ(ReadAll(song), title);
  EXPECT_EQ(ReadAll(second), title);
  EXPECT_EQ(ReadAll(dvorak), czech);
  EXPECT_FALSE(Exists(Wide(target)));
}

// Wine's file system ignores letter case, as NTFS does: targets that differ
// in case only are one name, planned with numbers, and apply does exactly
// what the plan said.
TEST_F(CliWindows, APlanWhereNamesIgnoreCaseIsWhatApplyDoes) {
  const char* tags[][2] = {{"Song", "Band"}, {"song", "band"}, {"SONG", "BAND"}};
  for (int i = 0; i < 3; ++i) {
    const Bytes tag = Id3v2Tag(3, TextFrame("TIT2", 0, B(tags[i][0])) + TextFrame("TPE1", 0, B(tags[i][1])));
    WriteAll(folder_ + L"\\" + std::to_wstring(i) + L".mp3", Text(tag.begin(), tag.end()));
  }
  const Text folder = Utf8(folder_) + "\\";
  // Each target keeps the letter case of its own tags, but the numbers run across all three: Song
  // takes the bare name, song gets (2) and SONG gets (3).
  const Text planned = "rename " + folder + "0.mp3 -> " + folder + "Band - Song.mp3\n" + "rename " + folder +
                       "1.mp3 -> " + folder + "band - song (2).mp3\n" + "rename " + folder + "2.mp3 -> " + folder +
                       "BAND - SONG (3).mp3\n";
  const Result plan = Run(L"plan \"" + folder_ + L"\"");
  EXPECT_EQ(plan.status, 0u) << plan.out;
  EXPECT_EQ(plan.out, planned + "3 files: 3 to rename, 0 kept, 0 skipped\n");
  const std::wstring journal = root_ + L".case.journal";
  const Result apply = Run(L"apply --journal \"" + journal + L"\" \"" + folder_ + L"\"");
  DeleteFileW(journal.c_str());
  EXPECT_EQ(apply.status, 0u) << apply.out;
  EXPECT_NE(apply.out.find("3 files: 3 renamed, 0 kept, 0 skipped, 0 refused"), Text::npos) << apply.out;
  for (const char* name : {"Band - Song.mp3", "band - song (2).mp3", "BAND - SONG (3).mp3"})
    EXPECT_TRUE(Exists(Wide(folder + name))) << name;
}

// The name a folder holds for a file, in the letter case it has there.
Text ListedName(const std::wstring& path) {
  WIN32_FIND_DATAW entry;
  // Without a wildcard the search looks for this one name, and cFileName comes from the folder,
  // not from the path asked for: "band - song.mp3" can return "Band - Song.mp3".
  HANDLE find = FindFirstFileW(path.c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return Text();
  FindClose(find);
  return Utf8(entry.cFileName);
}

// Where names ignore case, a name corrected in case only goes through a
// name between; folders from tags below --into are made and taken away again.
TEST_F(CliWindows, CaseOnlyRenamesAndFoldersFromTags) {
  const Bytes tag = Id3v2Tag(3, TextFrame("TIT2", 0, B("Song")) + TextFrame("TPE1", 0, B("Band")) +
                                     TextFrame("TALB", 0, B("Album")));
  WriteAll(folder_ + L"\\band - song.mp3", Text(tag.begin(), tag.end()));
  const std::wstring journal = root_ + L".names.journal";
  const Result apply = Run(L"apply --journal \"" + journal + L"\" \"" + folder_ + L"\"");
  EXPECT_EQ(apply.status, 0u) << apply.out;
  // The path asked for is the old spelling, which Exists would find before and after the rename
  // alike.
  EXPECT_EQ(ListedName(folder_ + L"\\band - song.mp3"), "Band - Song.mp3");
  EXPECT_EQ(ParseJournalText(ReadAll(journal)).renames.size(), 2u);  // through a name between
  const Result undo = Run(L"undo \"" + journal + L"\"");
  DeleteFileW(journal.c_str());
  EXPECT_EQ(undo.status, 0u) << undo.out;
  EXPECT_EQ(ListedName(folder_ + L"\\band - song.mp3"), "band - song.mp3");

  const std::wstring library = root_ + L"\\library";
  const std::wstring into = root_ + L".into.journal";
  // The format reaches the program with one backslash and one slash, and both are expected to part
  // folders: Band\Album\Song.mp3.
  const Result moved = Run(L"apply --journal \"" + into + L"\" --into \"" + library +
                           L"\" --format \"{artist}\\{album}/{title}\" \"" + folder_ + L"\"");
  EXPECT_EQ(moved.status, 0u) << moved.out;
  EXPECT_TRUE(Exists(library + L"\\Band\\Album\\Song.mp3")) << moved.out;
  const Result back = Run(L"undo \"" + into + L"\"");
  DeleteFileW(into.c_str());
  EXPECT_EQ(back.status, 0u) << back.out;
  EXPECT_TRUE(Exists(folder_ + L"\\band - song.mp3"));
  // The library folder did not exist before apply, so undo has to remove it along with Band and
  // Album.
  EXPECT_FALSE(Exists(library));
}

// The JSON objects and exit codes are those of Linux. (A name with a
// surrogate without its pair, which Windows allows, cannot be made under
// Wine: its Unix file names refuse it. Its way through the conversions is
// tested on its own.)
TEST_F(CliWindows, JsonObjectsAndExitCodesAsOnLinux) {
  const Text fixtures = Text(LIRENNO_OWN_FIXTURE_DIR) + "\\names\\";
  const Text czech = ReadAll(Wide(fixtures + "czech.mp3"));
  const std::wstring song = folder_ + L"\\a.mp3";
  WriteAll(song, czech);
  WriteAll(folder_ + L"\\blank.mp3", ReadAll(Wide(fixtures + "blank_title.mp3")));
  // Not counted among the 2 files of the summary, but under other_files as ".jpg":1.
  WriteAll(folder_ + L"\\cover.jpg", "jpeg");
  // Only backslashes are doubled; letters such as ř are expected in the output as plain UTF-8, not
  // as escapes.
  auto json = [](const Text& path) {
    Text out;
    for (char c : path) out += c == '\\' ? Text("\\\\") : Text(1, c);
    return out;
  };
  const Text folder = json(Utf8(folder_) + "\\");
  const Text target = folder + U8(u8"Dvořák - Rusalka, Měsíčku.mp3");

  const Result plan = Run(L"plan --json \"" + folder_ + L"\"");
  EXPECT_EQ(plan.status, 0u) << plan.out;
  const Text planned = "{\"type\":\"file\",\"command\":\"plan\",\"path\":\"" + folder + "a.mp3\",\"new\":\"" + target +
                       "\",\"outcome\":\"planned\",\"reason\":null,\"tags\":{\"title\":\"";
  EXPECT_TRUE(plan.out.starts_with(planned)) << plan.out;
  EXPECT_NE(plan.out.find("{\"type\":\"file\",\"command\":\"plan\",\"path\":\"" + folder +
                          "blank.mp3\",\"new\":null,\"outcome\":\"skipped\",\"reason\":\"no title\""),
            Text::npos)
      << plan.out;
  EXPECT_TRUE(plan.out.ends_with("{\"type\":\"summary\",\"command\":\"plan\",\"files\":2,\"planned\":1,\"kept\":0,"
                                 "\"skipped\":1,\"failed\":0,\"stopped\":false,\"not_reached\":0,\"other_files\":{\".jpg\":1},\"pictures_stayed\":0,\"companions\":0,\"copied\":0,\"copy_bytes\":0}\n"))
      << plan.out;
  // The same folder gave 0 above; with --strict the skipped blank.mp3 makes it 1.
  EXPECT_EQ(Run(L"plan --strict \"" + folder_ + L"\"").status, 1u);

  const std::wstring journal = root_ + L".journal";
  const Result apply = Run(L"apply --json --journal \"" + journal + L"\" \"" + folder_ + L"\"");
  EXPECT_EQ(apply.status, 0u) << apply.out;
  EXPECT_NE(apply.out.find("\"outcome\":\"renamed\""), Text::npos) << apply.out;
  EXPECT_FALSE(Exists(song));
  const Result undo = Run(L"undo --json \"" + journal + L"\"");
  DeleteFileW(journal.c_str());
  EXPECT_EQ(undo.status, 0u) << undo.out;
  // Undo reports the move it makes, so path is the name apply gave and new is the original one.
  EXPECT_EQ(undo.out,
            "{\"type\":\"file\",\"command\":\"undo\",\"path\":\"" + target + "\",\"new\":\"" + folder +
                "a.mp3\",\"outcome\":\"undone\",\"reason\":null}\n"
                "{\"type\":\"summary\",\"command\":\"undo\",\"undone\":1,\"not_undone\":0,\"already_back\":0,\"stopped\":false}\n");
  EXPECT_EQ(ReadAll(song), czech);

  // Written only now, so that it does not change the counts above. A file that cannot be read
  // gives 1 even without --strict.
  WriteAll(folder_ + L"\\broken.flac", "no audio here");
  const Result broken = Run(L"plan \"" + folder_ + L"\"");
  EXPECT_EQ(broken.status, 1u);
  EXPECT_NE(broken.out.find("broken.flac: cannot be read (not a FLAC file)"), Text::npos) << broken.out;
  EXPECT_EQ(Run(L"plan --fromat x \"" + folder_ + L"\"").status, 2u);
}

// A path that does not exist gives 2, like a mistyped option, and not the 1 of an unreadable file.
TEST_F(CliWindows, MissingFolderIsBadUsage) {
  const Result plan = Run(L"plan \"" + root_ + L"\\" + Wide(U8(u8"нет")) + L"\"");
  EXPECT_EQ(plan.status, 2u);
  EXPECT_NE(plan.out.find("lirenno-cli: "), Text::npos) << plan.out;
}

}  // namespace
