// lirenno-cli: the rename of the window program from the command line.
#include "cli/commands.h"

int main(int argc, char** argv) {
  const std::unique_ptr<System> system = MakeSystem();
  return static_cast<int>(RunCli(std::vector<Text>(argv + 1, argv + argc), *system));
}
