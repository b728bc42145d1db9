#pragma once
// The names under which an outside library is looked up and loaded.
#include "text/text.h"

// Everything after the last "\" or "/": the name of the loaded module.
Text LibraryFilePart(const Text& library);

// The name to load the library by: ".DLL" is added unless the name has a
// three-letter extension (the fourth byte from the end is a ".").
Text LibraryLoadName(const Text& library);
