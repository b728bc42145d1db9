#pragma once
// A name as the text output shows it.
#include "text/text.h"

// The name as it is, unless it holds a control character or bytes that are
// not UTF-8: those could forge an output line or drive the terminal. Such a
// name is quoted as the shell reads it back, $'a\nb.mp3', as ls quotes it.
Text ShownName(const Text& name);
