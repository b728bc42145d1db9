#pragma once
// The window services as the program thread uses them: the main window,
// controls, fonts, drawing, input events and the program's end. Windows are
// created on the window thread; every operation returns when it is done.
#include <windows.h>

#include <atomic>
#include <initializer_list>

#include "text/text.h"

// First call of the program thread: waits until the window thread takes
// messages, then shares its input state, so that focus calls made here refer
// to the window thread's windows.
void ConnectProgramThread();
// Ends the program: the window thread ends the process with exit code 0.
// Program thread only.
[[noreturn]] void EndProgram();

// Main window. Style bits of SetMainStyle.
inline constexpr int kStyleMaximizeBox = 1 << 0;
inline constexpr int kStyleMinimizeBox = 1 << 1;
inline constexpr int kStyleSizingBorder = 1 << 2;
inline constexpr int kStyleSystemMenu = 1 << 3;
inline constexpr int kStyleNoMenuBar = 1 << 4;  // windows have none anyway
// Close requests and keys become input events, and Tab, Shift+Tab and
// Enter move the focus between controls.
inline constexpr int kStyleProgramHandled = 1 << 9;
void SetMainStyle(int flags);
void SetMainTitle(const Text& title);
// The first call creates and shows the main window, later calls move it.
void PlaceMainWindow(int x, int y, int width, int height);
HWND MainWindow();  // 0 before PlaceMainWindow
RECT MainWindowRect();

// The latest input event. WaitForInput clears it, then the window thread
// fills it for the messages of the event filter.
struct InputEventFields {
  std::atomic<UINT> message{0};
  std::atomic<WPARAM> wParam{0};
  std::atomic<LPARAM> lParam{0};
};
extern InputEventFields InputEvent;
// Adds the message ids to the event filter; an id of 0 empties it first.
void SetEventFilter(std::initializer_list<UINT> ids);
// Blocks until input arrives. Input that arrives while nobody waits is lost.
void WaitForInput();

// Colours are COLORREF values (red in the low byte).
void SetColourMode(int mode);
int RgbColour(int red, int green, int blue);
HFONT MakeFont(const Text& face, int height, int width, int bold, int italic, int underline);
// The main window's text font, also given to new controls in control font
// mode 1.
void SetDrawingFont(const Text& face, int height, int width, int bold, int italic, int underline);
void SetTextColours(int foreground, int background);  // background -1: transparent
void ClearWindow(int colour);
// Mode 0 copy, 1 AND, 2 OR, 3 XOR, 4 invert the destination, -1 leave out
// the colour of the bitmap's bottom-left pixel. A name of digits is an id.
void DrawBitmapResource(HINSTANCE module, const Text& name, int x, int y, int mode);
void SetControlFontMode(int mode);  // 1: new controls get the drawing font

// Windows and controls; each creation returns the new handle, 0 on failure.
// Buttons, edit boxes and labels get automatic ids from 1000 on.
HWND CreateButton(HWND parent, const Text& text, int x, int y, int width, int height);
// A negative height: no horizontal scroll bar, the height is its absolute value.
HWND CreateEditBox(HWND parent, const Text& text, int x, int y, int width, int height);
HWND CreateLabel(HWND parent, const Text& text, int x, int y, int width, int height);
HWND CreateIconLabel(HWND parent, const Text& iconName, int x, int y);
HWND CreateControl(const Text& className, const Text& text, DWORD style, int x, int y, int width,
                   int height, HWND parent, int id, HINSTANCE module, DWORD extendedStyle);
// A top-level window of the main window's style, owned by parent, shown at once.
HWND CreateDialogFrame(HWND parent, const Text& title, int x, int y, int width, int height);
bool RemoveWindow(HWND window);

Text ReadWindowText(HWND window);
Text ListItemText(HWND listBox, int index);  // empty for an index without item
void EnableControl(HWND window, int flag);
// A message handled by the control's own window class, past any hook on
// the control (the tooltip's, which watches the mouse): under Wine every
// message through such a hook asks the window server for it, which for the
// list's bulk messages costs far more than the messages themselves. Window
// thread, for messages that are no mouse input.
LRESULT SendToControlClass(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
void FocusControl(HWND window);
// Adds every entry of the pending list to the list box: 1, or 0 when the
// list is empty. The list is kept.
int FillListBox(HWND listBox);
// As FillListBox, but the pending list ends empty, each entry freed as soon
// as the list box holds it.
int MovePendingToListBox(HWND listBox);
// The window's text becomes the pending list joined by CR LF: 1, or 0 and
// nothing changed when the list is empty.
int SetTextFromPending(HWND window);

// A message box owned by the main window; the id of the pressed button.
int ShowMessage(const Text& text, const Text& caption, unsigned flags);
// The shell's verb on file, without owner; the shell's result (above 32 on success).
int OpenDocument(const Text& file, const Text& verb, int show);
