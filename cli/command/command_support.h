#pragma once
// What the commands share: their messages, and the locks of the trees a
// run changes.
#include <memory>
#include <vector>

#include "cli/command/arguments.h"
#include "cli/command/exit_code.h"
#include "cli/system/system.h"

// Bad usage: the command line itself is wrong.
ExitCode UsageError(System& system, const Text& message);

// A command that cannot start, as it is given, for another reason than its
// words: a missing PATH, a journal that exists already, a tree another run
// works on.
ExitCode CannotStart(System& system, const Text& message);

// The locks of the trees below roots, taken in one order so that two runs
// never wait for each other. Without noWait, a tree another run holds is
// waited for, with a message; a failure is why the run cannot start.
Result<std::vector<std::unique_ptr<TreeLock>>> LockTrees(System& system, std::vector<Text> roots, bool noWait);

// Output meant for standard output goes to standard error once standard
// output is gone (a pipe whose reader left): the summary is never lost.
void WriteResult(System& system, const Text& text);

