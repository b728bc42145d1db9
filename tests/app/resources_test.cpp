// The program's resources (app/lirenno.rc), compiled into this test program,
// as the program's own module finds them through Win32.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

HINSTANCE Self() { return GetModuleHandleA(nullptr); }

// Colours of a bitmap's pixels, row 0 at the top.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> colours;
  COLORREF At(int x, int y) const { return colours[y * width + x]; }
};

// The pixels of a device-dependent bitmap as the screen would show them.
Pixels ReadPixels(HBITMAP bitmap) {
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  Pixels pixels{info.bmWidth, info.bmHeight, {}};
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) pixels.colours.push_back(GetPixel(dc, x, y));
  SelectObject(dc, old);
  DeleteDC(dc);
  return pixels;
}

struct Logo {
  DIBSECTION dib{};
  Pixels pixels;
};

// The logo as the program loads it: a DIB section that keeps its palette.
Logo LoadLogo() {
  Logo logo;
  auto bitmap = static_cast<HBITMAP>(
      LoadImageA(Self(), "logo", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (bitmap == nullptr) return logo;
  GetObjectA(bitmap, sizeof logo.dib, &logo.dib);
  const BITMAP& bm = logo.dib.dsBm;
  if (logo.dib.dsBmih.biBitCount == 8 && bm.bmBits != nullptr) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RGBQUAD table[256]{};
    UINT entries = GetDIBColorTable(dc, 0, 256, table);
    SelectObject(dc, old);
    DeleteDC(dc);
    logo.pixels = {bm.bmWidth, bm.bmHeight, {}};
    bool bottomUp = logo.dib.dsBmih.biHeight > 0;
    for (int y = 0; y < bm.bmHeight; ++y) {
      int row = bottomUp ? bm.bmHeight - 1 - y : y;
      auto bits = static_cast<const BYTE*>(bm.bmBits) + row * bm.bmWidthBytes;
      for (int x = 0; x < bm.bmWidth; ++x) {
        const RGBQUAD& c = bits[x] < entries ? table[bits[x]] : RGBQUAD{};
        logo.pixels.colours.push_back(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
      }
    }
  }
  DeleteObject(bitmap);
  return logo;
}

TEST(Logo, IsA94By48BitmapOf256Colours) {
  Logo logo = LoadLogo();
  ASSERT_EQ(logo.dib.dsBm.bmWidth, 94);
  EXPECT_EQ(logo.dib.dsBm.bmHeight, 48);
  EXPECT_EQ(logo.dib.dsBmih.biBitCount, 8);
}

// Drawn transparently, every pixel of the lower-left pixel's colour is left
// out: that colour has to be the background around the picture and nothing
// else, or the button face shows through holes in it.
TEST(Logo, OnlyTheSurroundingBackgroundHasTheLowerLeftColour) {
  Logo logo = LoadLogo();
  const Pixels& p = logo.pixels;
  ASSERT_EQ(p.colours.size(), 94u * 48u);
  COLORREF key = p.At(0, p.height - 1);
  for (auto [x, y] : {std::pair{0, 0}, {p.width - 1, 0}, {p.width - 1, p.height - 1}})
    EXPECT_EQ(p.At(x, y), key) << "corner " << x << "," << y;

  // The background: every pixel of that colour that joins the edge.
  std::vector<bool> reached(p.colours.size());
  std::vector<std::pair<int, int>> todo;
  for (int x = 0; x < p.width; ++x) todo.insert(todo.end(), {{x, 0}, {x, p.height - 1}});
  for (int y = 0; y < p.height; ++y) todo.insert(todo.end(), {{0, y}, {p.width - 1, y}});
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
    if (reached[y * p.width + x] || p.At(x, y) != key) continue;
    reached[y * p.width + x] = true;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  int visible = 0;
  std::vector<COLORREF> shown;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      COLORREF c = p.At(x, y);
      if (c != key) {
        ++visible;
        if (std::find(shown.begin(), shown.end(), c) == shown.end()) shown.push_back(c);
      } else {
        EXPECT_TRUE(reached[y * p.width + x]) << "hole at " << x << "," << y;
      }
    }
  EXPECT_GT(visible, p.width * p.height / 2);
  EXPECT_GE(shown.size(), 3u);
}

struct IconPictures {
  Pixels colour;
  Pixels mask;
};

IconPictures ReadIcon(HICON icon) {
  ICONINFO info{};
  IconPictures pictures;
  if (!GetIconInfo(icon, &info)) return pictures;
  EXPECT_TRUE(info.fIcon);
  pictures.colour = ReadPixels(info.hbmColor);
  pictures.mask = ReadPixels(info.hbmMask);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return pictures;
}

// Names as the program asks for them; resource names ignore case.
class IconByName : public testing::TestWithParam<const char*> {};

TEST_P(IconByName, Loads32By32WithTransparentCorners) {
  HICON icon = LoadIconA(Self(), GetParam());
  ASSERT_NE(icon, nullptr);
  IconPictures icon32 = ReadIcon(icon);
  ASSERT_EQ(icon32.colour.width, 32);
  ASSERT_EQ(icon32.colour.height, 32);
  ASSERT_EQ(icon32.mask.width, 32);
  ASSERT_EQ(icon32.mask.height, 32);
  constexpr COLORREF kShowsScreen = RGB(255, 255, 255);
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
    EXPECT_EQ(icon32.mask.At(x, y), kShowsScreen) << "corner " << x << "," << y;
  EXPECT_NE(icon32.mask.At(16, 16), kShowsScreen);
  // Where the screen shows through, the colour part must be black, or the
  // icon's colour is XORed onto the screen there.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (icon32.mask.At(x, y) == kShowsScreen) {
        EXPECT_EQ(icon32.colour.At(x, y), RGB(0, 0, 0)) << x << "," << y;
      }
}

