// lirenno-cli.exe: the rename of the window program from the command line.
#include <windows.h>

#include "cli/command/commands.h"
#include "cli/system/native_system.h"
#include "win32/wide_text.h"

// The arguments arrive in UTF-16, so that any file name can be given.
int wmain(int argc, wchar_t** argv) {
  SetConsoleOutputCP(CP_UTF8);
  std::vector<Text> words;
  for (int i = 1; i < argc; ++i) words.push_back(FromWide(argv[i], CP_UTF8));
  NativeSystem system;
  return static_cast<int>(RunCli(words, system));
}
