#pragma once
// The commands that read journals: undo and journals.
#include "cli/arguments.h"
#include "cli/exit_code.h"
#include "cli/system.h"

ExitCode Undo(System& system, const Arguments& a);
ExitCode Journals(System& system, const Arguments& a);
