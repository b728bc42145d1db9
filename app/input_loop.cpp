#include "app/input_loop.h"

#include "filelist/file_list.h"
#include "filelist/folder_choice.h"
#include "rename_run/preview.h"
#include "rename_run/rename_run.h"
#include "runtime/window_services.h"
#include "ui/about_window.h"
#include "ui/input_clicks.h"
#include "ui/list_tooltip.h"
#include "ui/program_name.h"

namespace {

// What the commands work on.
struct Loop {
  MainWindowState& window;
  const SettingsPaths& paths;
  SavedSettings& settings;
  Text preview;  // the format applied to the sample values, as shown
};

void ChooseAndScanFolder(Loop& loop) {
  const Text chosenFolder = ChooseFolder("Ordner mit MP3 oder Ogg Files wählen:", loop.settings.folder);
  // A folder that cannot be entered is not kept as the last one, and the
  // scan never falls back on whatever the current directory is.
  if (chosenFolder.empty() || !EnterFolder(chosenFolder)) return;
  loop.settings.folder = chosenFolder;
  SaveSettings(loop.paths.configPath, loop.window.formatEdit, loop.settings.folder);
  ScanFolder(loop.window.fileList);
}

void RenameListedFiles(Loop& loop) {
  if (EntryCount(loop.window.fileList) == 0) return;
  RenameRun(loop.window.fileList, loop.settings.format, loop.preview, loop.paths.noTagPath, loop.paths.startFolder);
}

void ClearList(Loop& loop) { EmptyList(loop.window.fileList); }

void OpenWebSite(Loop&) { OpenDocument(kWebSite, "open", SW_SHOWNORMAL); }

void ShowAbout(Loop& loop) { ShowAboutWindow(loop.window.window, loop.window.captionExtra); }

}  // namespace

void InputLoop(MainWindowState& window, const SettingsPaths& paths, SavedSettings& settings) {
  Loop loop{window, paths, settings, RefreshPreview(window.formatEdit, window.previewLabel)};
  const struct {
    HWND control;
    void (*command)(Loop&);
  } commands[] = {
      {window.folderButton, ChooseAndScanFolder},
      {window.renameButton, RenameListedFiles},
      {window.clearButton, ClearList},
      {window.webButton, OpenWebSite},
      {window.aboutButton, ShowAbout},
  };
  for (;;) {
    WaitForInput();
    UpdateListTooltip(window.lastTipEntry, window.fileList, window.listFont, window.tooltips);
    if (!TextEqual(ReadWindowText(window.formatEdit), settings.format))
      settings.format = ReadWindowText(window.formatEdit);
    if (InputEvent.message == WM_CLOSE) return;
    loop.preview = RefreshPreview(window.formatEdit, window.previewLabel);
    for (const auto& c : commands) {
      if (IsClickOn(c.control)) {
        // The clicked button does not keep the keyboard focus.
        SkipPendingEvent(window.window);
        FocusControl(window.window);
        c.command(loop);
        break;
      }
    }
  }
}
