/*
 * Finds the main window's controls and drives them for the end-to-end tests. ShellOf gathers the
 * handles, and the typing and dialog steps take them from the Shell it returns. Settle is built on
 * Follows; the steps that return bool leave it to the caller to stop the test.
 */
#include "tests/e2e/shell.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

Shell ShellOf(const Program& app) {
  HWND main = app.main();
  return {main,
          WaitForControlAt(main, "Edit", {110, 140}),
          WaitForControlAt(main, "Static", {110, 160}),
          WaitForControlAt(main, "ListBox", {200, 50}),
          WaitForControl(main, "Button", "Jetzt umbenennen!"),
          WaitForControl(main, "Button", "Liste löschen"),
          WaitForControl(main, "Button", "Ordner wählen")};
}

bool Follows(const Shell& shell, const Text& typed, const Text& preview) {
  return Type(shell.edit, typed, Typing::messages) && WaitForText(shell.main, shell.preview, preview);
}

bool Settle(const Shell& shell) {
  for (int key = 0; key < 2; ++key) {
    // The preview is read before the key is typed: "01" must become "01x", and in the second round
    // "01xx".
    if (!Follows(shell, "x", WindowText(shell.preview) + "x")) return false;
  }
  return true;
}

void ListFoldersAbove(const Text& folder) {
  // The search starts past the drive's "C:\": for "C:\T\Musik" just "C:\T" is listed, neither the
  // root nor the folder itself.
  for (std::size_t slash = folder.find('\\', 3); slash != Text::npos; slash = folder.find('\\', slash + 1)) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder.substr(0, slash) + "\\*").c_str(), &entry);
    while (search != INVALID_HANDLE_VALUE && FindNextFileA(search, &entry)) {
    }
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
  }
}

bool AnswerFolderDialog(const Program& app, const Shell& shell, const Text& folder, int button) {
  HWND dialog = nullptr;
  if (!ClickUntil(shell.folder, [&] { return (dialog = WaitForFolderDialog(app, 0)) != nullptr; })) return false;
  const std::vector<Text> texts = DialogTexts(dialog);
  EXPECT_NE(std::find(texts.begin(), texts.end(), kFolderDialogTitle), texts.end());
  const std::size_t last = folder.rfind('\\');
  const Text name = folder.substr(last + 1);
  const Text parent = folder.substr(0, last);
  const Text parentName = parent.substr(parent.rfind('\\') + 1);
  std::vector<Text> selection;
  // The parent's name is compared too, so a folder of the same name elsewhere does not count.
  const bool opened = WaitUntil([&] {
    selection = FolderSelection(app, dialog);
    return selection.size() >= 2 && selection[0] == name && selection[1] == parentName;
  });
  EXPECT_TRUE(opened) << (selection.empty() ? Text("no selection") : selection[0]);
  return opened && PressButton(dialog, button) && WaitUntil([&] { return Dialogs(app).empty(); });
}
