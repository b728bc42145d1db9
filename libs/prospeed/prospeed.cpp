/*
 * Turns calls made with plain 32-bit integers into file reads and byte searches in the caller's
 * memory. Each call first checks its arguments, with Fits guarding the sums, and only then forms
 * pointers or spans from them; a refused call gives -1. Both reads share ReadPiece, and the
 * searches leave the matching to the pattern functions. No state is kept between calls: a file is
 * opened and closed within one read.
 */
#include "libs/prospeed/prospeed.h"

#include <windows.h>

#include "libs/prospeed/core/byte_patterns.h"

namespace {

template <typename T>
T* At(std::int32_t address) {
  // Widened by way of the unsigned type: an address from 0x80000000 up is a negative argument and
  // would be sign-extended in a 64-bit build.
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(address)));
}

Bytes SpanAt(std::int32_t address, std::int32_t offset, std::int32_t count) {
  return {At<const std::uint8_t>(address) + offset, static_cast<std::size_t>(count)};
}

// offset + count must stay a 32-bit integer and address + offset + count
// must stay inside the address space: a sum that wraps would name bytes
// somewhere else entirely. The arguments are known not to be negative.
bool Fits(std::int32_t address, std::int64_t offset, std::int64_t count) {
  constexpr std::int64_t kAddressSpace = std::int64_t{1} << 32;
  // Summed in 64 bits, so the check itself cannot wrap. Address -16 stands for 0xFFFFFFF0: 16
  // bytes there end exactly at the limit and pass, 17 are refused.
  return offset + count <= INT32_MAX &&
         static_cast<std::int64_t>(static_cast<std::uint32_t>(address)) + offset + count <= kAddressSpace;
}

// One open and one read, straight into the caller's buffer, so that bytes
// past those the file gives are never touched.
std::int32_t ReadPiece(std::int32_t path, std::int32_t buffer, std::int32_t offset, std::int32_t count,
                       std::int32_t position) {
  if (path == 0 || buffer == 0 || offset < 0 || count < 0 || position < 0) return -1;
  // The position is checked with address 0, which leaves only the 32-bit limit to matter: position
  // 2147483647 with count 1 is refused.
  if (!Fits(buffer, offset, count) || !Fits(0, position, count)) return -1;
  // Decided before the file is opened, so a count of 0 gives 0 even for a path that does not
  // exist.
  if (count == 0) return 0;
  HANDLE file = CreateFileA(At<const char>(path), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  // Carries the start position into ReadFile, which saves a separate seek.
  OVERLAPPED from{};
  from.Offset = static_cast<DWORD>(position);
  DWORD read = 0;
  // With an OVERLAPPED, a read starting at or past the end fails with ERROR_HANDLE_EOF; that
  // counts as 0 bytes read. The error is asked for before CloseHandle, which could change it.
  bool done = ReadFile(file, At<std::uint8_t>(buffer) + offset, static_cast<DWORD>(count), &read, &from) ||
              GetLastError() == ERROR_HANDLE_EOF;
  CloseHandle(file);
  return done ? static_cast<std::int32_t>(read) : -1;
}

bool SearchArgumentsValid(std::int32_t buffer, std::int32_t offset, std::int32_t count,
                          std::int32_t pattern, std::int32_t patternLength) {
  return buffer != 0 && pattern != 0 && offset >= 0 && count >= 0 && patternLength >= 1 &&
         Fits(buffer, offset, count) && Fits(pattern, 0, patternLength);
}

}  // namespace

std::int32_t __stdcall ReadFileFast(std::int32_t path, std::int32_t buffer, std::int32_t offset,
                                    std::int32_t count) {
  return ReadPiece(path, buffer, offset, count, 0);
}

std::int32_t __stdcall ReadFilePieceFast(std::int32_t path, std::int32_t buffer, std::int32_t offset,
                                         std::int32_t count, std::int32_t position) {
  return ReadPiece(path, buffer, offset, count, position);
}

std::int32_t __stdcall FindBytes(std::int32_t buffer, std::int32_t offset, std::int32_t count,
                                 std::int32_t pattern, std::int32_t patternLength) {
  if (!SearchArgumentsValid(buffer, offset, count, pattern, patternLength)) return -1;
  std::ptrdiff_t at = FindPattern(SpanAt(buffer, offset, count), SpanAt(pattern, 0, patternLength));
  // The match is counted from the start of the span, the result from buffer: offset 10 and a match
  // at 5 give 15. Fits has already kept this sum within 32 bits.
  return at < 0 ? -1 : offset + static_cast<std::int32_t>(at);
}

std::int32_t __stdcall CountStrings(std::int32_t buffer, std::int32_t offset, std::int32_t count,
                                    std::int32_t pattern, std::int32_t patternLength) {
  if (!SearchArgumentsValid(buffer, offset, count, pattern, patternLength)) return -1;
  return static_cast<std::int32_t>(
      CountPattern(SpanAt(buffer, offset, count), SpanAt(pattern, 0, patternLength)));
}

std::int32_t __stdcall Replace(std::int32_t source, std::int32_t count, std::int32_t target,
                               std::int32_t search, std::int32_t searchLength,
                               std::int32_t replacement, std::int32_t replacementLength) {
  if (source == 0 || target == 0 || search == 0 || count < 0 || searchLength < 1 ||
      replacementLength < 0 || (replacement == 0 && replacementLength > 0)) {
    return -1;
  }
  if (!Fits(source, 0, count) || !Fits(search, 0, searchLength) || !Fits(replacement, 0, replacementLength))
    return -1;
  const Bytes from = SpanAt(source, 0, count);
  const Bytes searched = SpanAt(search, 0, searchLength);
  // The result's length first, so that a target it would not fit is refused
  // before a byte is written.
  const std::int64_t matches = CountPattern(from, searched);
  // Each match changes the length by the difference of the two lengths: 10 bytes with 2 matches of
  // 3 bytes, replaced by 5, give 14. The product needs 64 bits, as many matches times a long
  // replacement can pass the 32-bit range.
  const std::int64_t length = count + matches * (std::int64_t{replacementLength} - searchLength);
  if (!Fits(target, 0, length)) return -1;
  return static_cast<std::int32_t>(
      ReplacePattern(from, searched, SpanAt(replacement, 0, replacementLength), At<std::uint8_t>(target)));
}
