#pragma once
// lirenno-cli's commands over a system.
#include <vector>

#include "cli/command/exit_code.h"
#include "cli/system/system.h"

// words: the arguments after the program name, UTF-8.
ExitCode RunCli(const std::vector<Text>& words, System& system);
