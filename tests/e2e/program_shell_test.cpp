// The program shell worked from outside, as its user works it: lirenno.exe
// runs in a start-up folder of the test's own, under the same Wine and X
// display as the test.
#include <windows.h>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "tests/e2e/driver.h"
#include "tests/e2e/shell.h"
#include "tests/support/answer_box.h"
#include "tests/support/temp_tree.h"

namespace {

const Text kProgramFolder = LIRENNO_PROGRAM_DIR;

// Googletest builds a new fixture for each test, so no config.dat passes from one test to the
// next. A test that starts the program in a loop has to set or remove the file itself.
class ProgramShell : public ::testing::Test {
 protected:
  // None when the file is missing, which equals no text. The comparison covers the raw bytes, line
  // ends included.
  std::optional<Text> Config() const { return tree.Bytes("Start\\config.dat"); }
  void WriteConfig(const Text& bytes) const { tree.AddFile("Start\\config.dat", bytes); }
  void RemoveConfig() const { DeleteFileA(tree.Path("Start\\config.dat").c_str()); }

  TempTree tree;
  // Must stay below tree: members are initialised in the order of their declaration, and this one
  // uses it.
  const Text start = tree.AddFolder("Start");
};

// The two lines hold the format and the folder. With nothing typed and nothing chosen, just their
// line ends remain.
TEST_F(ProgramShell, FirstStartIsEmptyAndClosingWritesTwoEmptyLines) {
  Program app(kProgramFolder, start);
  ASSERT_TRUE(app.started());
  const Shell shell = ShellOf(app);
  EXPECT_EQ(WindowText(shell.edit), "");
  EXPECT_EQ(WindowText(shell.preview), "");
  EXPECT_TRUE(ListEntries(shell.list).empty());
  EXPECT_EQ(app.Close(), 0u);
  EXPECT_EQ(Config(), "\r\n\r\n");
}

TEST_F(ProgramShell, TypedFormatShowsItsPreviewAndIsSavedAsTyped) {
  struct Case {
    Text format;
    Text preview;
    Typing typing;
  };
  // The preview puts sample values in place of the marks: %1 gives "Songtitel", %2 "Interpret" and
  // %4 "01". So "%2 - %1" shows as "Interpret - Songtitel".
  const Case cases[] = {
      {"%2 - %1", "Interpret - Songtitel", Typing::keys},
      {"%4. %1", "01. Songtitel", Typing::messages},
      // Both spaces stay, and the bytes of code page 1252 as they are.
      {"%1  %2 – Bär", "Songtitel  Interpret – Bär", Typing::keys},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // The round before saved its format on closing; left in place, it would stand in the edit box
    // before the typing begins.
    RemoveConfig();
    Program app(kProgramFolder, start);
    ASSERT_TRUE(app.started());
    const Shell shell = ShellOf(app);
    ASSERT_TRUE(Type(shell.edit, c.format, c.typing));
    EXPECT_TRUE(WaitForText(app.main(), shell.preview, c.preview)) << WindowText(shell.preview);
    EXPECT_EQ(app.Close(), 0u);
    // The second line stays empty because no folder was chosen.
    EXPECT_EQ(Config(), c.format + "\r\n\r\n");
  }
}

TEST_F(ProgramShell, PreviewFollowsEachKeystroke) {
  Program app(kProgramFolder, start);
  ASSERT_TRUE(app.started());
  const Shell shell = ShellOf(app);
  // The keys add up: after '%' and '2' the box holds "%2", which shows as "Interpret". A '%' with
  // nothing behind it yet shows as itself.
  const struct {
    char key;
    Text preview;
  } steps[] = {
      {'%', "%"}, {'2', "Interpret"}, {' ', "Interpret "}, {'%', "Interpret %"}, {'1', "Interpret Songtitel"},
  };
  // Clicked into once the program is through its start-up, and only once:
  // the click wakes the program itself. The pointer then leaves the edit
  // box, whose tooltip would wake it too.
  ASSERT_TRUE(app.WaitUntilIdle());
  ASSERT_TRUE(FocusByClick(shell.edit));
  MoveMouse({0, 0});
  for (const auto& step : steps) {
    SCOPED_TRACE(step.preview);
    // The program shows the preview before it goes back to its wait, and a
    // keystroke that comes before is lost.
    ASSERT_TRUE(app.WaitUntilIdle());
    // Type finds the focus already in the edit box and so does not click again; a click would wake
    // the program and hide a keystroke that fails to.
    ASSERT_TRUE(Type(shell.edit, Text(1, step.key), Typing::keys));
    // No wake-up from outside: the keystroke alone moves the program.
    EXPECT_TRUE(WaitUntil([&] { return WindowText(shell.preview) == step.preview; })) << WindowText(shell.preview);
  }
}

TEST_F(ProgramShell, SavedFormatAndFolderAreReadAtStart) {
  struct Case {
    const char* what;
    Text config;
    Text format;
    Text preview;
    Text saved;  // config.dat after closing at once
  };
  // Whatever the line ends were, closing writes both lines with CR LF, and a missing folder line
  // comes out empty. "%2 (%3)\nC:\\Musik\n" therefore gains two bytes.
  const Case cases[] = {
      {"CR LF", "%4 - %1\r\nC:\\Musik\r\n", "%4 - %1", "01 - Songtitel", "%4 - %1\r\nC:\\Musik\r\n"},
      {"bare LF", "%2 (%3)\nC:\\Musik\n", "%2 (%3)", "Interpret (Album)", "%2 (%3)\r\nC:\\Musik\r\n"},
      {"one line", "%1\r\n", "%1", "Songtitel", "%1\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteConfig(c.config);
    Program app(kProgramFolder, start);
    ASSERT_TRUE(app.started());
    const Shell shell = ShellOf(app);
    // Read without waiting, as the saved format should stand there from the start; the preview may
    // need a wake-up and is awaited.
    EXPECT_EQ(WindowText(shell.edit), c.format);
    EXPECT_TRUE(WaitForText(app.main(), shell.preview, c.preview)) << WindowText(shell.preview);
    EXPECT_EQ(app.Close(), 0u);
    EXPECT_EQ(Config(), c.saved);
  }
}

// That nothing appears cannot be awaited, so the program has to settle before the looks for
// dialogs and entries mean something.
TEST_F(ProgramShell, ButtonsOnAnEmptyListShowNothing) {
  Program app(kProgramFolder, start);
  ASSERT_TRUE(app.started());
  const Shell shell = ShellOf(app);
  ASSERT_TRUE(Settle(shell));
  for (HWND button : {shell.rename, shell.clear}) {
    SCOPED_TRACE(WindowText(button));
    // A single click: ClickUntil would need an effect to wait for, and here none is expected.
    Click(button);
    ASSERT_TRUE(Settle(shell));
    EXPECT_TRUE(Dialogs(app).empty());
    EXPECT_TRUE(ListEntries(shell.list).empty());
  }
}

TEST_F(ProgramShell, WindowAndControlsAreLaidOut) {
  // The positions and sizes below hold for this caption height and this screen. On another display
  // the test stops here instead of reporting many wrong places.
  ASSERT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  Program app(kProgramFolder, start);
  ASSERT_TRUE(app.started());

  RECT window{};
  GetWindowRect(app.main(), &window);
  // The window is centred: (1024 - 400) / 2 = 312 and (768 - 240) / 2 = 264.
  EXPECT_EQ(window.left, 312);
  EXPECT_EQ(window.top, 264);
  EXPECT_EQ(window.right - window.left, 400);
  EXPECT_EQ(window.bottom - window.top, 240);
  const LONG style = GetWindowLongA(app.main(), GWL_STYLE);
  // The mask also asks for the maximize box and the sizing frame, which the expected value lacks,
  // so either of them fails the test. Style bits outside the mask are not compared.
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME),
            WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
  EXPECT_EQ(GetMenu(app.main()), nullptr);

  struct Font {
    Text face;
    LONG height;
    LONG weight;
  };
  // A positive height in LOGFONTA is that of the character cell, so the values compare directly
  // with lfHeight.
  const Font caption{"Arial", 14, FW_BOLD};
  const Font plain{"MS Sans Serif", 13, FW_NORMAL};
  struct Control {
    Text className;
    Text text;
    // Left, top, right and bottom in the main window's client area: {5, 173, 185, 191} is 180 wide
    // and 18 high.
    RECT place;
    Font font;
    int id;  // counted from 1000 in the order of creation, where the program sets none
  };
  const Control controls[] = {
      {"Button", "Jetzt umbenennen!", {5, 173, 185, 191}, caption, 1000},
      {"Button", "Liste löschen", {95, 191, 185, 209}, plain, 1001},
      {"Button", "Ordner wählen", {5, 191, 95, 209}, plain, 1002},
      {"Button", "", {300, 173, 336, 209}, plain, 1001},
      {"Button", "", {354, 173, 390, 209}, plain, 1001},
      {"ListBox", "", {100, 3, 390, 130}, plain, 0},
      {"Static", "Format:", {54, 133, 97, 151}, caption, 1003},
      {"Edit", "", {100, 132, 390, 148}, plain, 0},
      {"Static", "Vorschau:", {40, 153, 95, 171}, caption, 1004},
      // Reaches beyond the client area, which clips it.
      {"Static", "", {100, 154, 450, 172}, plain, 1005},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.className + " '" + c.text + "' at " + std::to_string(c.place.left) + "," +
                 std::to_string(c.place.top));
    // Controls without a text are found by their middle, for the list box (245, 66). The id cannot
    // serve for the search, as 1001 and 0 occur more than once in the table.
    const POINT middle = {(c.place.left + c.place.right) / 2, (c.place.top + c.place.bottom) / 2};
    HWND control = c.text.empty() ? WaitForControlAt(app.main(), c.className, middle)
                                  : WaitForControl(app.main(), c.className, c.text);
    ASSERT_NE(control, nullptr);
    // Found by its place, a control has not had its text checked yet; this makes sure that it is
    // empty where it should be.
    EXPECT_EQ(WindowText(control), c.text);
    EXPECT_EQ(GetDlgCtrlID(control), c.id);
    const RECT place = PlaceOf(control);
    EXPECT_EQ(place.left, c.place.left);
    EXPECT_EQ(place.top, c.place.top);
    EXPECT_EQ(place.right, c.place.right);
    EXPECT_EQ(place.bottom, c.place.bottom);
    const std::optional<LOGFONTA> font = ControlFont(app, control);
    // An ASSERT, because the lines below dereference the font.
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(Text(font->lfFaceName), c.font.face);
    EXPECT_EQ(font->lfHeight, c.font.height);
    EXPECT_EQ(font->lfWeight, c.font.weight);
  }
}

