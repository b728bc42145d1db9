/*
 * The short name is tried only after the long one fails to convert exactly to code page 1252.
 */
#include "runtime/listed_names.h"

#include "win32/wide_text.h"

std::optional<Text> ListedName(const WIN32_FIND_DATAW& entry) {
  if (std::optional<Text> name = FromWideExactly(entry.cFileName, 1252)) return name;
  if (entry.cAlternateFileName[0] == L'\0') return std::nullopt;
  return FromWideExactly(entry.cAlternateFileName, 1252);
}
