#include "runtime/listed_names.h"

std::optional<Text> ExactCodePage1252(const wchar_t* name) {
  BOOL replaced = FALSE;
  const int size = WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, name, -1, nullptr, 0, nullptr, &replaced);
  if (size <= 0 || replaced) return std::nullopt;
  Text converted(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, name, -1, converted.data(), size, nullptr, &replaced);
  converted.pop_back();  // the terminating zero
  return converted;
}

std::optional<Text> ListedName(const WIN32_FIND_DATAW& entry) {
  if (std::optional<Text> name = ExactCodePage1252(entry.cFileName)) return name;
  if (entry.cAlternateFileName[0] == L'\0') return std::nullopt;
  return ExactCodePage1252(entry.cAlternateFileName);
}