INSTANTIATE_TEST_SUITE_P(Names, IconByName,
                         testing::Values("eimer", "sand", "Sand", "SAND", "LIRENNO", "lirenno"));

// The raw bytes of a resource, empty when there is none.
std::vector<BYTE> ResourceBytes(LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(Self(), name, type);
  if (found == nullptr) return {};
  auto bytes = static_cast<const BYTE*>(LockResource(LoadResource(Self(), found)));
  return {bytes, bytes + SizeofResource(Self(), found)};
}

template <typename T>
T ReadAt(const std::vector<BYTE>& bytes, size_t offset) {
  T value{};
  if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

struct IconSizes {
  const char* name;
  std::vector<int> sizes;
};

class IconGroup : public testing::TestWithParam<IconSizes> {};

// Every image of the icon is 256 colours with the size its directory claims,
// and holds all its pixels and its mask.
TEST_P(IconGroup, HoldsSquareImagesOf256Colours) {
  std::vector<BYTE> group = ResourceBytes(GetParam().name, RT_GROUP_ICON);
  ASSERT_GE(group.size(), 6u);
  EXPECT_EQ(ReadAt<WORD>(group, 2), 1);
  size_t count = ReadAt<WORD>(group, 4);
  ASSERT_EQ(group.size(), 6 + 14 * count);
  std::vector<int> sizes;
  for (size_t i = 0; i < count; ++i) {
    size_t entry = 6 + 14 * i;
    int size = group[entry];
    sizes.push_back(size);
    EXPECT_EQ(group[entry + 1], size);
    EXPECT_EQ(group[entry + 2], 0) << "colour count of a 256-colour image";
    EXPECT_EQ(ReadAt<WORD>(group, entry + 6), 8) << "bits per pixel";

    std::vector<BYTE> image = ResourceBytes(MAKEINTRESOURCEA(ReadAt<WORD>(group, entry + 12)), RT_ICON);
    size_t maskRow = (size + 31) / 32 * 4;
    EXPECT_EQ(image.size(), sizeof(BITMAPINFOHEADER) + 256 * 4 + size * size + maskRow * size);
    auto header = ReadAt<BITMAPINFOHEADER>(image, 0);
    EXPECT_EQ(header.biWidth, size);
    EXPECT_EQ(header.biHeight, 2 * size);
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
  }
  EXPECT_EQ(sizes, GetParam().sizes);
}

INSTANTIATE_TEST_SUITE_P(Resources, IconGroup,
                         testing::Values(IconSizes{"EIMER", {32}}, IconSizes{"SAND", {32}},
                                         IconSizes{"LIRENNO", {32, 16}}));

// The version block of this program's own file.
class VersionInfo : public testing::Test {
 protected:
  void SetUp() override {
    char path[MAX_PATH]{};
    ASSERT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
    DWORD size = GetFileVersionInfoSizeA(path, nullptr);
    ASSERT_GT(size, 0u);
    block_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block_.data()));
  }

  // The value under a sub-block path, nullptr when it is missing.
  const void* Value(const char* subBlock, UINT* length = nullptr) {
    void* value = nullptr;
    UINT size = 0;
    if (!VerQueryValueA(block_.data(), subBlock, &value, &size)) return nullptr;
    if (length) *length = size;
    return value;
  }

  std::vector<BYTE> block_;
};

TEST_F(VersionInfo, NumbersSay128) {
  auto fixed = static_cast<const VS_FIXEDFILEINFO*>(Value("\\"));
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(28, 1)));
  EXPECT_EQ(fixed->dwProductVersionMS, static_cast<DWORD>(MAKELONG(28, 1)));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(VersionInfo, TextsAreGermanCodePage1252) {
  UINT length = 0;
  auto translation = static_cast<const WORD*>(Value("\\VarFileInfo\\Translation", &length));
  ASSERT_NE(translation, nullptr);
  ASSERT_GE(length, 4u);
  EXPECT_EQ(translation[0], 0x0407);
  EXPECT_EQ(translation[1], 1252);

  const std::pair<const char*, std::string> expected[] = {
      {"FileVersion", "1.28"}, {"ProductVersion", "1.28"}, {"ProductName", "Lirenno"}};
  for (const auto& [key, text] : expected) {
    std::string path = std::string("\\StringFileInfo\\040704E4\\") + key;
    auto value = static_cast<const char*>(Value(path.c_str()));
    ASSERT_NE(value, nullptr) << key;
    EXPECT_EQ(value, text) << key;
  }
  EXPECT_NE(Value("\\StringFileInfo\\040704E4\\FileDescription"), nullptr);
}

}  // namespace
