#pragma once
// When a name counts as taken. A name is given to a file only when it is
// surely free; one that the system cannot look at is taken, but for names it
// says are not there, and names it calls invalid: the rename is then tried,
// and the system's reason for refusing it is what the user gets to read.
#include <windows.h>

// error: what GetLastError gave after GetFileAttributes failed on the name.
bool NameTakenAfterError(DWORD error);