// A copy of the program in a folder of its own.
class CopiedProgram : public ProgramShell {
 protected:
  // Copies just the named files, so a test decides which library is absent. The checks are EXPECTs
  // because googletest's ASSERT macros cannot be used in a function that returns a value.
  Text CopyProgram(std::initializer_list<const char*> files) const {
    const Text folder = tree.AddFolder("Programm");
    for (const char* file : files) {
      // TRUE refuses to overwrite, so a file named twice fails instead of passing unnoticed.
      EXPECT_TRUE(CopyFileA((kProgramFolder + "\\" + file).c_str(), (folder + "\\" + file).c_str(), TRUE)) << file;
    }
    return folder;
  }
};

TEST_F(CopiedProgram, SettingsLieInTheStartFolderNotInTheProgramFolder) {
  // Start folder and program folder differ here, so the place of config.dat tells which of the two
  // the program uses.
  const Text programFolder = CopyProgram({"lirenno.exe", "ProSpeed.dll", "dialog.dll"});
  WriteConfig("%3\nC:\\Nirgends\n");
  Program app(programFolder, start);
  ASSERT_TRUE(app.started());
  const Shell shell = ShellOf(app);
  EXPECT_EQ(WindowText(shell.edit), "%3");
  // Typed behind the saved "%3", the addition makes "%3 %4", which shows as "Album 01".
  EXPECT_TRUE(Follows(shell, " %4", "Album 01"));
  EXPECT_EQ(app.Close(), 0u);
  EXPECT_EQ(Config(), "%3 %4\r\nC:\\Nirgends\r\n");
  // None means that no such file exists, neither an empty one nor a copy of the settings.
  EXPECT_EQ(tree.Bytes("Programm\\config.dat"), std::nullopt);
}

