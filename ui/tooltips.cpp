#include "ui/tooltips.h"

#include <commctrl.h>

#include "runtime/window_services.h"

namespace {

// The registration record in its first, 40-byte ANSI form, which every
// version of the tooltip control accepts; the SDK's TOOLINFOA has grown
// since.
struct ToolRecord {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPSTR lpszText;
};
static_assert(sizeof(ToolRecord) == 40);

// The tool is the control's window handle, and the tooltip control watches
// the control's mouse messages itself.
constexpr UINT kToolFlags = TTF_IDISHWND | TTF_SUBCLASS;

}  // namespace

Tooltips CreateTooltips(HWND owner, int background, int text) {
  // Without TTS_ style bits; control font mode 1 gives it the window text font.
  const Tooltips tips{owner, CreateControl(TOOLTIPS_CLASSA, "", WS_POPUP | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, owner,
                                           0, GetModuleHandleA(nullptr), 0)};
  SetTooltipColors(tips.tip, background, text);
  return tips;
}

void SetTooltipColors(HWND tip, int background, int text) {
  COLORREF back = background ? static_cast<COLORREF>(background) : GetSysColor(COLOR_INFOBK);
  COLORREF fore = text ? static_cast<COLORREF>(text) : GetSysColor(COLOR_INFOTEXT);
  SendMessageA(tip, TTM_SETTIPBKCOLOR, back, 0);
  SendMessageA(tip, TTM_SETTIPTEXTCOLOR, fore, 0);
  ActivateTooltips(tip, 1);
}

void ActivateTooltips(HWND tip, int on) { SendMessageA(tip, TTM_ACTIVATE, static_cast<WPARAM>(on), 0); }

void RegisterTool(const Tooltips& tips, HWND control, const Text& text, UINT message) {
  HWND parent = GetParent(control);
  SetForegroundWindow(parent);
  if (GetForegroundWindow() != tips.owner || !IsWindow(tips.tip)) return;
  // The control copies the text; the copy here only has to outlive the send.
  Text tip = text;
  ToolRecord record{sizeof(ToolRecord), kToolFlags, parent, reinterpret_cast<UINT_PTR>(control), {}, nullptr,
                    tip.data()};
  SendMessageA(tips.tip, message, 0, reinterpret_cast<LPARAM>(&record));
}

void AddTooltip(const Tooltips& tips, HWND control, const Text& text) {
  RegisterTool(tips, control, text, TTM_ADDTOOLA);
}

void UpdateTooltip(const Tooltips& tips, HWND control, const Text& text) {
  RegisterTool(tips, control, text, TTM_UPDATETIPTEXTA);
}

void DestroyTooltips(const Tooltips& tips) {
  if (GetForegroundWindow() == tips.owner && IsWindow(tips.tip)) RemoveWindow(tips.tip);
}
