#pragma once
// The commands that read journals: undo and journals.
#include "cli/command/arguments.h"
#include "cli/command/exit_code.h"
#include "cli/system/system.h"

ExitCode Undo(System& system, const Arguments& a);
ExitCode Journals(System& system, const Arguments& a);