TEST_F(CopiedProgram, MissingDialogLibraryShowsAtTheFirstFolderChoice) {
  // Leaves out dialog.dll, which the program needs for its folder dialog.
  const Text programFolder = CopyProgram({"lirenno.exe", "ProSpeed.dll"});
  // Started in its own folder, as usual.
  Program app(programFolder, programFolder);
  ASSERT_TRUE(app.started());
  const Shell shell = ShellOf(app);
  ASSERT_TRUE(Settle(shell));
  // The missing library causes no message at start-up; it shows when the button is used.
  EXPECT_TRUE(Dialogs(app).empty());
  ASSERT_TRUE(ClickUntil(shell.folder, [&] { return !Dialogs(app).empty(); }));
  const SeenBox box = AnswerBox("Fehler beim Laden der DLL: dialog.Dll", app.id(), IDOK);
  ASSERT_NE(box.box, nullptr);
  EXPECT_EQ(box.body, "Zeilennummer nicht verfügbar.");
  EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
  // The program ends by itself after the answer, so the test waits for its exit and does not press
  // the close box.
  EXPECT_EQ(app.WaitForExit(), 0u);
}

// A folder tree for the folder dialog, beside the start-up folder: writing
// config.dat does not change the folders above it.
class FolderChoice : public ProgramShell {
 protected:
  // Runs after the members are built, so musik is already set, though its folder is created only
  // here.
  void SetUp() override {
    // Parents come before what lies in them. "album.mp3" is a folder named like an audio file: it
    // has to be searched, not listed.
    for (const char* folder : {"Musik", "Musik\\album.mp3", "Musik\\Sub"}) tree.AddFolder(folder);
    // Endings in mixed case have to be found, while x.txt must stay out of the list.
    for (const char* file : {"a.mp3", "B.MP3", "c.Ogg", "x.txt", "album.mp3\\Titel.ogg", "Sub\\d.mp3", "Sub\\e.OGG"}) {
      tree.AddFile("Musik\\" + Text(file), "bytes");
    }
    ListFoldersAbove(musik);
  }

