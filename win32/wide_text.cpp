#include "win32/wide_text.h"

#include "text/wtf8.h"

namespace {

int Units(std::string_view text) { return static_cast<int>(text.size()); }
int Units(std::wstring_view wide) { return static_cast<int>(wide.size()); }

std::u16string_view AsUnits(std::wstring_view wide) {
  return {reinterpret_cast<const char16_t*>(wide.data()), wide.size()};
}

std::optional<Text> Narrow(std::wstring_view wide, UINT codePage, bool exactly) {
  if (wide.empty()) return Text();
  // Names are any units: a surrogate without its pair stays itself.
  if (codePage == CP_UTF8 && !exactly) return Wtf8FromUtf16(AsUnits(wide));
  // UTF-8 takes no best-fit flag and no default character: it refuses a
  // lone surrogate instead.
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = !exactly ? 0 : utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL defaulted = FALSE;
  BOOL* usedDefault = exactly && !utf8 ? &defaulted : nullptr;
  const int length = WideCharToMultiByte(codePage, flags, wide.data(), Units(wide), nullptr, 0, nullptr, usedDefault);
  if (length <= 0 || defaulted) return std::nullopt;
  Text text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), Units(wide), text.data(), length, nullptr, usedDefault);
  if (defaulted) return std::nullopt;
  return text;
}

}  // namespace

void ToWide(std::string_view text, UINT codePage, std::wstring& into) {
  if (codePage == CP_UTF8) {
    const std::u16string units = Utf16FromWtf8(text);
    into.assign(units.begin(), units.end());
    return;
  }
  // A byte never gives more than one unit, in any code page.
  into.resize(text.size());
  const int length =
      text.empty() ? 0 : MultiByteToWideChar(codePage, 0, text.data(), Units(text), into.data(), Units(text));
  into.resize(static_cast<std::size_t>(length > 0 ? length : 0));
}

std::wstring ToWide(std::string_view text, UINT codePage) {
  std::wstring wide;
  ToWide(text, codePage, wide);
  return wide;
}

Text FromWide(std::wstring_view wide, UINT codePage) { return Narrow(wide, codePage, false).value_or(Text()); }

std::optional<Text> FromWideExactly(std::wstring_view wide, UINT codePage) { return Narrow(wide, codePage, true); }
