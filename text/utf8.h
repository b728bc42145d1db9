#pragma once
// UTF-8 one character at a time, checked: no overlong forms, no surrogates,
// nothing beyond U+10FFFF, no sequence cut off by the end of the bytes.
#include <cstdint>
#include <optional>
#include <span>

#include "text/text.h"

struct Utf8Char {
  char32_t c;
  std::size_t length;  // bytes it takes
};

// The character that starts at bytes[at]; none when no valid one does.
std::optional<Utf8Char> Utf8At(std::span<const std::uint8_t> bytes, std::size_t at);
std::optional<Utf8Char> Utf8At(const Text& text, std::size_t at);

// Whether the whole text is valid UTF-8.
bool IsUtf8(const Text& text);

// c must be at most U+10FFFF and no surrogate.
void AppendUtf8(Text& out, char32_t c);

// Whether the byte continues a sequence (10xxxxxx).
inline bool IsUtf8Continuation(char byte) { return (static_cast<std::uint8_t>(byte) & 0xC0) == 0x80; }
