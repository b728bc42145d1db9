/*
 * Runs the program from start to exit in a fixed order: the paths lead to the settings, and the
 * saved format fills the new window's edit box. InputLoop changes the settings by reference, so
 * QuitProgram saves the folder chosen last.
 */
#include "app/program_main.h"

#include "app/input_loop.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "runtime/directories.h"
#include "runtime/library_handles.h"
#include "runtime/window_services.h"

namespace {

// The outside libraries, loaded for the whole run of the program.
struct Libraries {
  HMODULE proSpeed = nullptr;
  HMODULE dialog = nullptr;
};

// SaveSettings reads the format from the edit box, so the window must still exist here.
[[noreturn]] void QuitProgram(const MainWindowState& window, const Libraries& libraries, const Text& configPath,
                              const Text& lastFolder) {
  DestroyTooltips(window.tooltips);
  FreeLibraryHandle(libraries.proSpeed);
  FreeLibraryHandle(libraries.dialog);
  SaveSettings(configPath, window.formatEdit, lastFolder);
  EndProgram();
}

}  // namespace

void ProgramMain() {
  ConnectProgramThread();
  const Libraries libraries{LoadLibraryByName("ProSpeed.dll"), LoadLibraryByName("dialog.Dll")};
  // Taken before the input loop can enter another folder, which would move config.dat.
  const SettingsPaths paths = SettingsPathsIn(CurrentDirectory());
  SavedSettings settings = LoadSettings(paths.configPath);
  MainWindowState window = OpenMainWindow(settings.format);
  InputLoop(window, paths, settings);
  QuitProgram(window, libraries, paths.configPath, settings.folder);
}
