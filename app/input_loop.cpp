#include "app/input_loop.h"

#include "app/program.h"
#include "app/settings.h"
#include "filelist/folder_choice.h"
#include "rename/preview.h"
#include "rename/rename_run.h"
#include "runtime/window_services.h"
#include "runtime/window_thread.h"
#include "ui/about_window.h"
#include "ui/list_tooltip.h"

namespace {

void Command(void (*command)()) {
  SkipPendingEvent();
  FocusControl(mainWindow);
  command();
}

void ChooseAndScanFolder() {
  chosenFolder = ChooseFolder("Ordner mit MP3 oder Ogg Files wählen:", lastFolder);
  // A folder that cannot be entered is not kept as the last one, and the
  // scan never falls back on whatever the current directory is.
  if (chosenFolder.empty() || !EnterFolder(chosenFolder)) return;
  lastFolder = chosenFolder;
  SaveSettings();
  ScanFolder();
}

void RenameListedFiles() {
  if (SendMessageA(fileList, LB_GETCOUNT, 0, 0) == 0) return;
  RenameRun();
}

void ClearList() { SendMessageA(fileList, LB_RESETCONTENT, 1, 1); }

void OpenWebSite() { OpenDocument(kWebSite, "open", SW_SHOWNORMAL); }

}  // namespace

bool IsClickOn(HWND control) {
  // A control that could not be created would otherwise match every wake-up
  // that leaves the event fields at 0.
  return control != nullptr && HIWORD(InputEvent.wParam.load()) == 0 &&
         InputEvent.lParam.load() == reinterpret_cast<LPARAM>(control);
}

void SkipPendingEvent() {
  // A timer belongs to the thread that owns its window.
  RunOnWindowThread([] { SetTimer(mainWindow, 1, 1, nullptr); });
  WaitForInput();
  RunOnWindowThread([] { KillTimer(mainWindow, 1); });
}

void InputLoop() {
  const struct {
    HWND control;
    void (*command)();
  } commands[] = {
      {folderButton, ChooseAndScanFolder},
      {renameButton, RenameListedFiles},
      {clearButton, ClearList},
      {webButton, OpenWebSite},
      {aboutButton, ShowAboutWindow},
  };
  for (;;) {
    WaitForInput();
    UpdateListTooltip();
    if (!TextEqual(ReadWindowText(formatEdit), formatText)) formatText = ReadWindowText(formatEdit);
    if (InputEvent.message == WM_CLOSE) QuitProgram();
    RefreshPreview();
    for (const auto& c : commands) {
      if (IsClickOn(c.control)) {
        Command(c.command);
        break;
      }
    }
  }
}
