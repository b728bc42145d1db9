#include "rename_run/prospeed_source.h"

#include <windows.h>

#include <algorithm>
#include <limits>

#include "runtime/core/errors.h"

namespace {

constexpr std::int64_t kLargestPosition = std::numeric_limits<std::int32_t>::max();

std::size_t ReadDirect(const Text& path, std::uint64_t position, std::span<std::uint8_t> out) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  // Carries the 64-bit position, so no separate seek is needed. The handle is opened without
  // FILE_FLAG_OVERLAPPED, so ReadFile still returns only when the read is done.
  OVERLAPPED from{};
  from.Offset = static_cast<DWORD>(position);
  from.OffsetHigh = static_cast<DWORD>(position >> 32);
  DWORD read = 0;
  if (!ReadFile(file, out.data(), static_cast<DWORD>(out.size()), &read, &from)) read = 0;
  CloseHandle(file);
  return std::min<std::size_t>(read, out.size());
}

}  // namespace

std::int32_t ProSpeedLibrary::Call(const Text& function, std::span<const std::int32_t> arguments) {
  if (failure_) return -1;
  const LibraryCallResult result = call_("ProSpeed", function, arguments);
  if (result.error == 0) return result.value;
  if (ErrorMode() == -1)
    RaiseLibraryFailure(result);
  else
    failure_ = result;
  return -1;
}

std::int64_t ProSpeedSource::Size() {
  if (!size_) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    const bool found = GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &data) &&
                       !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // The -1 for a missing file or a folder is remembered just like a size.
    size_ = found ? static_cast<std::int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow : -1;
  }
  return *size_;
}

std::size_t ProSpeedSource::ReadAt(std::uint64_t position, std::span<std::uint8_t> out) {
  const auto count = static_cast<std::int32_t>(std::min<std::size_t>(out.size(), kLargestPosition));
  if (count == 0) return 0;
  // Subtracting keeps the test from overflowing: with a count of 4096, position 2147479551 still
  // goes to the library and 2147479552 to ReadDirect.
  if (position > static_cast<std::uint64_t>(kLargestPosition - count))
    return ReadDirect(path_, position, out.first(static_cast<std::size_t>(count)));
  const std::int32_t arguments[] = {LibraryArgument(path_.c_str()), LibraryArgument(out.data()), 0, count,
                                    static_cast<std::int32_t>(position)};
  const std::int32_t read = position == 0 ? library_.Call("ReadFileFast", std::span(arguments).first(4))
                                          : library_.Call("ReadFilePieceFast", std::span(arguments));
  // The -1 of a failed call becomes 0 bytes, and no result can exceed the room in out.
  return static_cast<std::size_t>(std::clamp(read, 0, count));
}

std::int32_t FindBytesIn(ProSpeedLibrary& library, std::span<const std::uint8_t> window,
                         std::span<const std::uint8_t> pattern) {
  const auto limit = static_cast<std::size_t>(kLargestPosition);
  const std::int32_t arguments[] = {LibraryArgument(window.data()), 0,
                                    static_cast<std::int32_t>(std::min(window.size(), limit)),
                                    LibraryArgument(pattern.data()),
                                    static_cast<std::int32_t>(std::min(pattern.size(), limit))};
  return library.Call("FindBytes", std::span(arguments));
}
