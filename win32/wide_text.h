#pragma once
// Texts to and from UTF-16, the form of the system's wide calls and of the
// controls: the window program's code page 1252 texts, lirenno-cli's UTF-8,
// and the system's own code page for the ANSI calls of the outside library.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

// into is reused, so that converting many texts in a row allocates once.
void ToWide(std::string_view text, UINT codePage, std::wstring& into);
std::wstring ToWide(std::string_view text, UINT codePage);

// Characters that the code page lacks become its nearest or default ones.
// In UTF-8, CP_UTF8, both ways are WTF-8 (text/wtf8.h): a name with a
// surrogate without its pair survives.
Text FromWide(std::wstring_view wide, UINT codePage);
// Nothing when a character has no exact form in the code page: no best fit,
// no default character; in UTF-8, a surrogate without its pair.
std::optional<Text> FromWideExactly(std::wstring_view wide, UINT codePage);
