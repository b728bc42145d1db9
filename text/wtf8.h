#pragma once
// UTF-16 as WTF-8: like UTF-8, but a surrogate without its pair is kept, as
// the three bytes UTF-8 would give it. Windows names are any sequence of
// 16-bit units; so every one of them survives the way to UTF-8 and back.
#include <string>
#include <string_view>

#include "text/text.h"

Text Wtf8FromUtf16(std::u16string_view units);

// Bytes that are no WTF-8 become U+FFFD each.
std::u16string Utf16FromWtf8(std::string_view bytes);
