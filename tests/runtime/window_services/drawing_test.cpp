// Drawing into the main window, read back from the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/core/errors.h"
#include "runtime/window_services.h"
#include "tests/runtime/window_services/window_test_support.h"

namespace {

// Draws into the sample main window with ClearWindow and DrawBitmapResource, then compares pixels
// read back from it with colours worked out in the test. PatternPixel gives the source colours,
// loaded separately through GDI, and ScreenPixel gives the results. The window is shared, so a
// test that draws first clears it to a known colour. The last test needs no window and checks only
// how RgbColour packs its components.
HINSTANCE Module() { return GetModuleHandleA(nullptr); }

// The test bitmap "PATTERN" (also id 7): 6 x 4 pixels of red, green and blue;
// its top-left pixel is red and its bottom-left pixel green.
constexpr int kWidth = 6, kHeight = 4;
// Mode -1 is expected to leave this colour undrawn. The pattern has it at (1, 0) as well as at the
// bottom left, so that case meets both drawn and skipped pixels.
constexpr COLORREF kKey = RGB(0, 255, 0);
constexpr COLORREF kBackground = RGB(0xF0, 0x50, 0x3C);
constexpr int kX = 150, kY = 60;

// The first call reads the whole bitmap into the static table and later calls only index it. x
// must be 0 to 5 and y 0 to 3.
COLORREF PatternPixel(int x, int y) {
  static COLORREF pixels[kHeight][kWidth] = {};
  static bool loaded = false;
  if (!loaded) {
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(Module(), "PATTERN", IMAGE_BITMAP, 0, 0, 0));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (int row = 0; row < kHeight; ++row)
      for (int column = 0; column < kWidth; ++column) pixels[row][column] = GetPixel(dc, column, row);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back first.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    loaded = true;
  }
  return pixels[y][x];
}

// The main window's client pixel after everything drawn has been painted.
COLORREF ScreenPixel(int x, int y) {
  // Has a pending WM_PAINT handled now; otherwise the read could come before the repaint.
  UpdateWindow(sample.main);
  HDC dc = GetDC(sample.main);
  COLORREF pixel = GetPixel(dc, x, y);
  ReleaseDC(sample.main, dc);
  return pixel;
}

TEST(Drawing, TestPatternIsAsDescribed) {
  EXPECT_EQ(PatternPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(PatternPixel(0, kHeight - 1), kKey);
  EXPECT_EQ(PatternPixel(1, 0), kKey);
}

TEST(Drawing, ClearWindowFillsTheClientArea) {
  ClearWindow(RGB(1, 2, 3));
  EXPECT_EQ(ScreenPixel(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(ScreenPixel(380, 200), RGB(1, 2, 3));
  ClearWindow(GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ScreenPixel(200, 100), GetSysColor(COLOR_BTNFACE));
}

TEST(Drawing, BitmapModesCombineWithWhatIsThere) {
  struct Case {
    int mode;
    COLORREF (*expected)(COLORREF source, COLORREF destination);
  };
  // For a red source pixel, 0x0000FF, on the background 0x3C50F0, modes 1 to 4 give 0x0000F0,
  // 0x3C50FF, 0x3C500F and 0xC3AF0F. Mode 4 ignores the source, and its mask clears the top byte
  // that ~ would set.
  const Case cases[] = {
      {0, [](COLORREF s, COLORREF) { return s; }},
      {1, [](COLORREF s, COLORREF d) { return s & d; }},
      {2, [](COLORREF s, COLORREF d) { return s | d; }},
      {3, [](COLORREF s, COLORREF d) { return s ^ d; }},
      {4, [](COLORREF, COLORREF d) { return ~d & 0xFFFFFF; }},
      {-1, [](COLORREF s, COLORREF d) { return s == kKey ? d : s; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The result depends on what is already there, so each mode must start from the plain
    // background and not from the previous mode's picture.
    ClearWindow(kBackground);
    DrawBitmapResource(Module(), "PATTERN", kX, kY, c.mode);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(ScreenPixel(kX + x, kY + y), c.expected(PatternPixel(x, y), kBackground)) << x << "," << y;
    // Nothing beside the bitmap.
    EXPECT_EQ(ScreenPixel(kX + kWidth, kY), kBackground);
    EXPECT_EQ(ScreenPixel(kX, kY + kHeight), kBackground);
  }
}

TEST(Drawing, NameOfDigitsIsAResourceId) {
  ClearWindow(kBackground);
  DrawBitmapResource(Module(), "7", kX, kY, 0);
  EXPECT_EQ(ScreenPixel(kX, kY), RGB(255, 0, 0));
}

TEST(Drawing, MissingBitmapWarnsAndDrawsNothing) {
  ClearWindow(kBackground);
  // Under mode 1 this warning opens a message box that waits for an answer, and nobody answers
  // here. Mode 1 is set again afterwards because the box tests rely on it.
  SetRuntimeErrorMode(0);
  // 70007 is beyond the 16-bit range of resource ids; cut to 16 bits it would become 4471.
  for (const char* name : {"nothere", "70007", ""}) {
    SCOPED_TRACE(name);
    DrawBitmapResource(Module(), name, kX, kY, 0);
    EXPECT_EQ(LastError().code, 228);
    EXPECT_FALSE(LastError().fatal);
  }
  SetRuntimeErrorMode(1);
  EXPECT_EQ(ScreenPixel(kX, kY), kBackground);
}

TEST(Drawing, RepaintingRestoresWhatWasDrawn) {
  ClearWindow(kBackground);
  DrawBitmapResource(Module(), "PATTERN", kX, kY, 0);
  // Marks the whole client area for repainting, which the first ScreenPixel call then triggers, so
  // the picture must come from what the window kept.
  InvalidateRect(sample.main, nullptr, TRUE);
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(ScreenPixel(kX + x, kY), PatternPixel(x, 0)) << x;
  EXPECT_EQ(ScreenPixel(10, 10), kBackground);
}

TEST(Colours, RgbColourKeepsEachComponentToEightBits) {
  struct Case {
    int red, green, blue, colour;
  };
  // Red is the lowest byte, so 1, 2, 3 gives 0x030201. Components above 255 stop there instead of
  // wrapping: 256 and 1000 give 0xFFFF. A component of -1 also gives 255, not 0.
  const Case cases[] = {
      {1, 2, 3, 0x030201},     {255, 255, 255, 0xFFFFFF}, {254, 0, 0, 0xFE},
      {256, 1000, 0, 0xFFFF},  {0, 0, 300, 0xFF0000},     {-1, 0, 0, 0xFF},
      {16, 95, 141, 0x8D5F10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RgbColour(c.red, c.green, c.blue), c.colour) << c.red << " " << c.green << " " << c.blue;
}

}  // namespace
