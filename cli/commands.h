#pragma once
// lirenno-cli's commands over a system.
#include <vector>

#include "cli/exit_code.h"
#include "cli/system.h"

// words: the arguments after the program name, UTF-8.
ExitCode RunCli(const std::vector<Text>& words, System& system);
