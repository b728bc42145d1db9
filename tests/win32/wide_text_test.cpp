#include "win32/wide_text.h"

#include <gtest/gtest.h>

namespace {

// lirenno-cli.exe's names go through UTF-8 and back: a name with a
// surrogate without its pair, which Windows allows, comes back unit for
// unit as WTF-8; code page 1252 texts come back byte for byte.
TEST(WideText, NamesComeBackAsTheyWere) {
  const std::wstring names[] = {L"song.mp3", L"\u041A\u0438\u043D\u043E", L"\U0001F3B5",
                                std::wstring{L'a', wchar_t(0xD800), L'b'}, std::wstring{wchar_t(0xDC00)}};
  for (const std::wstring& name : names) EXPECT_EQ(ToWide(FromWide(name, CP_UTF8), CP_UTF8), name);
  EXPECT_EQ(FromWide(std::wstring{L'a', wchar_t(0xD800)}, CP_UTF8), "a\xED\xA0\x80");
  EXPECT_EQ(FromWideExactly(std::wstring{L'a', wchar_t(0xD800)}, CP_UTF8), std::nullopt);
  Text every;
  for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
  EXPECT_EQ(FromWide(ToWide(every, 1252), 1252), every);
  EXPECT_EQ(FromWideExactly(L"\u0416", 1252), std::nullopt);  // no such letter in code page 1252
  EXPECT_EQ(FromWideExactly(L"\u00E9", 1252), "\xE9");
}

}  // namespace
