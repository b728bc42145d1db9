// The about window and the help window, opened from the main window's
// hourglass button and worked as the user works them.
#include <windows.h>

#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/driver.h"
#include "tests/e2e/ui_driver.h"
#include "tests/support/temp_tree.h"

namespace {

// Starts the built program anew for each test and works it through its real windows: controls are
// found by class and caption, clicked, and polled until the effect shows, since the program
// answers in its own time. The fixture's Open and OpenHelp lead from the main window to the about
// window and from there to the help window, so each needs the one before it open. The free helpers
// compare exact pixel places and texts, which hold only for the screen that SetUp demands.
const Text kProgramFolder = LIRENNO_PROGRAM_DIR;

Text HelpText() {
  // This must outlive the array below, which keeps pointers into it.
  const Text macrons(32, '\xAF');
  const char* lines[] = {
      "________________________________",
      "  Lirenno 1.28",
      macrons.c_str(),
      "",
      "Freeware des Lirenno-Projekts.",
      "Fragen bitte über die Webseite.",
      "Web: lirenno.example.org",
      "",
      "",
      macrons.c_str(),
      "Hilfe zum Format:",
      "Im Format Textfeld können folgende",
      "Platzhalter eingefügt werden...",
      "%1 für Songtitel ",
      "%2 für Interpret",
      "%3 für Album",
      "%4 für Tracknummer",
      "",
      macrons.c_str(),
      "Kurzbeschreibung:",
      "Dieses Programm kann MP3 und Ogg",
      "Dateien nach seinen Tags umbenennen.",
      "Mögliche Elemente des Dateinamens",
      "sind:",
      "Titel, Interpret, Album, und Track-",
      "nummer. Wenn bestimmte Daten in der",
      "Datei nicht vorliegen, werden sie",
      "weggelassen. Wenn selbst der",
      "der Songtitel nicht vorliegt, wird",
      "die Datei ignoriert und nicht umbe-",
      "nannt.",
      "",
      macrons.c_str(),
      "Das Programm darf kostenlos und",
      "unverändert an andere",
      "weitergegeben werden.",
      "",
      macrons.c_str(),
      "Die Benutzung erfolgt auf eigene",
      "Gefahr. Bitte vor dem Umbenennen",
      "eine Kopie der Musikdateien",
      "anlegen.",
      "",
  };
  // A forgotten comma would silently join two neighbouring lines into one; the count turns that
  // into a build error.
  static_assert(std::size(lines) == 43);
  Text text;
  // The empty text marks the first line, so that line must not be empty itself. The last entry is
  // empty, so the result ends in a line break.
  for (const char* line : lines) text += Text(text.empty() ? "" : "\r\n") + line;
  return text;
}

struct Place {
  int x, y, width, height;
};

// Checks the outer rectangle in screen coordinates, frame and caption included, unlike the places
// in ExpectControls, where the help window's edit stands at 0, 0.
void ExpectScreenPlace(HWND window, Place expected) {
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.left, expected.x);
  EXPECT_EQ(r.top, expected.y);
  EXPECT_EQ(r.right - r.left, expected.width);
  EXPECT_EQ(r.bottom - r.top, expected.height);
}

struct Control {
  Text className;
  Text text;
  Place place;
};

// The order counts: child i is compared with entry i. The size check must come first, as the loop
// indexes the children by the expected count; when it fails, only this function is left and the
// calling test goes on.
void ExpectControls(HWND window, const std::vector<Control>& expected) {
  const std::vector<HWND> children = ChildrenOf(window);
  ASSERT_EQ(children.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Control& c = expected[i];
    SCOPED_TRACE(c.className + " '" + c.text + "'");
    EXPECT_EQ(ClassOf(children[i]), c.className);
    EXPECT_EQ(WindowText(children[i]), c.text);
    const RECT place = PlaceOf(children[i]);
    EXPECT_EQ(place.left, c.place.x);
    EXPECT_EQ(place.top, c.place.y);
    EXPECT_EQ(place.right - place.left, c.place.width);
    EXPECT_EQ(place.bottom - place.top, c.place.height);
  }
}

class AboutWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected places are fixed numbers, so another screen size or caption height stops the
    // test here instead of failing on many coordinates.
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    ASSERT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
    ASSERT_TRUE(app.started());
  }

  // The about window, opened with the hourglass button, once its controls
  // are there: the program then waits in the window's loop.
  HWND Open() const {
    // The click's condition stores the window it finds here, so this stays null if none opens; the
    // tests check for that.
    HWND about = nullptr;
    ClickUntil(WaitForControlAt(app.main(), "Button", {372, 191}),
               [&] { return (about = TopWindow(app, "DIALOG", "Über...")) != nullptr; });
    WaitUntil([about] { return ChildrenOf(about).size() == 7; });
    return about;
  }
  // The help window, opened with "mehr »", once its text is filled in and
  // made read-only.
  HWND OpenHelp(HWND about) const {
    HWND help = nullptr;
    ClickUntil(WaitForControl(about, "Button", "mehr »"),
               [&] { return (help = TopWindow(app, "DIALOG", "Infos...")) != nullptr; });
    WaitUntil([help] {
      const std::vector<HWND> children = ChildrenOf(help);
      // The emptiness test guards front() while the window exists but has no controls yet.
      return !children.empty() && (GetWindowLongA(children.front(), GWL_STYLE) & ES_READONLY);
    });
    return help;
  }
  // Presses the window's "OK"; whether the window went.
  bool PressOk(HWND window) const {
    return ClickUntil(WaitForControl(window, "Button", "OK"), [window] { return !IsWindow(window); });
  }

  // The order of these members matters: the folder is made in the tree and the program is started
  // with it, and on the way out app is destroyed before tree.
  TempTree tree;
  const Text start = tree.AddFolder("Start");
  Program app{kProgramFolder, start};
};

