#pragma once
// lirenno-cli's commands over the system of system.h.
#include <vector>

#include "text/text.h"

// words: the arguments after the program name, UTF-8. The exit status.
int RunCli(const std::vector<Text>& words);
