// Window classes, the main window and dialog frames, controls and their
// fonts and texts, as the system sees them.
#include <windows.h>

#include <functional>

#include <gtest/gtest.h>

#include "runtime/core/errors.h"
#include "runtime/core/pending_list.h"
#include "runtime/window_services.h"
#include "runtime/window_state.h"
#include "tests/runtime/window_services/window_test_support.h"

namespace {

// Creates windows, controls and fonts through the window services and asks the system what came of
// it: classes, style bits, rectangles, fonts, texts and pixels. Small helpers such as StyleOf,
// PlaceOf and LookOf turn system queries into comparable values. The tests share one main window
// and program-wide settings such as the main style, the error mode, the control font mode and the
// pending list. A test that changes one of these therefore puts it back, and controls made for a
// test are removed at its end.
HINSTANCE Module() { return GetModuleHandleA(nullptr); }

// The buffer starts zeroed, so a failed query gives an empty text.
Text ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
DWORD ExStyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)); }

// A child's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  // A RECT is laid out like two POINTs, so both corners are converted in one call; nullptr as the
  // source means screen coordinates.
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Takes edges, not sizes: a control at x 5 with width 90 is expected with right 95.
void ExpectRect(const RECT& rect, int left, int top, int right, int bottom) {
  EXPECT_EQ(rect.left, left);
  EXPECT_EQ(rect.top, top);
  EXPECT_EQ(rect.right, right);
  EXPECT_EQ(rect.bottom, bottom);
}

