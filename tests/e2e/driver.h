#pragma once
// Works the real program from outside, as its user does: starts lirenno.exe
// in a start-up folder of the test's own, finds its windows and controls,
// types, clicks, reads what they show and answers its dialogs. Every wait
// polls for what the user would see, up to a time limit, and tells whether it
// came.
//
// The program takes one input at a time: an input that arrives while it is
// busy is lost, the edit box's change notification of a keystroke as well.
// The typed text stays in the edit box, and the program takes it over at its
// next wake-up; WaitForText gives it one (a click into the empty client
// area) whenever the awaited text is late.
#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "text/text.h"

inline constexpr char kMainTitle[] = "Lirenno 1.28";
inline constexpr DWORD kPatienceMs = 5000;

// Polls condition until it holds, for at most timeoutMs; whether it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kPatienceMs);

// One run of the program. A process that still runs when the object goes is
// killed, so that a test that fails midway leaves nothing behind.
class Program {
 public:
  // Starts programFolder\lirenno.exe with startFolder as its current
  // directory and waits for its main window.
  Program(const Text& programFolder, const Text& startFolder);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return main_ != nullptr; }
  HWND main() const { return main_; }
  DWORD id() const { return process_.dwProcessId; }
  HANDLE process() const { return process_.hProcess; }
  bool running() const;

  // Presses the close box, again while the program does not end (a press
  // that comes while it is busy is lost); the exit code, none when the
  // process did not end in time.
  std::optional<DWORD> Close();
  // The exit code once the process has ended by itself.
  std::optional<DWORD> WaitForExit(DWORD timeoutMs = kPatienceMs);
  void Kill();

  // Waits until the program sits at its waits with nothing left to do, so
  // that a single input is sure to wake it; whether it came. Under Wine the
  // program's threads are Linux threads: idle means that each of them is
  // blocked reading its own wait pipe (in a wait, not in a call that the
  // server has yet to answer), without a switch between two looks.
  bool WaitUntilIdle(DWORD timeoutMs = kPatienceMs);

 private:
  PROCESS_INFORMATION process_{};
  HWND main_ = nullptr;
  // The Unix process, found by its start-up folder, where it works.
  Text unixStart_;
  Text unixId_;
};

// Window texts and places, read through messages as any other process can.
Text ClassOf(HWND window);
Text WindowText(HWND window);
// The window's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND window);
std::vector<Text> ListEntries(HWND listBox);
// The font that the control uses, read inside the program's process: the
// font handle means nothing in another one.
std::optional<LOGFONTA> ControlFont(const Program& program, HWND control);
// The window that has the keyboard focus in the thread that owns window.
HWND FocusOf(HWND window);

// The child control of this window class (any letter case) and exactly this
// text, or the one under this point of the parent's client area, once it
// exists; 0 when it did not come.
HWND WaitForControl(HWND parent, const Text& className, const Text& text);
HWND WaitForControlAt(HWND parent, const Text& className, POINT point);

// Input as the user gives it: through the system's input queue, as from
// the mouse and the keyboard (the mouse at a point of the screen, the keys
// yielding these characters in the foreground window whatever the layout)...
void MoveMouse(POINT screen);
void ClickScreen(POINT screen);
void PressKeys(const Text& text);
// ... or as messages to a control.
void Click(HWND button);
// Brings the control's window to the front and, unless the control has the
// keyboard focus already, clicks into it, as the user does before typing;
// whether it has the focus with the click handled.
bool FocusByClick(HWND control);
// Clicks the button, and again whenever its effect has not shown a good
// while after the last click, as a click that comes while the program is
// busy is lost; whether it showed.
bool ClickUntil(HWND button, const std::function<bool()>& shown);
// A click into the main window's empty client area: it changes nothing but
// wakes the program.
void WakeUp(HWND main);
enum class Typing {
  keys,      // keyboard input into the foreground window, the edit box focused by a click (FocusByClick)
  messages,  // character messages posted to the edit box
};
// Types text at the end of the edit box, character by character, each once
// the one before shows; whether all of it shows.
bool Type(HWND edit, const Text& text, Typing typing);
// Waits until the control shows expected, waking the program while it does
// not; whether it came.
bool WaitForText(HWND main, HWND control, const Text& expected);

// The dialog boxes (message boxes, the folder dialog) that the process shows;
// tests/support/answer_box.h finds a message box by its caption and answers it.
std::vector<HWND> Dialogs(const Program& program);
// The folder dialog (a dialog box with a folder tree) once it is shown; 0
// when it did not come.
HWND WaitForFolderDialog(const Program& program, DWORD timeoutMs = kPatienceMs);
// The texts of a dialog's static controls that are not empty.
std::vector<Text> DialogTexts(HWND dialog);
// The names of the folder selected in the folder dialog and of the folders
// above it, nearest first, as its tree shows them.
std::vector<Text> FolderSelection(const Program& program, HWND dialog);
// Presses the dialog's button with this id (IDOK, IDCANCEL); whether it has one.
bool PressButton(HWND dialog, int id);
