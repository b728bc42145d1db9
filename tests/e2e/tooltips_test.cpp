// The main window's tooltips worked with the mouse: the help line over the
// format edit box, and the selected file-list entry in full when it is too
// wide for the list.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/driver.h"
#include "tests/e2e/shell.h"
#include "tests/e2e/ui_driver.h"
#include "tests/support/temp_tree.h"

namespace {

const Text kProgramFolder = LIRENNO_PROGRAM_DIR;
constexpr char kFormatHelp[] = "%1 = Songtitel, %2 = Interpret, %3 = Album, %4 = Tracknummer";
constexpr COLORREF kTipBackground = RGB(16, 95, 141);
constexpr COLORREF kTipText = RGB(255, 255, 255);
// A tip shows half a second after the mouse came to rest.
constexpr DWORD kTipShowsMs = 3000;
constexpr DWORD kNoTipMs = 1500;

// The main window's client area below the logo: no tool lies there.
POINT Away(HWND main) { return ScreenPoint(main, {50, 100}); }
// Within the list, below its entries.
constexpr POINT kInList = {150, 115};

HWND FormatEdit(HWND main) { return WaitForControlAt(main, "Edit", {110, 140}); }
HWND FileList(HWND main) { return WaitForControlAt(main, "ListBox", {200, 50}); }

class Tooltips : public ::testing::Test {
 protected:
  TempTree tree;
  const Text start = tree.AddFolder("Start");
};

TEST_F(Tooltips, FormatHelpShowsWhiteOnDarkBlueAndTheUntouchedListShowsNone) {
  Program app(kProgramFolder, start);
  ASSERT_TRUE(app.started());
  HWND edit = FormatEdit(app.main());
  HWND list = FileList(app.main());
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(list, nullptr);

  EXPECT_EQ(TipAt(app, list, {150, 60}, Away(app.main()), kNoTipMs), std::nullopt);
  EXPECT_EQ(TipAt(app, edit, {100, 8}, Away(app.main()), kTipShowsMs), kFormatHelp);
  HWND tip = ShownTip(app);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageA(tip, TTM_GETTIPBKCOLOR, 0, 0)), kTipBackground);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageA(tip, TTM_GETTIPTEXTCOLOR, 0, 0)), kTipText);
  const std::optional<LOGFONTA> font = ControlFont(app, tip);
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(Text(font->lfFaceName), "MS Sans Serif");
  EXPECT_EQ(font->lfHeight, 13);

  // As drawn: inside its frame the tip holds nothing but the two colours.
  RECT place{};
  GetWindowRect(tip, &place);
  InflateRect(&place, -1, -1);
  const Pixels pixels = ScreenPixels(place);
  const int all = static_cast<int>(pixels.colours.size());
  const int background = pixels.Count(kTipBackground);
  const int text = pixels.Count(kTipText);
  EXPECT_GT(background, all / 2);
  EXPECT_GT(text, 200);
  EXPECT_EQ(background + text, all);
}

// A folder of audio files whose paths take known widths in the list's font.
class ListTooltip : public Tooltips {
 protected:
  void SetUp() override {
    font_ = CreateFontA(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) shortEntries.push_back(AddAudioFile(name));
    middle = AddAudioFile(NameOfWidth("m", 276));
    longOne = AddAudioFile(NameOfWidth("y", 320));
    longTwo = AddAudioFile(NameOfWidth("z", 320));
    tree.AddFile("Start\\config.dat", "\r\n" + musik + "\r\n");
  }
  void TearDown() override { DeleteObject(font_); }

  int Width(const Text& text) const {
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font_);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return size.cx;
  }

  // The shortest name after prefix whose full path is at least width wide.
  Text NameOfWidth(const Text& prefix, int width) const {
    Text name = prefix;
    while (Width(musik + "\\" + name + ".mp3") < width) name += 'x';
    return name + ".mp3";
  }

  Text AddAudioFile(const Text& name) const { return tree.AddFile("Musik\\" + name, "bytes"); }

  // Clicks the entry in the list, as the user selects it.
  void Select(HWND list, const Text& entry) const {
    const std::vector<Text> entries = ListEntries(list);
    const auto found = std::find(entries.begin(), entries.end(), entry);
    ASSERT_NE(found, entries.end()) << entry;
    const int index = static_cast<int>(found - entries.begin());
    const int row = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    const int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    ClickScreen(ScreenPoint(list, {60, (index - top) * row + row / 2}));
    EXPECT_TRUE(WaitUntil([&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) == index; })) << entry;
  }

  const Text musik = tree.AddFolder("Musik");
  std::vector<Text> shortEntries;
  Text middle, longOne, longTwo;

 private:
  HFONT font_ = nullptr;
};

TEST_F(ListTooltip, ShowsTheSelectedEntryInFullOnlyWhenItDoesNotFit) {
  ASSERT_LE(Width(shortEntries[0]), 270);
  ASSERT_LE(Width(middle), 285) << "no path between the two limits";
  ASSERT_GT(Width(longOne), 286);

  Program app(kProgramFolder, start);
  ASSERT_TRUE(app.started());
  HWND list = FileList(app.main());
  ASSERT_NE(list, nullptr);
  ListFoldersAbove(musik);
  ASSERT_TRUE(AnswerFolderDialog(app, ShellOf(app), musik, IDOK));
  ASSERT_TRUE(WaitUntil([&] { return ListEntries(list).size() == 6; }));

  const struct {
    const Text& entry;
    bool tip;
  } steps[] = {
      {longOne, true},
      // Of the same width, another text.
      {longTwo, true},
      {shortEntries[0], false},
      // Wider than the room beside a scroll bar, but six entries have none.
      {middle, false},
      {longOne, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.entry);
    Select(list, step.entry);
    EXPECT_EQ(TipAt(app, list, kInList, Away(app.main()), step.tip ? kTipShowsMs : kNoTipMs),
              step.tip ? std::optional<Text>(step.entry) : std::nullopt);
  }

  // Cleared, the list has no selection: from the program's next pass on,
  // whatever wakes it, there is no tip any more.
  Click(WaitForControl(app.main(), "Button", "Liste löschen"));
  ASSERT_TRUE(WaitUntil([&] { return ListEntries(list).empty(); }));
  WakeUp(app.main());
  EXPECT_EQ(TipAt(app, list, kInList, Away(app.main()), kNoTipMs), std::nullopt);

  // Seven entries: the scroll bar leaves too little room for the middle one.
  shortEntries.push_back(AddAudioFile("d.mp3"));
  ListFoldersAbove(musik);
  ASSERT_TRUE(AnswerFolderDialog(app, ShellOf(app), musik, IDOK));
  ASSERT_TRUE(WaitUntil([&] { return ListEntries(list).size() == 7; }));
  Select(list, middle);
  EXPECT_EQ(TipAt(app, list, kInList, Away(app.main()), kTipShowsMs), middle);
  Select(list, shortEntries[3]);
  EXPECT_EQ(TipAt(app, list, kInList, Away(app.main()), kNoTipMs), std::nullopt);
  EXPECT_EQ(app.Close(), 0u);
}

}  // namespace
