#include "app/settings.h"

#include "app/program.h"
#include "rename/settings_lines.h"
#include "runtime/file_slots.h"
#include "runtime/library_handles.h"
#include "runtime/window_services.h"
#include "ui/tooltips.h"

void LoadSettings() {
  AssignFile(1, configPath);
  OpenRead(1);
  const Text formatLine = ReadLine(1);
  const Text folderLine = ReadLine(1);
  CloseFile(1);
  const SavedSettings saved = SettingsFromLines(formatLine, folderLine);
  formatText = saved.format;
  lastFolder = saved.folder;
}

void SaveSettings() {
  AssignFile(2, configPath);
  OpenWrite(2);
  WriteLine(2, ReadWindowText(formatEdit));
  WriteLine(2, lastFolder);
  CloseFile(2);
}

void QuitProgram() {
  DestroyTooltips();
  FreeLibraryHandle(proSpeedLibrary);
  FreeLibraryHandle(dialogLibrary);
  SaveSettings();
  EndProgram();
}
