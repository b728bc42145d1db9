// The rename run on real folder trees, as the program runs it: a list box of
// full paths, the format in force, the boxes answered by another thread.
#include "rename_run/rename_run.h"

#include <map>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "rename/name_format.h"
#include "rename/target_names.h"
#include "rename_run/preview.h"
#include "runtime/directories.h"
#include "runtime/window_services.h"
#include "runtime/window_state.h"
#include "tests/support/answer_box.h"
#include "tests/support/fake_error_boxes.h"
#include "tests/support/program_libraries.h"
#include "tests/support/temp_tree.h"
#include "tests/support/wine_unix.h"
#include "tests/tags/tag_bytes.h"
#include "text/case_folding.h"
#include "text/path_parts.h"

namespace {

Text AsText(const Bytes& bytes) { return Text(bytes.begin(), bytes.end()); }

// An MP3 file with an ID3v2.3 tag (no title frame when title is empty),
// followed by payload, which tells the files apart.
Text Mp3(const Text& title, const Text& artist, const Text& payload) {
  Bytes tag = Id3v2Header(3);
  if (!title.empty()) tag = tag + TextFrame("TIT2", 0, B(title));
  if (!artist.empty()) tag = tag + TextFrame("TPE1", 0, B(artist));
  return AsText(tag) + payload;
}

// Unlike Mp3, this writes both comments even when they are empty: an empty title becomes a bare
// "TITLE=", which the run must treat like a missing one.
Text Ogg(const Text& title, const Text& artist, const Text& payload) {
  return AsText(OggVorbisHead({"TITLE=" + title, "ARTIST=" + artist})) + payload;
}

// A file of the repository's own fixtures, tagged by a real tagger.
Text OwnFixture(const Text& name) {
  HANDLE file = CreateFileA((Text(LIRENNO_OWN_FIXTURE_DIR) + "\\names\\" + name).c_str(), GENERIC_READ,
                            FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE) << name;
  // One read of at most 4096 bytes has to take in the whole fixture; the text is then cut to the
  // bytes that really came.
  Text bytes(4096, '\0');
  DWORD got = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(file);
  bytes.resize(got);
  return bytes;
}

// Ask this of existing files: for a missing one GetFileAttributesA returns
// INVALID_FILE_ATTRIBUTES, in which the read-only bit is set as well.
bool IsReadOnly(const Text& path) { return (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY) != 0; }

// What the answering thread saw of the two boxes of a run. After Cancel, report keeps its initial
// state, as no closing report is waited for.
struct RunSeen {
  SeenBox question;
  SeenBox report;
};

// Gives each test real controls in the main window and a temporary folder tree. A test adds files,
// puts their paths in the list box with List, calls Run and then compares the tree, the list,
// notag.txt and the texts of the boxes.
class RenameRunTest : public ProgramLibraries {
 protected:
  void SetUp() override {
    const HINSTANCE module = GetModuleHandleA(nullptr);
    // LBS_SORT means that entries stand in sorted order, not in the order they were added. Tests
    // that expect several lines in notag.txt therefore take the order from Listed.
    fileList = CreateControl("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_SORT | LBS_HASSTRINGS, 100, 3,
                             290, 127, MainWindow(), 0, module, 0);
    formatEdit = CreateControl("EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 100, 132, 290, 16, MainWindow(),
                               0, module, 0);
    previewLabel = CreateLabel(MainWindow(), "", 100, 154, 350, 18);
    startFolder = tree.root();
    noTagPath = tree.Path("notag.txt");
    // Comes last because it writes to the edit field and to the preview label, which must both
    // exist by then.
    SetFormat("%2 - %1");
  }
  void TearDown() override {
    RemoveWindow(fileList);
    RemoveWindow(formatEdit);
    RemoveWindow(previewLabel);
  }

