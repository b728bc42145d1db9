/*
 * Wraps one file handle for buffered reading or direct writing of lines. ReadLine cuts lines from
 * unread_ and has ReadMore append up to 4096 bytes whenever CutLine is not ready; WriteLine passes
 * each line straight to WriteFile. A failure only clears ok_, which is not set again afterwards,
 * so one check after the last call covers the whole run.
 */
#include "runtime/line_file.h"

#include <utility>

#include "runtime/core/text_lines.h"

LineFile LineFile::ForReading(const Text& path) {
  return {CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr),
          true};
}

LineFile LineFile::ForWriting(const Text& path) {
  return {CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                      nullptr),
          false};
}

LineFile::~LineFile() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

// The source keeps INVALID_HANDLE_VALUE, so its destructor closes nothing and the handle has one
// owner.
LineFile::LineFile(LineFile&& other) noexcept
    : file_(std::exchange(other.file_, INVALID_HANDLE_VALUE)),
      forReading_(other.forReading_),
      ok_(other.ok_),
      unread_(std::move(other.unread_)),
      atEnd_(other.atEnd_) {}

bool LineFile::ReadMore() {
  std::uint8_t chunk[4096];
  DWORD got = 0;
  if (!ReadFile(file_, chunk, sizeof chunk, &got, nullptr)) return false;
  unread_.insert(unread_.end(), chunk, chunk + got);
  // A successful read of 0 bytes is the end of the file, which CutLine needs to know.
  atEnd_ = got == 0;
  return true;
}

Text LineFile::ReadLine() {
  if (file_ == INVALID_HANDLE_VALUE || !forReading_) {
    ok_ = false;
    return Text();
  }
  for (;;) {
    const LineCut cut = CutLine(unread_, atEnd_);
    if (cut.ready) {
      Text line(unread_.begin(), unread_.begin() + static_cast<std::ptrdiff_t>(cut.length));
      unread_.erase(unread_.begin(), unread_.begin() + static_cast<std::ptrdiff_t>(cut.consumed));
      return line;
    }
    if (!ReadMore()) {
      ok_ = false;
      return Text();
    }
  }
}

void LineFile::WriteLine(const Text& text) {
  const Text bytes = LineToWrite(text);
  DWORD written = 0;
  if (file_ == INVALID_HANDLE_VALUE || forReading_ ||
      !WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size())
    ok_ = false;
}