  const Text musik = tree.Path("Musik");
  // The order counts, since whole vectors are compared. It ignores letter case: by byte values
  // "B.MP3" would come before "a.mp3".
  const std::vector<Text> listed = {musik + "\\a.mp3", musik + "\\album.mp3\\Titel.ogg", musik + "\\B.MP3",
                                    musik + "\\c.Ogg", musik + "\\Sub\\d.mp3", musik + "\\Sub\\e.OGG"};
};

TEST_F(FolderChoice, ListsTheAudioFilesOnceAndSavesTheFolderAtOnce) {
  WriteConfig("%1\r\n" + musik + "\r\n");
  Program app(kProgramFolder, start);
  ASSERT_TRUE(app.started());
  const Shell shell = ShellOf(app);
  // The typed "%2" joins the saved "%1", so the format in the window now differs from the one in
  // the file.
  ASSERT_TRUE(Follows(shell, "%2", "SongtitelInterpret"));

  ASSERT_TRUE(AnswerFolderDialog(app, shell, musik, IDOK));
  EXPECT_TRUE(WaitUntil([&] { return ListEntries(shell.list) == listed; }));
  // The wait before reports just true or false; this comparison prints both lists when they
  // differ.
  EXPECT_EQ(ListEntries(shell.list), listed);
  // Read while the program runs, so the choice of the folder, not the closing, must have saved the
  // new format.
  EXPECT_EQ(Config(), "%1%2\r\n" + musik + "\r\n");

  // The same folder again adds no copies.
  ASSERT_TRUE(AnswerFolderDialog(app, shell, musik, IDOK));
  ASSERT_TRUE(Settle(shell));
  EXPECT_EQ(ListEntries(shell.list), listed);

  // Killed now, the next start still finds the format as it was at the
  // choice.
  app.Kill();
  // Kill gave the program no chance to save on closing, so what this start reads was written at
  // the choice.
  Program again(kProgramFolder, start);
  ASSERT_TRUE(again.started());
  EXPECT_EQ(WindowText(ShellOf(again).edit), "%1%2");
}