TEST(WindowClasses, AreRegisteredAsDescribed) {
  WNDCLASSEXA frame{};
  frame.cbSize = sizeof frame;
  ASSERT_TRUE(GetClassInfoExA(Module(), "FENSTER", &frame));
  EXPECT_EQ(frame.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
  // With no class brush the system erases nothing, so the window's own painting has to cover the
  // client area.
  EXPECT_EQ(frame.hbrBackground, nullptr);
  EXPECT_EQ(frame.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  // The test program carries the application icon "LIRENNO".
  ASSERT_NE(LoadIconA(Module(), "LIRENNO"), nullptr);
  // LoadIconA gives a shared handle for the same resource, so handles from separate loads can be
  // compared.
  EXPECT_EQ(frame.hIcon, LoadIconA(Module(), "LIRENNO"));

  WNDCLASSEXA dialog{};
  dialog.cbSize = sizeof dialog;
  ASSERT_TRUE(GetClassInfoExA(Module(), "DIALOG", &dialog));
  // A system colour given in place of a class brush is its index plus one.
  EXPECT_EQ(dialog.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  EXPECT_EQ(dialog.hIcon, frame.hIcon);
}

TEST(MainWindow, HasTheProgramsStyleTitleAndPlace) {
  HWND main = sample.main;
  ASSERT_TRUE(IsWindow(main));
  EXPECT_EQ(ClassOf(main), "FENSTER");
  EXPECT_EQ(ReadWindowText(main), "Lirenno 1.28");
  EXPECT_TRUE(IsWindowVisible(main));
  DWORD style = StyleOf(main);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
  // kMainStyle holds neither flag 1 nor flag 4, so the window must have no maximise box and no
  // sizing frame.
  EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
  EXPECT_NE(ExStyleOf(main) & WS_EX_WINDOWEDGE, 0u);
  EXPECT_EQ(GetMenu(main), nullptr);
  // The rectangle the services report and the one the system reports are checked separately, since
  // either could be wrong alone.
  ExpectRect(MainWindowRect(), kMainX, kMainY, kMainX + kMainWidth, kMainY + kMainHeight);
  RECT real;
  GetWindowRect(main, &real);
  ExpectRect(real, kMainX, kMainY, kMainX + kMainWidth, kMainY + kMainHeight);
}

TEST(MainWindow, StyleFlagsGiveWindowStyles) {
  struct Case {
    int flags;
    DWORD style;
  };
  const DWORD caption = WS_OVERLAPPED | WS_CAPTION;
  // Flags add up: 538 is 512 + 16 + 8 + 2, of which 8 gives the system menu and 2 the minimise
  // box. Flag 16 changes nothing here, as 0 and 16 both give the bare caption style.
  const Case cases[] = {
      {0, caption},
      {1, caption | WS_MAXIMIZEBOX},
      {2, caption | WS_MINIMIZEBOX},
      {4, caption | WS_THICKFRAME},
      {8, caption | WS_SYSMENU},
      {16, caption},
      {18, caption | WS_MINIMIZEBOX},
      {538, caption | WS_MINIMIZEBOX | WS_SYSMENU},
      {31, caption | WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME | WS_SYSMENU},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameStyle(c.flags), c.style) << c.flags;
}

TEST(MainWindow, LaterPlacementMovesItAndWarnsOfANegativePosition) {
  // Mode 0 lets the warning be recorded without a box that nobody would answer.
  SetRuntimeErrorMode(0);
  PlaceMainWindow(-20, 30, 380, 250);
  SetRuntimeErrorMode(1);
  EXPECT_EQ(LastError().code, 223);
  EXPECT_FALSE(LastError().fatal);
  EXPECT_EQ(MainWindow(), sample.main);
  // The warning does not stop the move: -20 + 380 gives right 360, and 30 + 250 gives bottom 280.
  ExpectRect(MainWindowRect(), -20, 30, 360, 280);

  // Other tests count on this place, both for the rectangle they expect and for the screen points
  // they click.
  PlaceMainWindow(kMainX, kMainY, kMainWidth, kMainHeight);
  ExpectRect(MainWindowRect(), kMainX, kMainY, kMainX + kMainWidth, kMainY + kMainHeight);
}

TEST(MainWindow, TitleChangesOnTheWindow) {
  SetMainTitle("Zwischentitel");
  EXPECT_EQ(ReadWindowText(sample.main), "Zwischentitel");
  SetMainTitle("Lirenno 1.28");
}

TEST(DialogFrame, TakesTheCurrentStyleAndItsOwner) {
  // The frame takes its style from this shared setting when it is created. The setting goes back
  // before the first assertion, so that a failure cannot leave it changed for later tests.
  SetMainStyle(18);
  HWND frame = CreateDialogFrame(sample.main, "Über...", 402, 304, 220, 160);
  SetMainStyle(kMainStyle);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(ClassOf(frame), "DIALOG");
  EXPECT_EQ(ReadWindowText(frame), "Über...");
  // An owned top-level window, not a child: it has an owner but no WS_CHILD, and its position is
  // in screen coordinates.
  EXPECT_EQ(GetWindow(frame, GW_OWNER), sample.main);
  EXPECT_EQ(StyleOf(frame) & WS_CHILD, 0u);
  EXPECT_TRUE(IsWindowVisible(frame));
  DWORD style = StyleOf(frame);
  EXPECT_EQ(style & (WS_CAPTION | WS_MINIMIZEBOX), static_cast<DWORD>(WS_CAPTION | WS_MINIMIZEBOX));
  EXPECT_EQ(style & WS_SYSMENU, 0u);
  RECT rect;
  GetWindowRect(frame, &rect);
  ExpectRect(rect, 402, 304, 622, 464);
  EXPECT_TRUE(RemoveWindow(frame));
  EXPECT_FALSE(IsWindow(frame));
  // Removing a window that is already gone must report failure.
  EXPECT_FALSE(RemoveWindow(frame));
}

// A mouse input at a point of the screen, in the normalised coordinates of
// an absolute move, rounded up so that the system's scaling back (rounding
// down) gives the very pixel.
INPUT MouseAt(int x, int y, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // On a screen 1920 wide, x = 331 gives 11299, which scales back to 331.03 and so to 331. Rounded
  // down it would be 11298, which scales back to 330.996 and so to 330.
  input.mi.dx = (x * 65536 + GetSystemMetrics(SM_CXSCREEN) - 1) / GetSystemMetrics(SM_CXSCREEN);
  input.mi.dy = (y * 65536 + GetSystemMetrics(SM_CYSCREEN) - 1) / GetSystemMetrics(SM_CYSCREEN);
  // Without the absolute flag dx and dy would count as a distance from the present pointer
  // position.
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return input;
}

// A click as the user gives it, at a point of the screen. Each input carries
// the point, as a real button press does: a window that has just appeared
// under the pointer still has crossing events on their way from X, and Wine
// takes their older pointer position as a move, so a click that went where
// SetCursorPos left the cursor could land at the old place.
void ClickAt(int x, int y) {
  // Sent in one call, the three inputs cannot be mixed with other input, so press and release stay
  // at the same point.
  INPUT clicks[3] = {MouseAt(x, y, 0), MouseAt(x, y, MOUSEEVENTF_LEFTDOWN), MouseAt(x, y, MOUSEEVENTF_LEFTUP)};
  SendInput(3, clicks, sizeof(INPUT));
}

// Reads from the screen and not from one window, so it sees whichever window lies on top at that
// point.
COLORREF ShownAt(int x, int y) {
  HDC screen = GetDC(nullptr);
  COLORREF pixel = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return pixel;
}

TEST(DialogFrame, StaysAboveItsOwnerWhenTheOwnerIsClicked) {
  // Red sets the owner apart from the button face colour that fills the dialog frame.
  ClearWindow(RGB(255, 0, 0));
  HWND frame = CreateDialogFrame(sample.main, "Darüber", 402, 304, 220, 160);
  // The frame must be active first; otherwise the main window could still be active from before
  // and the check after the click would prove nothing.
  ASSERT_TRUE(Eventually([frame] { return GetActiveWindow() == frame; }));
  ClickAt(330, 300);  // the main window's client area beside the frame
  EXPECT_TRUE(Eventually([] { return GetActiveWindow() == sample.main; }));
  // The point (512, 400) lies inside both windows. Button face means the frame is still on top
  // there; red would mean that the clicked owner covers it.
  EXPECT_TRUE(Eventually([] { return ShownAt(512, 400) == GetSysColor(COLOR_BTNFACE); })) << ShownAt(512, 400);
  RemoveWindow(frame);
  ClearWindow(GetSysColor(COLOR_BTNFACE));
}

// One control to create and what the system must report of it. The creation is stored as a
// function so that each control exists only during its own turn of the loop; place holds edges in
// the parent's client coordinates.
struct ControlCase {
  const char* name;
  std::function<HWND()> create;
  const char* className;
  DWORD styles;       // all present
  DWORD absent;       // none present
  DWORD extendedStyles;
  RECT place;
};

TEST(Controls, HaveTheirClassesStylesAndPlaces) {
  HWND main = sample.main;
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD edit = child | WS_TABSTOP | ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL;
  // A negative height for the edit box keeps its size but drops the horizontal scroll bar: -50 at
  // y 20 gives bottom 70. The icon label is given no size and takes the icon's 32 by 32, so x 163
  // gives right 195.
  const ControlCase cases[] = {
      {"button", [=] { return CreateButton(main, "Ordner wählen", 5, 191, 90, 18); }, "Button",
       child | WS_TABSTOP, BS_DEFPUSHBUTTON, 0, {5, 191, 95, 209}},
      {"edit box", [=] { return CreateEditBox(main, "Hilfe", 0, 0, 214, 210); }, "Edit", edit | WS_HSCROLL, 0,
       WS_EX_CLIENTEDGE, {0, 0, 214, 210}},
      {"edit box, negative height", [=] { return CreateEditBox(main, "Hilfe", 10, 20, 100, -50); }, "Edit", edit,
       WS_HSCROLL, WS_EX_CLIENTEDGE, {10, 20, 110, 70}},
      {"label", [=] { return CreateLabel(main, "Format:", 54, 133, 43, 18); }, "Static", child | SS_LEFT,
       WS_TABSTOP | SS_ICON, 0, {54, 133, 97, 151}},
      {"icon label", [=] { return CreateIconLabel(main, "LIRENNO", 163, 40); }, "Static", child | SS_ICON,
       WS_TABSTOP, 0, {163, 40, 195, 72}},
      {"any control", [=] {
         // Without LBS_NOINTEGRALHEIGHT the list box would shrink to whole rows, and its bottom
         // might not be the expected 130.
         return CreateControl("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 100, 3, 290,
                              127, main, 0, Module(), WS_EX_STATICEDGE);
       },
       "ListBox", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_SORT | LBS_NOTIFY, WS_TABSTOP, WS_EX_STATICEDGE,
       {100, 3, 390, 130}},
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.name);
    HWND control = c.create();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetParent(control), main);
    // Controls must belong to the main window's thread, whichever thread asked for them.
    EXPECT_EQ(GetWindowThreadProcessId(control, nullptr), GetWindowThreadProcessId(main, nullptr));
    EXPECT_TRUE(TextEqual(ClassOf(control), c.className)) << ClassOf(control);
    EXPECT_EQ(StyleOf(control) & c.styles, c.styles);
    EXPECT_EQ(StyleOf(control) & c.absent, 0u);
    EXPECT_EQ(ExStyleOf(control) & c.extendedStyles, c.extendedStyles);
    RECT place = PlaceOf(control);
    ExpectRect(place, c.place.left, c.place.top, c.place.right, c.place.bottom);
    RemoveWindow(control);
  }
}

TEST(Controls, IconLabelShowsTheNamedIcon) {
  HWND label = CreateIconLabel(sample.main, "LIRENNO", 10, 10);
  EXPECT_NE(SendMessageA(label, STM_GETICON, 0, 0), 0);
  RemoveWindow(label);
}

TEST(Controls, AutomaticIdsCountFromOneThousand) {
  // Holds because the test program creates this label before any other control.
  EXPECT_EQ(GetDlgCtrlID(sample.firstLabel), 1000);
  HWND main = sample.main;
  HWND button = CreateButton(main, "a", 0, 0, 10, 10);
  // An id given by the caller must not use up an automatic one: the edit box created next still
  // gets first + 1.
  HWND given = CreateControl("button", "", WS_CHILD | BS_ICON, 300, 173, 36, 36, main, 1001, Module(), 0);
  HWND edit = CreateEditBox(main, "b", 0, 0, 10, -10);
  HWND label = CreateLabel(main, "c", 0, 0, 10, 10);
  HWND icon = CreateIconLabel(main, "LIRENNO", 0, 0);
  int first = GetDlgCtrlID(button);
  // Only a lower bound, because the marker button and the controls of earlier tests have taken ids
  // as well.
  EXPECT_GT(first, 1000);
  EXPECT_EQ(GetDlgCtrlID(given), 1001);
  EXPECT_EQ(GetDlgCtrlID(edit), first + 1);
  EXPECT_EQ(GetDlgCtrlID(label), first + 2);
  EXPECT_EQ(GetDlgCtrlID(icon), first + 3);
  for (HWND control : {button, given, edit, label, icon}) RemoveWindow(control);
}

struct FontLook {
  Text face;
  LONG height;
  LONG weight;
  bool italic;
  bool underline;
};

FontLook LookOf(HFONT font) {
  LOGFONTA look{};
  // A null or deleted font gives an empty look, so comparing the face also shows whether the font
  // is still alive.
  if (!GetObjectA(font, sizeof look, &look)) return {};
  return {look.lfFaceName, look.lfHeight, look.lfWeight, look.lfItalic != 0, look.lfUnderline != 0};
}

HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)); }

