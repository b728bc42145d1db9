#include "runtime/library_call.h"

#include <windows.h>

#include "runtime/core/errors.h"
#include "runtime/core/library_names.h"
#include "runtime/window_thread.h"

namespace {

// Pushes the arguments right to left and calls. The stack pointer is saved
// in EDI, which every convention preserves, and put back afterwards: right
// for a function that removed its arguments and for one that left them.
// The stack is aligned to 16 bytes at the call, as some callees expect.
std::int32_t CallWithArguments(FARPROC function, const std::int32_t* arguments, std::size_t count) {
  std::int32_t result;
  asm volatile(
      "movl %%esp, %%edi\n\t"
      "movl %[count], %%ecx\n\t"
      "leal (,%%ecx,4), %%edx\n\t"
      "subl %%edx, %%esp\n\t"
      "andl $-16, %%esp\n\t"
      "addl %%edx, %%esp\n"
      "1:\n\t"
      "jecxz 2f\n\t"
      "pushl -4(%[arguments],%%ecx,4)\n\t"
      "decl %%ecx\n\t"
      "jmp 1b\n"
      "2:\n\t"
      "call *%[function]\n\t"
      "movl %%edi, %%esp"
      : "=a"(result)
      : [function] "r"(function), [arguments] "r"(arguments), [count] "r"(count)
      : "ecx", "edx", "edi", "memory", "cc");
  return result;
}

}  // namespace

LibraryCallResult CallLibraryHere(const Text& library, const Text& function,
                                  std::span<const std::int32_t> arguments) {
  HMODULE module = GetModuleHandleA(LibraryFilePart(library).c_str());
  bool loadedHere = module == nullptr;
  if (loadedHere) module = LoadLibraryA(LibraryLoadName(library).c_str());
  if (module == nullptr) return {247, library, -1};

  LibraryCallResult result;
  if (FARPROC entry = GetProcAddress(module, function.c_str())) {
    result.value = CallWithArguments(entry, arguments.data(), arguments.size());
  } else {
    result = {248, function, -1};
  }
  if (loadedHere) FreeLibrary(module);
  return result;
}

LibraryCallResult CallLibraryOnWindowThread(const Text& library, const Text& function,
                                            std::span<const std::int32_t> arguments) {
  // Windows that a library function opens (the folder dialog) belong to the
  // window thread.
  LibraryCallResult result;
  RunOnWindowThread([&] { result = CallLibraryHere(library, function, arguments); });
  return result;
}

std::int32_t CallLibrary(const Text& library, const Text& function,
                         std::span<const std::int32_t> arguments) {
  // The error is raised here, on the thread that asked.
  const LibraryCallResult result = CallLibraryOnWindowThread(library, function, arguments);
  if (result.error != 0) RaiseLibraryFailure(result);
  return result.value;
}

void RaiseLibraryFailure(const LibraryCallResult& failure) { FatalError(failure.error, failure.detail); }
