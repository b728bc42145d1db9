// The program's texts are compiled to code page 1252 bytes; a window must
// show them as the characters they stand for.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(CodePage, UmlautReachesAWindowAsItsCodePageByte) {
  const char text[] = "Ordner wählen";
  EXPECT_EQ(static_cast<unsigned char>(text[8]), 0xE4);
  EXPECT_EQ(GetACP(), 1252u);

  HWND window = CreateWindowExA(0, "STATIC", text, WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  char ansi[64] = {};
  GetWindowTextA(window, ansi, sizeof ansi);
  wchar_t wide[64] = {};
  GetWindowTextW(window, wide, 64);
  DestroyWindow(window);

  EXPECT_STREQ(ansi, "Ordner w\xE4hlen");
  EXPECT_STREQ(wide, L"Ordner w\u00E4hlen");
}

}  // namespace