TEST(Fonts, MakeFontTakesFaceSizeAndLook) {
  // The fourth argument chooses the weight, 1 for 700 and 0 for 400; the last two turn on italics
  // and underlining.
  HFONT caption = MakeFont("Arial", 14, 0, 1, 0, 0);
  HFONT slanted = MakeFont("MS Sans Serif", 13, 0, 0, 1, 1);
  LOGFONTA look{};
  ASSERT_TRUE(GetObjectA(caption, sizeof look, &look));
  EXPECT_STREQ(look.lfFaceName, "Arial");
  EXPECT_EQ(look.lfHeight, 14);
  EXPECT_EQ(look.lfWidth, 0);
  EXPECT_EQ(look.lfWeight, 700);
  EXPECT_FALSE(look.lfItalic);
  EXPECT_FALSE(look.lfStrikeOut);
  EXPECT_EQ(look.lfCharSet, ANSI_CHARSET);
  FontLook other = LookOf(slanted);
  EXPECT_EQ(other.weight, 400);
  EXPECT_TRUE(other.italic);
  EXPECT_TRUE(other.underline);
}

TEST(Fonts, ControlFontModeOneGivesNewControlsTheDrawingFont) {
  HWND main = sample.main;
  HWND before = CreateButton(main, "vorher", 0, 0, 10, 10);
  // Setting the drawing font alone must not touch controls: the label made next, still under mode
  // 0, reports no font.
  SetDrawingFont("MS Sans Serif", 13, 0, 0, 0, 0);
  HWND unchanged = CreateLabel(main, "Modus 0", 0, 0, 10, 10);
  SetControlFontMode(1);
  HWND button = CreateButton(main, "Jetzt umbenennen!", 5, 173, 180, 18);
  HWND list = CreateControl("LISTBOX", "", WS_CHILD, 0, 0, 50, 50, main, 0, Module(), 0);

  // WM_GETFONT gives null for a control that was never given a font and uses the system's.
  EXPECT_EQ(FontOf(before), nullptr);
  EXPECT_EQ(FontOf(unchanged), nullptr);
  HFONT drawingFont = FontOf(button);
  FontLook look = LookOf(drawingFont);
  EXPECT_EQ(look.face, "MS Sans Serif");
  EXPECT_EQ(look.height, 13);
  EXPECT_EQ(look.weight, 400);
  // Both controls share one font handle instead of getting a copy each.
  EXPECT_EQ(FontOf(list), drawingFont);

  // A new drawing font goes to later controls; the earlier ones keep theirs,
  // and it stays a live font.
  SetDrawingFont("Arial", 14, 0, 1, 0, 0);
  HWND later = CreateLabel(main, "später", 0, 0, 10, 10);
  EXPECT_EQ(LookOf(FontOf(later)).face, "Arial");
  EXPECT_EQ(FontOf(button), drawingFont);
  EXPECT_EQ(LookOf(drawingFont).face, "MS Sans Serif");

  // Controls made by later tests would otherwise get the drawing font too.
  SetControlFontMode(0);
  for (HWND window : {before, unchanged, button, list, later}) RemoveWindow(window);
}

