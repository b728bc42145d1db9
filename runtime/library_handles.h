#pragma once
// Loading and freeing the outside libraries that stay loaded for the whole
// run of the program.
#include <windows.h>

#include "text/text.h"

// The module handle, 0 when the library cannot be loaded (nothing is shown).
HMODULE LoadLibraryByName(const Text& fileName);
// A 0 handle does nothing.
void FreeLibraryHandle(HMODULE library);