TEST_F(FolderChoice, CancelChangesNothing) {
  WriteConfig("%1\r\n" + musik + "\r\n");
  Program app(kProgramFolder, start);
  ASSERT_TRUE(app.started());
  const Shell shell = ShellOf(app);
  ASSERT_TRUE(AnswerFolderDialog(app, shell, musik, IDOK));
  ASSERT_TRUE(WaitUntil([&] { return ListEntries(shell.list) == listed; }));
  // Taken before the format changes, when the file still holds "%1"; a save on cancelling would
  // turn that into "%1%2".
  const std::optional<Text> saved = Config();

  // A format that a save would write.
  ASSERT_TRUE(Follows(shell, "%2", "SongtitelInterpret"));
  ASSERT_TRUE(AnswerFolderDialog(app, shell, musik, IDCANCEL));
  ASSERT_TRUE(Settle(shell));
  EXPECT_EQ(ListEntries(shell.list), listed);
  EXPECT_EQ(Config(), saved);
}

TEST_F(FolderChoice, ClearEmptiesTheList) {
  WriteConfig("\r\n" + musik + "\r\n");
  Program app(kProgramFolder, start);
  ASSERT_TRUE(app.started());
  const Shell shell = ShellOf(app);
  ASSERT_TRUE(AnswerFolderDialog(app, shell, musik, IDOK));
  ASSERT_TRUE(WaitUntil([&] { return ListEntries(shell.list) == listed; }));
  // Clicking again does no harm, as clearing an empty list leaves it empty; a click lost while the
  // program is busy is made up for.
  EXPECT_TRUE(ClickUntil(shell.clear, [&] { return ListEntries(shell.list).empty(); }));
}

TEST_F(FolderChoice, CommandsLeaveTheKeyboardFocusWithTheMainWindow) {
  WriteConfig("\r\n" + musik + "\r\n");
  Program app(kProgramFolder, start);
  ASSERT_TRUE(app.started());
  const Shell shell = ShellOf(app);
  ASSERT_TRUE(Settle(shell));
  // The main window itself should have the focus, not a control in it, such as a button that was
  // just clicked.
  EXPECT_EQ(FocusOf(app.main()), app.main()) << "after start-up";
  const struct {
    const char* what;
    std::function<bool()> command;  // whether it has run to its end
  } commands[] = {
      {"folder chosen", [&] { return AnswerFolderDialog(app, shell, musik, IDOK) && Settle(shell); }},
      // The command gives the focus away before it empties the list.
      {"Liste löschen", [&] { return ClickUntil(shell.clear, [&] { return ListEntries(shell.list).empty(); }); }},
      {"folder dialog cancelled", [&] { return AnswerFolderDialog(app, shell, musik, IDCANCEL) && Settle(shell); }},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.command());
    // Read once, so that a failure message describes the same window that was compared.
    HWND focus = FocusOf(app.main());
    EXPECT_EQ(focus, app.main()) << ClassOf(focus) << " '" << WindowText(focus) << "'";
  }
}

}  // namespace
