// ListBoxCompare against what it reproduces: lstrcmpiA, and the sorted list
// box of the window program's file list, under Wine.
#include "text/list_box_order.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/text/list_box_names.h"
#include "win32/wide_text.h"

namespace {

int Sign(int x) { return (x > 0) - (x < 0); }

void ExpectAsLstrcmpi(const std::string& a, const std::string& b) {
  EXPECT_EQ(Sign(ListBoxCompare(a, b)), Sign(lstrcmpiA(a.c_str(), b.c_str())))
      << testing::PrintToString(a) << " : " << testing::PrintToString(b);
}

TEST(ListBoxOrderUnderWine, EveryPairOfBytesComparesAsLstrcmpi) {
  for (int x = 1; x < 256; ++x)
    for (int y = 1; y < 256; ++y) {
      ExpectAsLstrcmpi(std::string(1, static_cast<char>(x)), std::string(1, static_cast<char>(y)));
      if (HasFailure()) return;
    }
}

// Texts made to be equal at some levels and not at others: few characters,
// many with the same letter, hyphens, and any byte now and then.
TEST(ListBoxOrderUnderWine, RandomTextsCompareAsLstrcmpi) {
  const std::string common = "aAbBeE-'- .0129zZ\xE9\xC9\xE4\xDF\xE6\xAD\x96\x97\x01\x7F\xAA\xB2\xBA\x8C\xDE\x83\\";
  std::mt19937 random(2026);
  auto text = [&] {
    std::string s;
    for (std::size_t n = random() % 8; n > 0; --n)
      s += random() % 4 != 0 ? common[random() % common.size()] : static_cast<char>(1 + random() % 255);
    return s;
  };
  for (int n = 0; n < 200000; ++n) {
    const std::string a = text();
    std::string b = text();
    if (random() % 2 == 0) b = a.substr(0, random() % (a.size() + 1)) + b;
    ExpectAsLstrcmpi(a, b);
    if (HasFailure()) return;
  }
}

// The names are added as the window program adds them, in UTF-16 converted
// from code page 1252, in a few orders.
TEST(ListBoxOrderUnderWine, TheSortedListBoxHoldsTheNamesInTheirOrder) {
  const std::vector<std::string> expected(std::begin(kListBoxOrder), std::end(kListBoxOrder));
  std::vector<std::string> names = expected;
  std::mt19937 random(7);
  for (int round = 0; round < 3; ++round) {
    std::shuffle(names.begin(), names.end(), random);
    HWND box = CreateWindowExW(0, L"LISTBOX", L"", LBS_SORT | LBS_HASSTRINGS, 0, 0, 200, 100, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(box, nullptr);
    for (const std::string& name : names)
      SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(name, 1252).c_str()));
    std::vector<std::string> held;
    for (LRESULT i = 0, count = SendMessageW(box, LB_GETCOUNT, 0, 0); i < count; ++i) {
      std::wstring text(static_cast<std::size_t>(SendMessageW(box, LB_GETTEXTLEN, i, 0)), L'\0');
      SendMessageW(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      held.push_back(FromWide(text, 1252));
    }
    DestroyWindow(box);
    EXPECT_EQ(held, expected);

    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return ListBoxCompare(a, b) < 0; });
    EXPECT_EQ(sorted, expected);
  }
  for (const std::string& a : expected)
    for (const std::string& b : expected) ExpectAsLstrcmpi(a, b);
}

}  // namespace
