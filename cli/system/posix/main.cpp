// lirenno-cli: the rename of the window program from the command line.
#include "cli/command/commands.h"
#include "cli/system/native_system.h"

int main(int argc, char** argv) {
  NativeSystem system;
  return static_cast<int>(RunCli(std::vector<Text>(argv + 1, argv + argc), system));
}
