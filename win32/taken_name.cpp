/*
 * Tells from a failed lookup's error whether a name is taken; ERROR_ACCESS_DENIED, for one, gives
 * true.
 */
#include "win32/taken_name.h"

bool NameTakenAfterError(DWORD error) {
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME;
}