TEST(ControlTexts, ReadBackAsCodePageBytes) {
  HWND label = CreateLabel(sample.main, "Ordner wählen", 0, 0, 10, 10);
  HWND empty = CreateLabel(sample.main, "", 0, 0, 10, 10);
  // The umlaut must come back as the single code page byte E4. A null window, checked below, reads
  // as empty text.
  EXPECT_EQ(ReadWindowText(label), "Ordner w\xE4hlen");
  EXPECT_EQ(ReadWindowText(empty), "");
  EXPECT_EQ(ReadWindowText(nullptr), "");
  RemoveWindow(label);
  RemoveWindow(empty);
}

// Gives each test an empty list box and an empty pending list. The pending list belongs to the
// whole program, so it is cleared before and after; otherwise entries would leak between tests.
class PendingTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Created without LBS_SORT, so items stay in the order in which they were added.
    list = CreateControl("LISTBOX", "", WS_CHILD | LBS_HASSTRINGS, 0, 0, 100, 100, sample.main, 0, Module(), 0);
    ClearPendingList();
  }
  void TearDown() override {
    ClearPendingList();
    RemoveWindow(list);
  }
  LRESULT Count() const { return SendMessageA(list, LB_GETCOUNT, 0, 0); }
  HWND list = nullptr;
};

