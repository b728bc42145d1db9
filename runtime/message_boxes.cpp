// Message boxes, the shell and the boxes of the run-time errors.
#include <windows.h>
#include <shellapi.h>

#include "runtime/core/errors.h"
#include "runtime/window_services.h"
#include "runtime/window_state.h"
#include "runtime/window_thread.h"

namespace {

int ShowErrorBox(const Text& caption, const Text& body, unsigned flags) {
  return MessageBoxA(MainWindow(), body.c_str(), caption.c_str(), flags);
}

}  // namespace

void ConnectErrorBoxes() { SetErrorBoxes({ShowErrorBox, EndProgram}); }

int ShowMessage(const Text& text, const Text& caption, unsigned flags) {
  int pressed = 0;
  RunOnWindowThread([&] { pressed = MessageBoxA(windowState.mainWindow, text.c_str(), caption.c_str(), flags); });
  return pressed;
}

// On the window thread, which has COM for the shell.
int OpenDocument(const Text& file, const Text& verb, int show) {
  int result = 0;
  RunOnWindowThread([&] {
    result = static_cast<int>(reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, verb.c_str(), file.c_str(), nullptr, nullptr, show)));
  });
  return result;
}
