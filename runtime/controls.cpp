// Controls: created and removed on the window thread, read and changed by
// the program thread directly.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/core/pending_list.h"
#include "runtime/window_services.h"
#include "runtime/window_state.h"
#include "runtime/window_thread.h"
#include "win32/wide_text.h"

namespace {

// numbered: the control takes the next automatic id instead of id.
HWND CreateOnWindowThread(const char* className, const Text& text, DWORD style, int x, int y, int width,
                          int height, HWND parent, int id, bool numbered, HINSTANCE module,
                          DWORD extendedStyle) {
  HWND created = nullptr;
  RunOnWindowThread([&] {
    int controlId = numbered ? windowState.nextControlId++ : id;
    created = CreateWindowExA(extendedStyle, className, text.c_str(), style, x, y, width, height, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), module, nullptr);
    if (created) ApplyControlFont(created);
  });
  return created;
}

// A visible child of the window services' own kinds, with an automatic id.
HWND CreateNumbered(const char* className, const Text& text, DWORD style, int x, int y, int width, int height,
                    HWND parent, DWORD extendedStyle = 0) {
  return CreateOnWindowThread(className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent, 0,
                              true, GetModuleHandleA(nullptr), extendedStyle);
}

}  // namespace

HWND CreateButton(HWND parent, const Text& text, int x, int y, int width, int height) {
  return CreateNumbered("BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON, x, y, width, height, parent);
}

HWND CreateEditBox(HWND parent, const Text& text, int x, int y, int width, int height) {
  DWORD style = WS_TABSTOP | ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL;
  if (height >= 0) style |= WS_HSCROLL;
  return CreateNumbered("EDIT", text, style, x, y, width, std::abs(height), parent, WS_EX_CLIENTEDGE);
}

HWND CreateLabel(HWND parent, const Text& text, int x, int y, int width, int height) {
  return CreateNumbered("STATIC", text, SS_LEFT, x, y, width, height, parent);
}

// The static control loads the icon by name from the program's module and
// takes its size.
HWND CreateIconLabel(HWND parent, const Text& iconName, int x, int y) {
  return CreateNumbered("STATIC", iconName, SS_ICON, x, y, 0, 0, parent);
}

HWND CreateControl(const Text& className, const Text& text, DWORD style, int x, int y, int width, int height,
                   HWND parent, int id, HINSTANCE module, DWORD extendedStyle) {
  return CreateOnWindowThread(className.c_str(), text, style, x, y, width, height, parent, id, false, module,
                              extendedStyle);
}

bool RemoveWindow(HWND window) {
  bool removed = false;
  RunOnWindowThread([&] { removed = DestroyWindow(window); });
  return removed;
}

Text ReadWindowText(HWND window) {
  int length = GetWindowTextLengthA(window);
  if (length <= 0) return Text();
  Text text(static_cast<std::size_t>(length) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), length + 1)));
  return text;
}

Text ListItemText(HWND listBox, int index) {
  LRESULT length = SendMessageA(listBox, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR || length <= 0) return Text();
  Text text(static_cast<std::size_t>(length) + 1, '\0');
  LRESULT copied = SendMessageA(listBox, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
  return text;
}

LRESULT SendToControlClass(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto procedure = reinterpret_cast<WNDPROC>(GetClassLongPtrW(control, GCLP_WNDPROC));
  return CallWindowProcW(procedure, control, message, wParam, lParam);
}

void EnableControl(HWND window, int flag) {
  EnableWindow(window, flag != 0);
  if (!flag) {
    HWND disabled = window;
    windowState.focusRecord.compare_exchange_strong(disabled, nullptr);
  }
}

// The focus given here is what the window gets back when it is activated
// again, for example after a dialog: not the control focused before.
void FocusControl(HWND window) {
  SetFocus(window);
  windowState.focusRecord = window;
}

void AddPendingToListBox(HWND listBox, bool release) {
  // Drawn once at the end: redrawing after each of thousands of entries
  // would take far longer than adding them.
  SendMessageA(listBox, WM_SETREDRAW, FALSE, 0);
  // In the list's own order, so that each entry lands at the end of a sorted
  // list box (whose place it still finds) instead of moving those after it;
  // stable, so that entries it takes for equal keep the order of their
  // arrival. Room is made for all of them at once.
  // Released, each text is freed as soon as the list box holds its copy:
  // the two never exist whole at the same time.
  std::vector<Text> taken;
  if (release) taken = TakePendingList();
  const std::vector<Text>& texts = release ? taken : PendingList();
  std::vector<std::size_t> order(texts.size());
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    order[i] = i;
    bytes += texts[i].size() + 1;
  }
  if (GetWindowLongA(listBox, GWL_STYLE) & LBS_SORT)
    std::stable_sort(order.begin(), order.end(), [&texts](std::size_t a, std::size_t b) {
      return lstrcmpiA(texts[a].c_str(), texts[b].c_str()) < 0;
    });
  SendToControlClass(listBox, LB_INITSTORAGE, order.size(), bytes * sizeof(wchar_t));
  // In the list's own form, UTF-16, in which code page 1252 converts one to one.
  std::wstring wide;
  for (const std::size_t i : order) {
    ToWide(texts[i], 1252, wide);
    SendToControlClass(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    if (release) Text().swap(taken[i]);
  }
  SendMessageA(listBox, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(listBox, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

// Posted rather than sent, and awaited on an event that the window thread
// sets once the last entry is in.
namespace {

int RequestListFill(HWND listBox, bool release) {
  if (PendingList().empty()) return 0;
  if (!PostMessageA(windowState.requestWindow, kFillListBoxRequest, reinterpret_cast<WPARAM>(listBox), release))
    return 0;
  WaitForSingleObject(windowState.listFilledEvent, INFINITE);
  return 1;
}

}  // namespace

int FillListBox(HWND listBox) { return RequestListFill(listBox, false); }

int MovePendingToListBox(HWND listBox) { return RequestListFill(listBox, true); }

int SetTextFromPending(HWND window) {
  if (PendingList().empty()) return 0;
  SetWindowTextA(window, JoinedPending().c_str());
  return 1;
}
