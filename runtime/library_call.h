#pragma once
// Calls a function of a library by its name with 32-bit integer arguments
// (addresses as integers). CallLibraryHere does the work on the thread that
// runs it and gives failures as values, so that the thread that asked for
// the call can raise the run-time error itself.
#include <cstdint>
#include <span>

#include "text/text.h"

inline constexpr int kMaxLibraryArguments = 56;

// An address or a handle as the 32-bit integer argument of a library call.
inline std::int32_t LibraryArgument(const void* address) {
  return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(address));
}

struct LibraryCallResult {
  int error = 0;            // 0, 247 (library not loadable) or 248 (function missing)
  Text detail;              // the name that failed: library (247) or function (248)
  std::int32_t value = -1;  // the function's return value; -1 on failure
};

// Calls function of library with at most kMaxLibraryArguments arguments, in
// source order. A module that is loaded already is found by the file part
// of the name; otherwise the library is loaded by its load name for this
// call only (runtime/library_names.h). Functions that remove their
// arguments (stdcall) and those that leave them to the caller work alike.
LibraryCallResult CallLibraryHere(const Text& library, const Text& function,
                                  std::span<const std::int32_t> arguments);

// CallLibraryHere carried out on the window thread while the calling thread
// waits.
LibraryCallResult CallLibraryOnWindowThread(const Text& library, const Text& function,
                                            std::span<const std::int32_t> arguments);

// CallLibraryOnWindowThread with a failure raised as FatalError 247 or 248
// (its name as the detail); gives -1 when the error is silenced.
std::int32_t CallLibrary(const Text& library, const Text& function,
                         std::span<const std::int32_t> arguments);

// The run-time error of a failed call, raised on the thread that asked for it.
void RaiseLibraryFailure(const LibraryCallResult& failure);

// CallLibraryHere or CallLibraryOnWindowThread, for code that runs on either thread.
using LibraryCaller = LibraryCallResult (*)(const Text& library, const Text& function,
                                            std::span<const std::int32_t> arguments);
