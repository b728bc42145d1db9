#pragma once
// The program's input loop: one input event at a time, the format taken
// over from its edit box, the preview refreshed, the clicked button's
// command run.
#include "app/main_window.h"
#include "app/settings.h"

// settings holds the format in force, kept equal to the edit box, and the
// folder chosen last. Returns at the first close request.
void InputLoop(MainWindowState& window, const SettingsPaths& paths, SavedSettings& settings);
