/*
 * Builds the main window in one pass and returns its handles, fonts and tooltips by value. The
 * fonts and window-wide settings come first, since the controls are created as children of the
 * window and take their fonts through WM_SETFONT. Tooltips come last because they attach to
 * controls that must already exist.
 */
#include "app/main_window.h"

#include "runtime/window_services.h"
#include "ui/program_name.h"

namespace {

// A fixed size with the minimise button and the system menu; close
// requests and keys come to the program.
constexpr int kMainStyle = kStyleMinimizeBox | kStyleSystemMenu | kStyleNoMenuBar | kStyleProgramHandled;

const HINSTANCE module = GetModuleHandleA(nullptr);

HICON LoadIconResource(const Text& name) { return LoadIconA(module, name.c_str()); }

void SetFont(HWND control, HFONT font) { SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

// Both icon buttons get the control id 1001, so only their handles tell them apart; the input loop
// compares handles. BS_ICON makes the button show the image set by BM_SETIMAGE.
HWND CreateIconButton(HWND window, int x, const Text& icon) {
  HWND button =
      CreateControl("button", "", WS_CHILD | WS_VISIBLE | BS_ICON, x, 173, 36, 36, window, 1001, module, 0);
  SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIconResource(icon)));
  return button;
}

}  // namespace

MainWindowState OpenMainWindow(const Text& format) {
  MainWindowState w;
  SetColourMode(1);
  // A caption 23 pixels high gives 4 here, and the window below becomes 244 high instead of 240.
  w.captionExtra = GetSystemMetrics(SM_CYCAPTION) - 19;
  w.listFont = MakeFont("MS Sans Serif", 13, 0, 0, 0, 0);
  w.captionFont = MakeFont("Arial", 14, 0, 1, 0, 0);

  SetMainStyle(kMainStyle);
  SetMainTitle(kProgramTitle);
  // Half the screen less half the window: a screen 1920 by 1080 gives 760 and 420. The height's
  // half is taken from 240, without captionExtra.
  PlaceMainWindow(static_cast<int>(GetSystemMetrics(SM_CXSCREEN) * 0.5 - 200),
                  static_cast<int>(GetSystemMetrics(SM_CYSCREEN) * 0.5 - 120), 400, w.captionExtra + 240);
  w.window = MainWindow();
  SetEventFilter({WM_CLOSE, WM_COMMAND});
  ClearWindow(static_cast<int>(GetSysColor(COLOR_BTNFACE)));
  DrawBitmapResource(module, "logo", 3, 6, -1);
  SetTextColours(RgbColour(0, 0, 0), -1);
  SetDrawingFont("MS Sans Serif", 13, 0, 0, 0, 0);
  SetControlFontMode(1);

  w.renameButton = CreateButton(w.window, "Jetzt umbenennen!", 5, 173, 180, 18);
  SetFont(w.renameButton, w.captionFont);
  w.clearButton = CreateButton(w.window, "Liste löschen", 95, 191, 90, 18);
  w.folderButton = CreateButton(w.window, "Ordner wählen", 5, 191, 90, 18);
  w.webButton = CreateIconButton(w.window, 300, "eimer");
  w.aboutButton = CreateIconButton(w.window, 354, "sand");

  // LBS_SORT places each string added with LB_ADDSTRING in sorted order, so an entry's index can
  // shift as others arrive. LBS_NOINTEGRALHEIGHT keeps the height at 127 instead of shrinking it
  // to whole rows.
  w.fileList = CreateControl("LISTBOX", "",
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL | WS_TABSTOP |
                                 LBS_NOTIFY | LBS_SORT | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                             100, 3, 290, 127, w.window, 0, module, 0);
  SetFont(w.fileList, w.listFont);
  w.formatCaption = CreateLabel(w.window, "Format:", 54, 133, 43, 18);
  w.formatEdit =
      CreateControl("EDIT", format,
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 100, 132,
                    290, 16, w.window, 0, module, WS_EX_STATICEDGE);
  w.previewCaption = CreateLabel(w.window, "Vorschau:", 40, 153, 55, 18);
  w.previewLabel = CreateLabel(w.window, "", 100, 154, 350, 18);
  SetFont(w.formatCaption, w.captionFont);
  SetFont(w.previewCaption, w.captionFont);

  w.tooltips = CreateTooltips(w.window, RgbColour(16, 95, 141), RgbColour(255, 255, 255));
  AddTooltip(w.tooltips, w.formatEdit, "%1 = Songtitel, %2 = Interpret, %3 = Album, %4 = Tracknummer");
  AddTooltip(w.tooltips, w.fileList, "");
  return w;
}
