/*
 * Hands ProgramMain to RunWindowSystem and returns its result as the exit code.
 */
#include <windows.h>

#include "app/program_main.h"
#include "runtime/window_thread.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return RunWindowSystem(ProgramMain); }
