/*
 * Joins two path parts; an empty folder gives a leading backslash, "\name".
 */
#include "runtime/scan_paths.h"

Text JoinPath(const Text& folder, const Text& name) {
  if (!folder.empty() && folder.back() == '\\') return folder + name;
  return folder + '\\' + name;
}
