#include "app/program_main.h"

#include "app/input_loop.h"
#include "app/program.h"
#include "app/settings.h"
#include "rename/preview.h"
#include "runtime/directories.h"
#include "runtime/library_handles.h"
#include "runtime/window_services.h"
#include "ui/tooltips.h"

namespace {

// Title-bar buttons, system menu and minimise button, fixed size, no menu
// bar; close requests and keys come to the program.
constexpr int kMainStyle = 538;

const HINSTANCE module = GetModuleHandleA(nullptr);

HICON LoadIconResource(const Text& name) { return LoadIconA(module, name.c_str()); }

void SetFont(HWND control, HFONT font) { SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

HWND CreateIconButton(int x, const Text& icon) {
  HWND button =
      CreateControl("button", "", WS_CHILD | WS_VISIBLE | BS_ICON, x, 173, 36, 36, mainWindow, 1001, module, 0);
  SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIconResource(icon)));
  return button;
}

}  // namespace

void ProgramMain() {
  ConnectProgramThread();
  SetColourMode(1);
  captionExtra = GetSystemMetrics(SM_CYCAPTION) - 19;
  listFont = MakeFont("MS Sans Serif", 13, 0, 0, 0, 0);
  captionFont = MakeFont("Arial", 14, 0, 1, 0, 0);
  proSpeedLibrary = LoadLibraryByName("ProSpeed.dll");
  dialogLibrary = LoadLibraryByName("dialog.Dll");
  startFolder = CurrentDirectory();
  configPath = startFolder + "\\config.dat";
  noTagPath = startFolder + "\\notag.txt";

  SetMainStyle(kMainStyle);
  SetMainTitle(kProgramTitle);
  PlaceMainWindow(static_cast<int>(GetSystemMetrics(SM_CXSCREEN) * 0.5 - 200),
                  static_cast<int>(GetSystemMetrics(SM_CYSCREEN) * 0.5 - 120), 400, captionExtra + 240);
  mainWindow = MainWindow();
  SetEventFilter({WM_CLOSE, WM_COMMAND});
  ClearWindow(static_cast<int>(GetSysColor(COLOR_BTNFACE)));
  DrawBitmapResource(module, "logo", 3, 6, -1);
  SetTextColours(RgbColour(0, 0, 0), -1);
  SetDrawingFont("MS Sans Serif", 13, 0, 0, 0, 0);
  SetControlFontMode(1);

  renameButton = CreateButton(mainWindow, "Jetzt umbenennen!", 5, 173, 180, 18);
  SetFont(renameButton, captionFont);
  clearButton = CreateButton(mainWindow, "Liste löschen", 95, 191, 90, 18);
  folderButton = CreateButton(mainWindow, "Ordner wählen", 5, 191, 90, 18);
  webButton = CreateIconButton(300, "eimer");
  aboutButton = CreateIconButton(354, "sand");

  LoadSettings();
  fileList = CreateControl("LISTBOX", "",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                               LBS_SORT | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                           100, 3, 290, 127, mainWindow, 0, module, 0);
  SetFont(fileList, listFont);
  formatCaption = CreateLabel(mainWindow, "Format:", 54, 133, 43, 18);
  formatEdit =
      CreateControl("EDIT", formatText,
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 100, 132,
                    290, 16, mainWindow, 0, module, WS_EX_STATICEDGE);
  previewCaption = CreateLabel(mainWindow, "Vorschau:", 40, 153, 55, 18);
  previewLabel = CreateLabel(mainWindow, "", 100, 154, 350, 18);
  SetFont(formatCaption, captionFont);
  SetFont(previewCaption, captionFont);

  CreateTooltips(RgbColour(16, 95, 141), RgbColour(255, 255, 255));
  AddTooltip(formatEdit, "%1 = Songtitel, %2 = Interpret, %3 = Album, %4 = Tracknummer");
  AddTooltip(fileList, "");

  RefreshPreview();
  InputLoop();
}
