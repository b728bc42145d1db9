/*
 * Both calls go by name through CallLibrary, so they run on the window thread while the calling
 * thread waits for the result.
 */
#include "runtime/library_handles.h"

#include "runtime/library_call.h"

HMODULE LoadLibraryByName(const Text& fileName) {
  const std::int32_t name[] = {LibraryArgument(fileName.c_str())};
  return reinterpret_cast<HMODULE>(static_cast<std::intptr_t>(CallLibrary("KERNEL32", "LoadLibraryA", name)));
}

void FreeLibraryHandle(HMODULE library) {
  if (!library) return;
  const std::int32_t handle[] = {LibraryArgument(library)};
  CallLibrary("KERNEL32", "FreeLibrary", handle);
}
