#pragma once
// The main window's controls as the user finds them, and the steps that
// several end-to-end tests take with them: typing a format, choosing a
// folder in the folder dialog.
#include <windows.h>

#include "tests/e2e/driver.h"
#include "text/text.h"

inline constexpr char kFolderDialogTitle[] = "Ordner mit MP3 oder Ogg Files wählen:";

struct Shell {
  HWND main, edit, preview, list, rename, clear, folder;
};

// Found by their texts, the empty ones by their places.
Shell ShellOf(const Program& app);

// Types at the end of the format and waits for the preview.
bool Follows(const Shell& shell, const Text& typed, const Text& preview);

// Every input given so far has been handled once the preview has followed
// two keystrokes in turn: a pass of the input loop refreshes the preview
// before the command that it runs, never after it. The preview must show
// the format's preview when this begins; the format gets "xx" at its end.
bool Settle(const Shell& shell);

// Under Wine the folder dialog opens at a folder only once the folders above
// it have been listed since they last changed, as a user's have been.
void ListFoldersAbove(const Text& folder);

// Clicks "Ordner wählen", waits until the dialog's tree has reached folder
// (the program's last folder, at which it opens) and presses the button;
// whether all of that happened and the dialog went.
bool AnswerFolderDialog(const Program& app, const Shell& shell, const Text& folder, int button);