TEST_F(PendingTransfer, FillListBoxAddsEveryEntryInOrderAndKeepsTheList) {
  // b.ogg stands before a.mp3 on purpose, so that sorting would show up as a wrong order.
  for (const char* entry : {"C:\\Musik\\b.ogg", "C:\\Musik\\a.mp3", "C:\\Musik\\ä.mp3"}) AppendPending(entry);
  EXPECT_EQ(FillListBox(list), 1);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(ListItemText(list, 0), "C:\\Musik\\b.ogg");
  EXPECT_EQ(ListItemText(list, 1), "C:\\Musik\\a.mp3");
  EXPECT_EQ(ListItemText(list, 2), "C:\\Musik\\\xE4.mp3");
  EXPECT_EQ(PendingList().size(), 3u);

  // The first fill left the pending list as it was, so a second one adds the same three entries
  // again, giving 6.
  EXPECT_EQ(FillListBox(list), 1);
  EXPECT_EQ(Count(), 6);
}

TEST_F(PendingTransfer, MovePendingToListBoxAddsEveryEntryInOrderAndEmptiesTheList) {
  for (const char* entry : {"C:\\Musik\\b.ogg", "C:\\Musik\\a.mp3", "C:\\Musik\\ä.mp3"}) AppendPending(entry);
  EXPECT_EQ(MovePendingToListBox(list), 1);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(ListItemText(list, 0), "C:\\Musik\\b.ogg");
  EXPECT_EQ(ListItemText(list, 1), "C:\\Musik\\a.mp3");
  EXPECT_EQ(ListItemText(list, 2), "C:\\Musik\\\xE4.mp3");
  EXPECT_TRUE(PendingList().empty());
  // The first move emptied the pending list, so this one returns 0 and the count stays 3.
  EXPECT_EQ(MovePendingToListBox(list), 0);
  EXPECT_EQ(Count(), 3);
}

