#pragma once
// A text file read or written line by line, open for the object's lifetime:
// config.dat and notag.txt. Lines are cut as text-file lines are
// (runtime/core/text_lines.h). Nothing here shows a box: ok() says whether
// every step so far worked.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "text/text.h"

class LineFile {
 public:
  // An existing file, shared with writers.
  static LineFile ForReading(const Text& path);
  // A new file, or an existing one emptied.
  static LineFile ForWriting(const Text& path);
  ~LineFile();
  LineFile(LineFile&& other) noexcept;
  LineFile& operator=(LineFile&&) = delete;
  LineFile(const LineFile&) = delete;

  // Opened, and no read or write failed since.
  bool ok() const { return ok_; }
  // The next line without its line end, in pieces of 32767 bytes when
  // longer; at the end, as often as asked, an empty text. Empty, and no
  // longer ok, when reading fails or the file is not open for reading.
  Text ReadLine();
  // The text's bytes up to its first zero byte, then CR LF; no longer ok
  // when the write fails or the file is not open for writing.
  void WriteLine(const Text& text);

 private:
  LineFile(HANDLE file, bool forReading) : file_(file), forReading_(forReading), ok_(file != INVALID_HANDLE_VALUE) {}
  // Appends the file's next bytes to unread_; false on a read error.
  bool ReadMore();

  HANDLE file_;
  bool forReading_;
  bool ok_;
  std::vector<std::uint8_t> unread_;  // read from the file, not yet returned as lines
  bool atEnd_ = false;                // the file has no bytes beyond unread_
};
