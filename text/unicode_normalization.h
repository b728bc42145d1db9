#pragma once
// Unicode's canonical composition (NFC) of UTF-8 names, so that a name
// written decomposed ("Bjo" U+0308 "rk", as macOS writes names) is the same
// name as the one written composed. Bytes that are no UTF-8 stay as they
// are, each of them a character that nothing composes with.
#include "text/text.h"

// The text in NFC: decomposed canonically, its combining marks in canonical
// order, composed again but for the composition exclusions.
Text NfcText(const Text& utf8);

// Whether NfcText leaves the text as it is. Quick for the common names (ASCII,
// or characters that cannot change), which NfcText returns without more work.
bool IsNfc(const Text& utf8);
