// lirenno-cli.exe: the rename of the window program from the command line.
#include <windows.h>

#include "cli/commands.h"

// The arguments arrive in UTF-16, so that any file name can be given.
int wmain(int argc, wchar_t** argv) {
  SetConsoleOutputCP(CP_UTF8);
  std::vector<Text> words;
  for (int i = 1; i < argc; ++i) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    Text word(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, word.data(), length, nullptr, nullptr);
    word.resize(word.size() - 1);
    words.push_back(word);
  }
  return RunCli(words);
}