TEST_F(AboutWindow, StandsInTheMiddleWithItsControlsInOrder) {
  HWND about = Open();
  ASSERT_NE(about, nullptr);
  // Centred on the screen: (1024 - 220) / 2 = 402 and (768 - 160) / 2 = 304.
  ExpectScreenPlace(about, {402, 304, 220, 160});
  EXPECT_EQ(GetWindow(about, GW_OWNER), app.main());
  // No system menu, so no close box: only its "OK" closes it.
  EXPECT_EQ(GetWindowLongA(about, GWL_STYLE) & WS_SYSMENU, 0);
  ExpectControls(about, {
                            {"Static", "Lirenno-Projekt", {7, 20, 230, 27}},
                            {"Button", "lirenno.example.org", {6, 45, 130, 18}},
                            {"Static", "Lirenno 1.28", {7, 5, 230, 14}},
                            {"Static", "Freeware des Lirenno-Projekts.", {7, 79, 230, 30}},
                            {"Button", "OK", {30, 112, 60, 20}},
                            {"Button", "mehr »", {110, 112, 60, 20}},
                            {"Static", "Sand", {163, 40, 32, 32}},
                        });
  HWND icon = ChildrenOf(about).back();
  // The static control types are values and not single flags, so the type bits are masked out
  // before the comparison.
  EXPECT_EQ(GetWindowLongA(icon, GWL_STYLE) & SS_TYPEMASK, SS_ICON);
  EXPECT_NE(SendMessageA(icon, STM_GETICON, 0, 0), 0);
}

TEST_F(AboutWindow, MoreOpensTheReadOnlyHelpBesideIt) {
  HWND about = Open();
  ASSERT_NE(about, nullptr);
  HWND more = WaitForControl(about, "Button", "mehr »");
  HWND help = OpenHelp(about);
  ASSERT_NE(help, nullptr);
  // The help window begins where the about window ends: 402 + 220 = 622, at the same top of 304.
  ExpectScreenPlace(help, {622, 304, 220, 270});
  EXPECT_EQ(GetWindow(help, GW_OWNER), app.main());
  EXPECT_TRUE(WaitUntil([more] { return !IsWindowEnabled(more); }));
  ExpectControls(help, {
                           {"Edit", HelpText(), {0, 0, 214, 210}},
                           {"Button", "OK", {75, 220, 60, 20}},
                       });
  HWND edit = ChildrenOf(help).front();
  const LONG style = GetWindowLongA(edit, GWL_STYLE);
  EXPECT_EQ(style & (ES_MULTILINE | ES_READONLY | WS_HSCROLL | WS_VSCROLL),
            ES_MULTILINE | ES_READONLY | WS_HSCROLL | WS_VSCROLL);

  // Typed into from the keyboard, the text stays as it is.
  ASSERT_TRUE(WaitUntil([help] {
    // Windows may refuse or delay the change of foreground window, so it is asked for again at
    // each poll; typed keys go to the window in front.
    SetForegroundWindow(help);
    return GetForegroundWindow() == help;
  }));
  RECT place{};
  GetWindowRect(edit, &place);
  ClickScreen({place.left + 40, place.top + 40});
  ASSERT_TRUE(WaitUntil([edit] { return FocusOf(edit) == edit; }));
  // Three letters and only two backspaces: an edit that took them would keep one letter, and the
  // comparison below would see it.
  PressKeys("xyz\b\b");
  // A posted character reaches the edit directly, without the keyboard or the focus.
  PostMessageA(edit, WM_CHAR, 'q', 1);
  // At its waits again, the program has taken every input given.
  ASSERT_TRUE(app.WaitUntilIdle());
  EXPECT_EQ(WindowText(edit), HelpText());
}

TEST_F(AboutWindow, EachOkClosesItsWindowAndTheAboutWindowsOkBoth) {
  HWND about = Open();
  ASSERT_NE(about, nullptr);
  HWND more = WaitForControl(about, "Button", "mehr »");
  HWND help = OpenHelp(about);
  ASSERT_NE(help, nullptr);

  EXPECT_TRUE(PressOk(help));
  // The button has to be enabled again before OpenHelp clicks it a second time.
  EXPECT_TRUE(WaitUntil([more] { return IsWindowEnabled(more); }));
  EXPECT_TRUE(IsWindowVisible(about));

  // Opened again, and closed together with the about window.
  help = OpenHelp(about);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(TopWindows(app, "DIALOG").size(), 2u);
  EXPECT_TRUE(PressOk(about));
  // The help window is owned by the main window, not by the about window, so Windows does not
  // destroy it along with the latter; the program has to close it.
  EXPECT_TRUE(WaitUntil([help] { return !IsWindow(help); }));
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == app.main(); }));

  // The main window's commands work again.
  about = Open();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(PressOk(about));
  EXPECT_EQ(app.Close(), 0u);
}

TEST_F(AboutWindow, MainWindowIgnoresItsButtonsAndCloseBoxMeanwhile) {
  HWND about = Open();
  ASSERT_NE(about, nullptr);
  // This is the command a click on the close box sends; posting it keeps the test from waiting for
  // the program's answer.
  PostMessageA(app.main(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Click(WaitForControl(app.main(), "Button", "Ordner wählen"));
  WakeUp(app.main());
  // That nothing happened can only be judged once the program has handled the close command and
  // the click.
  ASSERT_TRUE(app.WaitUntilIdle());
  EXPECT_TRUE(app.running());
  EXPECT_TRUE(IsWindowVisible(about));
  EXPECT_TRUE(Dialogs(app).empty());

  EXPECT_TRUE(PressOk(about));
  EXPECT_EQ(app.Close(), 0u);
}

}  // namespace
