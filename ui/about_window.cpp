/*
 * Shows the about window and, on demand, one help window, and runs a modal loop over both on the
 * shared input event. ShowAboutWindow builds the controls, then waits and compares each event with
 * its button handles; "mehr »" goes to OpenHelpWindow, which fills its edit box through
 * FillHelpText. That text passes through the pending list, which is shared with other code and is
 * therefore emptied before and after use.
 */
#include "ui/about_window.h"

#include "runtime/core/pending_list.h"
#include "runtime/window_services.h"
#include "ui/input_clicks.h"
#include "ui/program_name.h"

namespace {

constexpr char kCompanyLine[] = "Lirenno-Projekt";
constexpr char kSiteName[] = "lirenno.example.org";  // kWebSite without its scheme
constexpr char kNoticeLine[] = "Freeware des Lirenno-Projekts.";

// Minimize box and no menu bar, without a system menu: the windows have no
// close box and close only through their "OK".
constexpr int kDialogStyle = kStyleMinimizeBox | kStyleNoMenuBar;

constexpr char kRule[] = "________________________________";
constexpr char kMacrons[] = "¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯";  // byte 0xAF

// The product is truncated: a 1366 pixel wide screen gives 683. The about window then starts at
// 573 and, being 220 wide, ends at 793, just where the help window starts.
int HalfScreenWidth() { return static_cast<int>(GetSystemMetrics(SM_CXSCREEN) * 0.5); }
int HalfScreenHeight() { return static_cast<int>(GetSystemMetrics(SM_CYSCREEN) * 0.5); }

// Both handles are null while no help window is open; ShowAboutWindow relies on this in its click
// test and when closing.
struct HelpWindow {
  HWND frame = nullptr;
  HWND ok = nullptr;
};

HelpWindow OpenHelpWindow(HWND mainWindow, int captionExtra) {
  HelpWindow help;
  help.frame = CreateDialogFrame(mainWindow, "Infos...", HalfScreenWidth() + 110, HalfScreenHeight() - 80, 220,
                                 270 + captionExtra);
  HWND text = CreateEditBox(help.frame, "", 0, 0, 214, 210);
  help.ok = CreateButton(help.frame, "OK", 75, 220, 60, 20);
  FillHelpText(text);
  SendMessageA(text, EM_SETREADONLY, 1, 0);
  return help;
}

}  // namespace

void ShowAboutWindow(HWND mainWindow, int captionExtra) {
  // Set once for both windows; OpenHelpWindow sets no style itself.
  SetMainStyle(kDialogStyle);
  HWND about = CreateDialogFrame(mainWindow, "Über...", HalfScreenWidth() - 110, HalfScreenHeight() - 80, 220,
                                 160 + captionExtra);
  CreateLabel(about, kCompanyLine, 7, 20, 230, 27);
  HWND link = CreateButton(about, kSiteName, 6, 45, 130, 18);
  CreateLabel(about, kProgramTitle, 7, 5, 230, 14);
  CreateLabel(about, kNoticeLine, 7, 79, 230, 30);
  HWND ok = CreateButton(about, "OK", 30, 112, 60, 20);
  HWND more = CreateButton(about, "mehr »", 110, 112, 60, 20);
  CreateIconLabel(about, "Sand", 163, 40);

  HelpWindow help;
  for (;;) {
    // Tested ahead of the wait, so a click on the link is acted on at the start of the pass after
    // the one that received it.
    if (IsClickOn(link)) OpenDocument(kWebSite, "", 0);
    WaitForInput();
    if (IsClickOn(more)) {
      // Disabled while the help window is open, so that a second one can't overwrite the handles
      // in help.
      EnableControl(more, 0);
      help = OpenHelpWindow(mainWindow, captionExtra);
    }
    if (IsClickOn(help.ok)) {
      RemoveWindow(help.frame);
      // Null handles keep IsClickOn from matching the removed button and the frame from being
      // removed again after the loop.
      help = {};
      EnableControl(more, 1);
    }
    if (IsClickOn(ok)) break;
  }
  SkipPendingEvent(mainWindow);
  RemoveWindow(about);
  // Still set when the about window's "OK" is clicked with the help window open.
  if (help.frame) RemoveWindow(help.frame);
  RECT main = MainWindowRect();
  SetWindowPos(mainWindow, nullptr, main.left, main.top, main.right - main.left, main.bottom - main.top,
               SWP_NOZORDER | SWP_ASYNCWINDOWPOS);
}

void FillHelpText(HWND editBox) {
  // The words split over two lines are split by hand. The last line is
  // empty, so the text ends with CR LF.
  const Text lines[] = {
      kRule,
      Text("  ") + kProgramTitle,
      kMacrons,
      "",
      kNoticeLine,
      "Fragen bitte über die Webseite.",
      Text("Web: ") + kSiteName,
      "",
      "",
      kMacrons,
      "Hilfe zum Format:",
      "Im Format Textfeld können folgende",
      "Platzhalter eingefügt werden...",
      "%1 für Songtitel ",
      "%2 für Interpret",
      "%3 für Album",
      "%4 für Tracknummer",
      "",
      kMacrons,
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
      kMacrons,
      "Das Programm darf kostenlos und",
      "unverändert an andere",
      "weitergegeben werden.",
      "",
      kMacrons,
      "Die Benutzung erfolgt auf eigene",
      "Gefahr. Bitte vor dem Umbenennen",
      "eine Kopie der Musikdateien",
      "anlegen.",
      "",
  };
  // Entries left by an earlier user of the list would otherwise end up in the help text.
  ClearPendingList();
  for (const Text& line : lines) AppendPending(line);
  SetTextFromPending(editBox);
  ClearPendingList();
}