  // Changes the edit field, formatText and preview together. RenameRun is handed the last two and
  // not the edit field, so setting just one of them would let the question show another format
  // than the one used.
  void SetFormat(const Text& format) {
    SetWindowTextA(formatEdit, format.c_str());
    formatText = format;
    preview = RefreshPreview(formatEdit, previewLabel);
  }
  // Adds to what is listed already and clears nothing; a second run in the same test relies on the
  // first having emptied the list.
  void List(const std::vector<Text>& entries) {
    for (const Text& entry : entries) SendMessageA(fileList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  }
  std::vector<Text> Listed() {
    std::vector<Text> entries;
    for (int i = 0; i < SendMessageA(fileList, LB_GETCOUNT, 0, 0); ++i) entries.push_back(ListItemText(fileList, i));
    return entries;
  }
  // "(none)" tells a missing file from an empty one, which a run without skipped files leaves
  // behind. The name is fixed, so this does not follow a test that points noTagPath elsewhere.
  Text NoTag() { return tree.Bytes("notag.txt").value_or("(none)"); }

  // Runs the rename run while the user answers the question with answer and
  // the closing report with OK.
  RunSeen Run(int answer = IDOK) {
    RunSeen seen;
    // RenameRun does not return while its boxes are open, so the answers have to come from a
    // second thread that is started first. It writes to seen by reference, and the join must come
    // before seen is returned.
    std::thread user([&] {
      seen.question = AnswerBox("Hinweis:", GetCurrentProcessId(), answer);
      if (answer == IDOK) seen.report = AnswerBox("", GetCurrentProcessId(), IDOK);
    });
    RenameRun(fileList, formatText, preview, noTagPath, startFolder);
    user.join();
    return seen;
  }

  TempTree tree;
  HWND fileList = nullptr;
  HWND formatEdit = nullptr;
  HWND previewLabel = nullptr;
  Text formatText;  // the format in force and its preview, as the input loop keeps them
  Text preview;
  Text startFolder;
  Text noTagPath;
};

TEST_F(RenameRunTest, RenamesEveryFileAfterItsTagsInItsOwnFolder) {
  tree.AddFolder("Sub");
  const Text ro = tree.AddFile("ro.mp3", Mp3("RO", "Band", "ro"));
  const Text roUntagged = tree.AddFile("rono.ogg", Ogg("", "Band", "rono"));
  SetFileAttributesA(ro.c_str(), FILE_ATTRIBUTE_READONLY);
  SetFileAttributesA(roUntagged.c_str(), FILE_ATTRIBUTE_READONLY);
  // a, b and c share one target name and have to be told apart by numbers, while d has the same
  // stem but another extension and needs none. "Band - Kept.mp3" bears its target name already,
  // and "band - case.mp3" differs from its own in letter case alone; neither may be taken for an
  // obstacle to itself and get a 2.
  List({tree.AddFile("a.mp3", Mp3("Song", "Band", "a")), tree.AddFile("b.mp3", Mp3("Song", "Band", "b")),
        tree.AddFile("c.mp3", Mp3("Song", "Band", "c")), tree.AddFile("d.ogg", Ogg("Song", "Band", "d")),
        tree.AddFile("Sub\\e.MP3", Mp3("Deep", "Band", "e")),
        tree.AddFile("Band - Kept.mp3", Mp3("Kept", "Band", "kept")),
        tree.AddFile("band - case.mp3", Mp3("Case", "Band", "case")),
        tree.AddFile("untagged.mp3", Mp3("", "Band", "untagged")), tree.AddFile("readme.txt", "text"), ro,
        roUntagged});
  // Read before the run, which empties the list; the expected notag.txt is built from it further
  // down.
  const std::vector<Text> listed = Listed();
  // Moves away from the start folder, so that the last check of this test shows the run setting
  // the current directory back.
  ChangeDirectory(tree.Path("Sub"));

  const RunSeen seen = Run();

  EXPECT_EQ(seen.question.body, "11 Dateien werden nun nach diesem Schema umbenannt:\r''Interpret - Songtitel''");
  EXPECT_EQ(seen.question.icon, LoadIconA(nullptr, IDI_INFORMATION));
  EXPECT_EQ(seen.question.buttons.size(), 2u);
  struct Expected {
    Text name, payload;
  } files[] = {
      {"Band - Song.mp3", "a"},      {"Band - Song2.mp3", "b"},     {"Band - Song3.mp3", "c"},
      {"Band - Song.ogg", "d"},      {"Sub\\Band - Deep.mp3", "e"}, {"Band - Kept.mp3", "kept"},
      {"band - case.mp3", "case"},   {"untagged.mp3", "untagged"},  {"readme.txt", "text"},
      {"Band - RO.mp3", "ro"},       {"rono.ogg", "rono"},
  };
  // The tag stands at the front of a file and the payload at its end, so the ending shows which
  // original now bears the name.
  for (const Expected& f : files) {
    const std::optional<Text> bytes = tree.Bytes(f.name);
    ASSERT_TRUE(bytes) << f.name;
    EXPECT_TRUE(bytes->ends_with(f.payload)) << f.name << ": " << *bytes;
  }
  // The mark has to survive a rename as well as a skipped file, and must not spread to files that
  // had none.
  EXPECT_TRUE(IsReadOnly(tree.Path("Band - RO.mp3")));
  EXPECT_TRUE(IsReadOnly(roUntagged));
  EXPECT_FALSE(IsReadOnly(tree.Path("Band - Song.mp3")));

  // The skipped paths are expected in list order, each closed by CR LF. The text file counts as
  // untagged like the two audio files without a title.
  Text skipped;
  for (const Text& entry : listed)
    if (entry == tree.Path("untagged.mp3") || entry == tree.Path("readme.txt") || entry == roUntagged)
      skipped += entry + "\r\n";
  EXPECT_EQ(NoTag(), skipped);
  // 11 entries less 3 skipped gives 8, which includes the two files that kept the names they had.
  EXPECT_EQ(seen.report.body,
            "8 Dateien wurden umbenannt! 3 Dateien enthielten\rkeinen Titel oder gar keinen Tag. Diese Dateien "
            "wurden ignoriert und\reine Liste davon als NOTAG.TXT abgespeichert.");
  EXPECT_EQ(seen.report.icon, LoadIconA(nullptr, IDI_EXCLAMATION));
  EXPECT_EQ(seen.report.buttons.size(), 1u);
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(CurrentDirectory(), startFolder);
}

TEST_F(RenameRunTest, ANameHeldByAnEmptyFileOrAFolderIsTakenToo) {
  tree.AddFolder("Band - Folder.mp3");
  tree.AddFile("Band - Empty.mp3", "");
  // Both plain targets are occupied, one by a folder and one by a file of no bytes. A check that
  // looked for files alone, or for contents, would miss one of them; both songs have to move on to
  // the number 2.
  List({tree.AddFile("f.mp3", Mp3("Folder", "Band", "f")), tree.AddFile("g.mp3", Mp3("Empty", "Band", "g"))});

  const RunSeen seen = Run();

  EXPECT_EQ(tree.Bytes("Band - Folder2.mp3").value_or(""), Mp3("Folder", "Band", "f"));
  EXPECT_EQ(tree.Bytes("Band - Empty2.mp3").value_or(""), Mp3("Empty", "Band", "g"));
  // Compared without value_or, so that a deleted file, which gives no value, would fail here
  // instead of passing as empty.
  EXPECT_EQ(tree.Bytes("Band - Empty.mp3"), Text());
  EXPECT_TRUE(GetFileAttributesA(tree.Path("Band - Folder.mp3").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(seen.report.body, "Alle 2 Dateien wurden umbenannt!");
  EXPECT_EQ(seen.report.icon, LoadIconA(nullptr, IDI_INFORMATION));
  EXPECT_EQ(NoTag(), "");  // created afresh, and empty after a clean run
}

TEST_F(RenameRunTest, ASecondRunOverTheRenamedFilesChangesNothing) {
  List({tree.AddFile("a.mp3", Mp3("Song", "Band", "a")), tree.AddFile("b.mp3", Mp3("Song", "Band", "b")),
        tree.AddFile("c.mp3", Mp3("Song", "Band", "c"))});
  Run();
  const char* names[] = {"Band - Song.mp3", "Band - Song2.mp3", "Band - Song3.mp3"};
  // The first run emptied the list, so the files are listed again under their new names.
  for (const char* name : names) List({tree.Path(name)});

  const RunSeen seen = Run();

  // For "Band - Song2.mp3" the plain name is taken and the next candidate is the name it has. It
  // must stop there and count as renamed; if its own name counted as taken, it would move on to a
  // free number such as 4.
  EXPECT_EQ(seen.report.body, "Alle 3 Dateien wurden umbenannt!");
  const char* payloads[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(tree.Bytes(names[i]).value_or(""), Mp3("Song", "Band", payloads[i])) << names[i];
  EXPECT_FALSE(tree.Bytes("Band - Song4.mp3"));
}

TEST_F(RenameRunTest, TheReportSaysSoWhenNotagTxtCannotBeWritten) {
  // The parent folder does not exist, so the file cannot be created there.
  noTagPath = tree.Path("no such folder\\notag.txt");
  List({tree.AddFile("a.mp3", Mp3("Song", "Band", "a")), tree.AddFile("b.mp3", Mp3("", "", "b"))});

  const RunSeen seen = Run();

  EXPECT_EQ(seen.report.body,
            "1 Dateien wurden umbenannt! 1 Dateien enthielten\rkeinen Titel oder gar keinen Tag. Diese Dateien "
            "wurden ignoriert und\reine Liste davon konnte nicht als NOTAG.TXT gespeichert werden.");
  // The failed list does not hold up the renaming of the tagged file.
  EXPECT_TRUE(tree.Bytes("Band - Song.mp3"));
}

TEST_F(RenameRunTest, ARefusedRenameIsReportedAndNeverCountedAsRenamed) {
  struct Case {
    Text format;
    bool locked;
  } cases[] = {
      {"%2 - %1", true},   // the file system refuses to move it
      {"%1 | %2", false},  // the format makes a name no file can have
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    SetFormat(c.format);
    const Text file = tree.AddFile("h.mp3", Mp3("Locked", "Band", "h"));
    // Optional, so that the lock can be given up in the middle of the loop body, before the file
    // is deleted.
    std::optional<ImmutableFile> lock;
    if (c.locked) {
      lock.emplace(file);
      if (!lock->locked()) {
        ADD_FAILURE() << "could not make " << file << " immutable";
        continue;
      }
    }
    List({file});

    const RunSeen seen = Run();

    EXPECT_EQ(tree.Bytes("h.mp3").value_or(""), Mp3("Locked", "Band", "h"));
    // A refused file is listed in notag.txt too, although the report counts it apart from the
    // untagged ones: 1 - 0 - 1 = 0 renamed.
    EXPECT_EQ(NoTag(), file + "\r\n");
    EXPECT_EQ(seen.report.body,
              "0 Dateien wurden umbenannt! 0 Dateien enthielten\rkeinen Titel oder gar keinen Tag, 1 Dateien "
              "konnten nicht\rumbenannt werden. Diese Dateien wurden ignoriert und\reine Liste davon als "
              "NOTAG.TXT abgespeichert.");
    // The lock has to go before the file can be deleted, and the file has to go before the next
    // case creates h.mp3 anew.
    lock.reset();
    DeleteFileA(file.c_str());
  }
}

// The run reads the list in its own form, UTF-16: every code page 1252
// letter of a path must come back as it was listed.
TEST_F(RenameRunTest, PathsWithLettersBeyondAsciiAreRenamedAndListedByteForByte) {
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows, and "\xDFe" would be read as one number. In code page 1252 the bytes 80 and 9F stand
  // for characters above U+00FF, so merely widening bytes to UTF-16 and back would not match the
  // conversion of the list box.
  tree.AddFolder("Gr\xF6\xDF" "e \x80\x9F\xFF");
  const Text untagged = tree.AddFile("Gr\xF6\xDF" "e \x80\x9F\xFF\\\xE4.mp3", Mp3("", "Band", "u"));
  List({tree.AddFile("Gr\xF6\xDF" "e \x80\x9F\xFF\\\xC4rger.ogg", Ogg("Lied", "Band", "o")), untagged});

  const RunSeen seen = Run();

  EXPECT_EQ(tree.Bytes("Gr\xF6\xDF" "e \x80\x9F\xFF\\Band - Lied.ogg").value_or(""), Ogg("Lied", "Band", "o"));
  EXPECT_EQ(NoTag(), untagged + "\r\n");
  EXPECT_EQ(tree.Bytes("Gr\xF6\xDF" "e \x80\x9F\xFF\\\xE4.mp3").value_or(""), Mp3("", "Band", "u"));
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(seen.report.body,
            "1 Dateien wurden umbenannt! 1 Dateien enthielten\rkeinen Titel oder gar keinen Tag. Diese Dateien "
            "wurden ignoriert und\reine Liste davon als NOTAG.TXT abgespeichert.");
}

TEST_F(RenameRunTest, CancelLeavesEverythingAsItWas) {
  // An earlier notag.txt shows whether the file is touched before the question is answered; it
  // must be replaced after OK at the earliest.
  tree.AddFile("notag.txt", "earlier\r\n");
  const Text a = tree.AddFile("a.mp3", Mp3("Song", "Band", "a"));
  const Text b = tree.AddFile("b.mp3", Mp3("", "", "b"));
  List({a, b});

  const RunSeen seen = Run(IDCANCEL);

  // Makes sure that the question did appear, since the checks below would also hold for a run that
  // did nothing at all.
  EXPECT_NE(seen.question.box, nullptr);
  EXPECT_EQ(tree.Bytes("a.mp3").value_or(""), Mp3("Song", "Band", "a"));
  EXPECT_FALSE(tree.Bytes("Band - Song.mp3"));
  EXPECT_EQ(Listed(), (std::vector<Text>{a, b}));
  EXPECT_EQ(NoTag(), "earlier\r\n");
}

// ProSpeed.dll cannot be loaded: the first read fails, the entry stays
// listed, nothing is renamed, and the program ends with the library's error,
// raised on the program thread.
TEST_F(RenameRunTest, ALibraryThatCannotBeLoadedEndsTheProgramAndRenamesNothing) {
  const Text a = tree.AddFile("a.mp3", Mp3("Song", "Band", "a"));
  const Text b = tree.AddFile("b.mp3", Mp3("Other", "Band", "b"));
  List({a, b});
  // Static, because the handler below captures nothing; cleared, because it outlives a single pass
  // of the test.
  static std::vector<Text> captions;
  captions.clear();
  // The first handler notes the caption and answers OK; the second stands in for the end of the
  // program and throws, so that the test can catch it and look at what is left.
  SetErrorBoxes({[](const Text& caption, const Text&, unsigned) {
                   captions.push_back(caption);
                   return kButtonOk;
                 },
                 [] { throw ProgramEnded{}; }});
  // GetModuleHandleA adds no reference, so the FreeLibrary below gives up one that was taken
  // earlier. The run then has to load the library itself.
  const HMODULE loaded = GetModuleHandleA("ProSpeed.dll");
  ASSERT_NE(loaded, nullptr);
  ASSERT_TRUE(FreeLibrary(loaded));
  // Run is not used here, as it would also look for a closing report, and this run ends before
  // one.
  std::thread user([] { AnswerBox("Hinweis:", GetCurrentProcessId(), IDOK); });
  EXPECT_THROW(RenameRun(fileList, formatText, preview, noTagPath, startFolder), ProgramEnded);
  user.join();
  // The library and the usual error boxes are put back before the checks, because later tests
  // depend on both.
  ASSERT_NE(LoadLibraryA(LIRENNO_PROGRAM_DIR "\\ProSpeed.dll"), nullptr);
  ConnectErrorBoxes();

  // Two files are listed but one box is expected: the run ends at the first failure and does not
  // go on to b.
  EXPECT_EQ(captions, std::vector<Text>{"Fehler beim Laden der DLL: ProSpeed"});
  EXPECT_EQ(Listed(), (std::vector<Text>{a, b}));
  EXPECT_EQ(tree.Bytes("a.mp3").value_or(""), Mp3("Song", "Band", "a"));
  EXPECT_FALSE(tree.Bytes("Band - Song.mp3"));
}

// A generated tree with everything that can go wrong at once: afterwards the
// same file contents exist, each under its target name or a numbered
// variant of it, or under its old name and listed in notag.txt.
TEST_F(RenameRunTest, NothingIsEverOverwrittenOrLost) {
  // Repeated titles make the files compete for names, and the empty one leaves files 3, 11 and 19
  // without a title. The folder and the empty file created below occupy two more targets.
  const char* titles[] = {"One", "Two", "One", "", "Three", "Two", "One", "Four"};
  tree.AddFolder("Deep");
  tree.AddFolder("Band - Three.mp3");
  tree.AddFile("Band - Four.mp3", "");
  struct Original {
    Text path, title, extension;
    bool readOnly;
  };
  std::map<Text, Original> byPayload;
  std::vector<Text> entries;
  for (int i = 0; i < 24; ++i) {
    const Text title = titles[i % 8];
    const Text payload = "payload " + std::to_string(i);
    const bool ogg = i % 5 == 0;
    const Text folder = i % 3 == 0 ? "Deep\\" : "";
    const Text name = folder + "file" + std::to_string(i) + (ogg ? ".ogg" : i % 4 == 0 ? ".MP3" : ".mp3");
    const Text path = tree.AddFile(name, ogg ? Ogg(title, "Band", payload) : Mp3(title, "Band", payload));
    const bool readOnly = i % 7 == 0;
    if (readOnly) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    // The payload is the key by which a file is recognised after its name has changed. The
    // extension is kept in lower case because a renamed ".MP3" is expected to end in ".mp3".
    byPayload[payload] = {path, title, ogg ? ".ogg" : ".mp3", readOnly};
    entries.push_back(path);
  }
  // This makes 25 entries for 24 files. Whichever of the two spellings comes second finds its file
  // already renamed.
  entries.push_back(LowerText(entries[1]));  // the same file once more, in other letter case
  List(entries);

  const RunSeen seen = Run();

  const Text noTag = NoTag();
  int found = 0;
  // The search does not go into subfolders, so both folders that hold files are walked.
  for (const Text& folder : {tree.root(), tree.Path("Deep")}) {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
      const Text path = folder + "\\" + entry.cFileName;
      const Text bytes = tree.Bytes(path.substr(tree.root().size() + 1)).value_or("");
      const std::size_t at = bytes.find("payload ");
      // Passes over folders, notag.txt and the empty "Band - Four.mp3", none of which holds a
      // payload.
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || at == Text::npos) continue;
      // The key runs to the end of the file, so "payload 1" is not mistaken for "payload 10".
      const auto original = byPayload.find(bytes.substr(at));
      ASSERT_NE(original, byPayload.end()) << path;
      const Original& o = original->second;
      SCOPED_TRACE(o.path + " is now " + path);
      ++found;
      EXPECT_EQ(IsReadOnly(path), o.readOnly);
      // A file that still has its old name must be one that the run reported as skipped.
      if (path == o.path) {
        EXPECT_NE(noTag.find(o.path + "\r\n"), Text::npos);
        continue;
      }
      const Text stem = FolderPartOf(o.path, kWindowProgramNameRules.separator) + "Band - " + o.title;
      EXPECT_EQ(path.substr(0, stem.size()), stem);
      // Whatever stands between the stem and the four characters of the extension is the number:
      // "Band - One2.mp3" gives "2", "Band - One.mp3" gives nothing. Numbering starts at 2, so a 1
      // is an error.
      const Text number = path.substr(stem.size(), path.size() - stem.size() - 4);
      EXPECT_TRUE(number.empty() || (number.find_first_not_of("0123456789") == Text::npos && number != "1"));
      EXPECT_TRUE(path.ends_with(o.extension));
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  EXPECT_EQ(found, 24);
  EXPECT_EQ(tree.Bytes("Band - Four.mp3"), Text());
  EXPECT_TRUE(Listed().empty());
  int skipped = 0;
  // Each skipped entry ends in CR LF, so counting those counts the entries; at + 2 steps over the
  // pair just found.
  for (std::size_t at = noTag.find("\r\n"); at != Text::npos; at = noTag.find("\r\n", at + 2)) ++skipped;
  // The report counts entries and not files, hence 25 and not 24.
  EXPECT_NE(seen.report.body.find(std::to_string(25 - skipped) + " Dateien wurden umbenannt! " +
                                  std::to_string(skipped) + " Dateien"),
            Text::npos)
      << seen.report.body;
}

// Cyrillic title (Звезда), Cyrillic album (Москва), both "Band".
TEST_F(RenameRunTest, AFileWhoseNameWouldLoseCharactersIsRefusedAndCountedApart) {
  const Text title = tree.AddFile("title.mp3", OwnFixture("cyrillic_title.mp3"));
  const Text album = tree.AddFile("album.mp3", OwnFixture("cyrillic_album.mp3"));
  const Text untagged = tree.AddFile("untagged.mp3", Mp3("", "Band", "u"));
  List({title, album, untagged});
  const std::vector<Text> listed = Listed();

  const RunSeen seen = Run();

  EXPECT_TRUE(tree.Bytes("title.mp3"));
  EXPECT_EQ(tree.Bytes("Band - Song.mp3").value_or(""), OwnFixture("cyrillic_album.mp3"));  // the album is unused
  // This name would come out if the letters that code page 1252 lacks were simply dropped from the
  // title.
  EXPECT_FALSE(tree.Bytes("Band - .mp3"));
  Text noTag;
  // The refused title and the untagged file share one list in list order; the report alone tells
  // them apart, with 3 - 1 - 1 = 1 renamed.
  for (const Text& entry : listed)
    if (entry != album) noTag += entry + "\r\n";
  EXPECT_EQ(NoTag(), noTag);
  EXPECT_EQ(seen.report.body,
            "1 Dateien wurden umbenannt! 1 Dateien enthielten\rkeinen Titel oder gar keinen Tag, 1 Dateien konnten "
            "nicht\rumbenannt werden. Diese Dateien wurden ignoriert und\reine Liste davon als NOTAG.TXT "
            "abgespeichert.");
  EXPECT_EQ(seen.report.icon, LoadIconA(nullptr, IDI_EXCLAMATION));

  // Where the format uses the album, that file cannot be named either.
  SetFormat("%2 - %1 (%3)");
  List({tree.Path("Band - Song.mp3")});
  // The space in front keeps a count such as 11 from matching, and "konnten nicht" ties the number
  // to the refused files.
  EXPECT_NE(Run().report.body.find(" 1 Dateien konnten nicht\r"), Text::npos);
  EXPECT_TRUE(tree.Bytes("Band - Song.mp3"));
}

TEST_F(RenameRunTest, NamesWindowsCannotHoldAreMadeValid) {
  SetFormat("%1");
  // A folder so deep that a title of 64 characters does not fit behind it.
  const Text deep = tree.AddFolder(Text(200 - Length(tree.root()), 'd'));
  // 60 equal letters and four different ones make 64, so a cut in the wrong place shows in the
  // name.
  const Text longTitle = Text(60, 'L') + "abcd";
  // "con" is a reserved device name and needs the underscore at once. "COM" is not, but its
  // numbered variant "COM2" is, so a name has to be checked again after a number is added.
  List({tree.AddFile("x1.mp3", Mp3("con", "Band", "con")), tree.AddFile("x2.mp3", Mp3("COM", "Band", "com1")),
        tree.AddFile("x3.mp3", Mp3("COM", "Band", "com2")),
        tree.AddFile(deep.substr(tree.root().size() + 1) + "\\a.mp3", Mp3(longTitle, "Band", "a")),
        tree.AddFile(deep.substr(tree.root().size() + 1) + "\\b.mp3", Mp3(longTitle, "Band", "b"))});

  const RunSeen seen = Run();

  EXPECT_EQ(seen.report.body, "Alle 5 Dateien wurden umbenannt!");
  EXPECT_TRUE(tree.Bytes("con_.mp3").value_or("").ends_with("con"));
  EXPECT_TRUE(tree.Bytes("COM.mp3").value_or("").ends_with("com1"));
  EXPECT_TRUE(tree.Bytes("COM2_.mp3").value_or("").ends_with("com2"));
  // What the folder, one backslash and the four characters of ".mp3" leave for the title. The
  // folder path is 201 characters long, so room is kMaxPathChars - 206.
  const int room = kMaxPathChars - Length(deep) - 1 - 4;
  // Without this the title might fit uncut, and the two names below would prove nothing.
  ASSERT_LT(room, 64);
  const Text first = deep + "\\" + longTitle.substr(0, room) + ".mp3";
  // The digit takes the place of one more letter of the title, so the numbered path is exactly as
  // long as the first.
  const Text second = deep + "\\" + longTitle.substr(0, room - 1) + "2.mp3";
  EXPECT_EQ(Length(first), kMaxPathChars);
  EXPECT_EQ(Length(second), kMaxPathChars);
  EXPECT_TRUE(tree.Bytes(first.substr(tree.root().size() + 1)).value_or("").ends_with("a"));
  EXPECT_TRUE(tree.Bytes(second.substr(tree.root().size() + 1)).value_or("").ends_with("b"));
}

// "?" and "*" are no wildcards when a taken name is looked for: they must
// not find the files they would match, and no file can have them.
TEST_F(RenameRunTest, WildcardsInTheFormatMatchNoOtherFile) {
  for (const Text format : {"%2?%1", "%2*%1"}) {
    SCOPED_TRACE(format);
    SetFormat(format);
    // As a search pattern, "Band?Song.mp3" or "Band*Song.mp3" would find this file and make the
    // target look taken.
    tree.AddFile("Band-Song.mp3", "other");
    const Text file = tree.AddFile("w.mp3", Mp3("Song", "Band", "w"));
    List({file});

    const RunSeen seen = Run();

    EXPECT_EQ(tree.Bytes("Band-Song.mp3").value_or(""), "other");
    // No numbered variant may come of it either: the file is refused, keeps its name and is listed
    // as skipped.
    EXPECT_FALSE(tree.Bytes("Band-Song2.mp3"));
    EXPECT_EQ(tree.Bytes("w.mp3").value_or(""), Mp3("Song", "Band", "w"));
    EXPECT_EQ(NoTag(), file + "\r\n");
    EXPECT_NE(seen.report.body.find(" 1 Dateien konnten nicht\r"), Text::npos) << seen.report.body;
  }
}

}  // namespace
