// lirenno-cli: the rename of the window program from the command line.
#include "cli/commands.h"

int main(int argc, char** argv) { return RunCli(std::vector<Text>(argv + 1, argv + argc)); }