TEST_F(PendingTransfer, NothingPendingAddsNothing) {
  // An item already in the box must survive a fill that has nothing to add.
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("da"));
  EXPECT_EQ(FillListBox(list), 0);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(SetTextFromPending(list), 0);
}

TEST_F(PendingTransfer, ListItemTextOfAnIndexWithoutItemIsEmpty) {
  AppendPending("eins");
  FillListBox(list);
  EXPECT_EQ(ListItemText(list, 0), "eins");
  // The box holds one item, so these are an index below the range, the first one past the end and
  // one far beyond.
  for (int index : {-1, 1, 1000}) EXPECT_EQ(ListItemText(list, index), "") << index;
}

TEST_F(PendingTransfer, SetTextFromPendingJoinsTheLines) {
  HWND edit = CreateEditBox(sample.main, "alt", 0, 0, 100, 100);
  // With nothing pending the call returns 0 and the old text stays, rather than being replaced by
  // an empty one.
  EXPECT_EQ(SetTextFromPending(edit), 0);
  EXPECT_EQ(ReadWindowText(edit), "alt");
  for (const char* line : {"Zeile 1", "", "Größe"}) AppendPending(line);
  EXPECT_EQ(SetTextFromPending(edit), 1);
  // Lines are joined by CR LF with none after the last, and the empty line is kept, hence two
  // breaks in a row. The literal is split because the hex escape would otherwise take the
  // following e as another digit.
  EXPECT_EQ(ReadWindowText(edit), "Zeile 1\r\n\r\nGr\xF6\xDF" "e");
  EXPECT_EQ(PendingList().size(), 3u);
  RemoveWindow(edit);
}

TEST(ControlState, EnableAndFocusFromTheProgramThread) {
  HWND button = CreateButton(sample.main, "Fokus", 0, 0, 50, 20);
  FocusControl(button);
  // GetFocus reports only on the calling thread's input state, so it can return a control of the
  // window thread only while the two threads share that state.
  EXPECT_EQ(GetFocus(), button);
  EnableControl(button, 0);
  EXPECT_FALSE(IsWindowEnabled(button));
  EnableControl(button, 1);
  EXPECT_TRUE(IsWindowEnabled(button));
  // Moves the focus off the button before it is removed.
  FocusControl(sample.main);
  EXPECT_EQ(GetFocus(), sample.main);
  RemoveWindow(button);
}

TEST(Shell, OpenDocumentReturnsTheShellsResult) {
  int result = OpenDocument("Z:\\gibt\\es\\nicht.txt", "open", 1);
  EXPECT_GE(result, 0);
  // ShellExecute reports success with values above 32, so a file that does not exist must give 0
  // to 32.
  EXPECT_LE(result, 32);
}

}  // namespace
