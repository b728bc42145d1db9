// The main job on a folder as people have them: tags written by many
// taggers, letters that the program's code page lacks or cannot hold at all,
// Cyrillic file and folder names, a file that goes away after the scan and
// one that a player holds open. Afterwards every file is under its right
// name, or under its old name and listed in notag.txt, and none is lost.
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/driver.h"
#include "tests/e2e/shell.h"
#include "tests/support/answer_box.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temp_tree.h"

namespace {

const Text kProgramFolder = LIRENNO_PROGRAM_DIR;
const Text kOwnFixtures = LIRENNO_OWN_FIXTURE_DIR;

std::wstring WideFromCp1252(const Text& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                  static_cast<int>(wide.size())));
  return wide;
}

Text FileBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return Text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What a file of the folder must end as.
struct Expected {
  std::wstring source;  // where its bytes come from
  std::wstring copy;    // its name in the chosen folder (UTF-16, a subfolder allowed)
  std::wstring after;   // its name afterwards; empty when it must keep its name
};

// Holds a file open as a music player does: others may read and write it,
// but not rename or delete it.
class HeldOpen {
 public:
  explicit HeldOpen(const std::wstring& path)
      : file_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr)) {}
  ~HeldOpen() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool held() const { return file_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE file_;
};

TEST(CollectionRun, EveryFileEndsUnderItsRightNameOrListedUnderItsOldOne) {
  TempTree tree;
  const Text start = tree.AddFolder("Start");
  const Text musik = tree.AddFolder("Musik");
  const std::wstring folder = WideFromCp1252(musik) + L"\\";
  const std::wstring own = WideFromCp1252(kOwnFixtures) + L"\\";
  const std::wstring names = own + L"names\\";
  const std::wstring shared = WideFromCp1252(kAudioDir);
  // Not inside a test macro: it would quote the name as a narrow text.
  const std::wstring group = folder + L"Группа";
  ASSERT_TRUE(CreateDirectoryW(group.c_str(), nullptr));

  const std::vector<Expected> files = {
      {names + L"czech.mp3", L"czech.mp3", L"Rusalka, Mesícku.mp3"},
      {names + L"polish.ogg", L"polish.ogg", L"Lódz noca.ogg"},
      {names + L"utf16_czech.mp3", L"utf16_czech.mp3", L"Žlutoucký kun.mp3"},
      {names + L"greek_album.mp3", L"greek_album.mp3", L"Plain Title.mp3"},  // the album is not in the format
      {names + L"reserved.mp3", L"reserved.mp3", L"con_.mp3"},
      {names + L"cyrillic_title.mp3", L"cyrillic_title.mp3", L""},  // cannot be named
      {names + L"blank_title.mp3", L"blank_title.mp3", L""},        // no title
      {shared + L"id3v23_latin1.mp3", L"Кино.mp3", L"Mädchen.mp3"},
      {shared + L"lame_utf16.mp3", L"Группа\\Запись.mp3", L"Группа\\Song.mp3"},
      {shared + L"eyed3_v23_utf16.mp3", L"held.mp3", L""},  // refused: held open
      // Tags that real taggers write and old rippers wrote.
      {own + L"mp3\\eyed3_v24_cover_first.mp3", L"cover_first.mp3", L"Café del Mar.mp3"},
      {own + L"mp3\\blank_title_v1_trailer.mp3", L"v1_under_v2.mp3", L"Alter Titel.mp3"},
      {own + L"mp3\\v22_ripper.mp3", L"v22.mp3", L"Alte Platte.mp3"},
      {own + L"mp3\\v23_unsynchronised.mp3", L"unsync.mp3", L"Schöne Grüße ÿ.mp3"},
      {own + L"mp3\\v24_unsynchronised_frames.mp3", L"unsync_frames.mp3", L"Ÿes ÿ.mp3"},
      {own + L"ogg\\vorbis_cover_first.ogg", L"cover_first.ogg", L"Hinter dem Bild.ogg"},
      {own + L"ogg\\opus_cover_first.ogg", L"opus.ogg", L"Nach dem Cover.ogg"},
  };
  std::map<std::wstring, Text> bytes;
  for (const Expected& f : files) {
    ASSERT_TRUE(CopyFileW(f.source.c_str(), (folder + f.copy).c_str(), FALSE)) << f.source.size();
    SetFileAttributesW((folder + f.copy).c_str(), FILE_ATTRIBUTE_NORMAL);
    bytes[f.copy] = FileBytes(folder + f.copy);
    ASSERT_FALSE(bytes[f.copy].empty());
  }
  // Sorts first in the list, and is deleted once the list shows it.
  ASSERT_TRUE(CopyFileW((shared + L"mutagen_v24_utf8.mp3").c_str(), (folder + L"!gone.mp3").c_str(), FALSE));
  SetFileAttributesW((folder + L"!gone.mp3").c_str(), FILE_ATTRIBUTE_NORMAL);
  ListFoldersAbove(musik);
  tree.AddFile("Start\\config.dat", "\r\n" + musik + "\r\n");

  Program app(kProgramFolder, start);
  ASSERT_TRUE(app.started());
  const Shell shell = ShellOf(app);
  ASSERT_TRUE(Follows(shell, "%1", "Songtitel"));
  ASSERT_TRUE(AnswerFolderDialog(app, shell, musik, IDOK));
  const std::size_t total = files.size() + 1;
  ASSERT_TRUE(WaitUntil([&] { return ListEntries(shell.list).size() == total; }));
  const std::vector<Text> listed = ListEntries(shell.list);
  ASSERT_EQ(listed.front(), musik + "\\!gone.mp3");
  // The Cyrillic names are listed by their short names, which the code page holds.
  for (const Text& entry : listed) EXPECT_EQ(entry.find('?'), Text::npos) << entry;
  ASSERT_TRUE(DeleteFileW((folder + L"!gone.mp3").c_str()));

  {
    HeldOpen player(folder + L"held.mp3");
    ASSERT_TRUE(player.held());
    Click(shell.rename);
    const SeenBox question = AnswerBox("Hinweis:", app.id(), IDOK);
    EXPECT_EQ(question.body, std::to_string(total) + " Dateien werden nun nach diesem Schema umbenannt:\r''Songtitel''");
    const SeenBox report = AnswerBox("", app.id(), IDOK);
    // Renamed 14; no title: blank_title and the vanished one; refused: the
    // Cyrillic title and the held file.
    EXPECT_EQ(report.body,
              "14 Dateien wurden umbenannt! 2 Dateien enthielten\rkeinen Titel oder gar keinen Tag, 2 Dateien "
              "konnten nicht\rumbenannt werden. Diese Dateien wurden ignoriert und\reine Liste davon als NOTAG.TXT "
              "abgespeichert.");
    EXPECT_TRUE(WaitUntil([&] { return ListEntries(shell.list).empty(); }));
  }

  for (const Expected& f : files) {
    const std::wstring now = folder + (f.after.empty() ? f.copy : f.after);
    EXPECT_EQ(FileBytes(now), bytes[f.copy]) << "not found as expected: " << now.size();
    if (!f.after.empty()) {
      EXPECT_EQ(GetFileAttributesW((folder + f.copy).c_str()), INVALID_FILE_ATTRIBUTES);
    }
  }
  // Nothing more is there either: no copy, no half-done rename.
  std::size_t present = 0;
  for (const std::wstring& sub : {folder, group + L"\\"}) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((sub + L"*").c_str(), &entry);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++present;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
  EXPECT_EQ(present, files.size());
  // The files that kept their names are listed in list order, under the
  // entries the list showed.
  Text skipped;
  for (const Text& entry : listed) {
    const bool kept = entry.ends_with("\\!gone.mp3") || entry.ends_with("\\cyrillic_title.mp3") ||
                      entry.ends_with("\\blank_title.mp3") || entry.ends_with("\\held.mp3");
    if (kept) skipped += entry + "\r\n";
  }
  EXPECT_EQ(tree.Bytes("Start\\notag.txt"), skipped);
  EXPECT_EQ(app.Close(), 0u);
}

}  // namespace
