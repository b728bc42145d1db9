/*
 * Gives numbered files to a program: a slot is assigned a name, then opened for reading or writing
 * under it. Reading collects chunks in the slot's own buffer and cuts lines off its front, while
 * writing goes straight to the file. Opening, reading, writing, closing and renaming first set the
 * I/O result to 0 and replace it on failure; the attribute functions raise a fatal error instead.
 */
#include "runtime/file_slots.h"

#include <windows.h>

#include <array>
#include <vector>

#include "text/errors.h"
#include "runtime/io_result.h"
#include "runtime/core/text_lines.h"

namespace {

struct FileSlot {
  Text name;
  HANDLE stream = INVALID_HANDLE_VALUE;
  bool forReading = false;
  std::vector<std::uint8_t> unread;  // read from the file, not yet returned as lines
  bool atEnd = false;                // the file has no bytes beyond unread
};

std::array<FileSlot, kFileSlots> slots;

// Fatal error 210 for a number outside 1 to 15; when silenced, nullptr.
FileSlot* SlotOf(int slot) {
  if (slot >= 1 && slot <= kFileSlots) return &slots[slot - 1];
  FatalError(210);
  return nullptr;
}

bool IsOpen(const FileSlot& s) { return s.stream != INVALID_HANDLE_VALUE; }

// Expects an open stream. The name stays, so the slot can be opened again without AssignFile; the
// buffer and end mark are reset so that nothing of this file shows up in the next one.
void Close(FileSlot& s) {
  CloseHandle(s.stream);
  s.stream = INVALID_HANDLE_VALUE;
  s.unread.clear();
  s.atEnd = false;
}

void Open(int slot, bool forReading) {
  FileSlot* s = SlotOf(slot);
  if (!s) return;
  SetIoResult(0);
  // Comes before the name check, so an earlier stream is closed even when this opening then fails.
  if (IsOpen(*s)) Close(*s);
  // Tests the first byte rather than the length, because CreateFileA would see a text starting
  // with a zero byte as empty too.
  if (s->name.c_str()[0] == '\0') {
    SetIoResult(102);
    return;
  }
  s->forReading = forReading;
  s->stream = forReading ? CreateFileA(s->name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                         : CreateFileA(s->name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (!IsOpen(*s)) SetIoResult(2);
}

// Appends the file's next bytes to unread; false on a read error.
bool ReadMore(FileSlot& s) {
  std::uint8_t chunk[4096];
  DWORD got = 0;
  if (!ReadFile(s.stream, chunk, sizeof chunk, &got, nullptr)) return false;
  s.unread.insert(s.unread.end(), chunk, chunk + got);
  // ReadFile reports the end as success with 0 bytes, so a 10-byte file takes two reads before
  // atEnd is set.
  s.atEnd = got == 0;
  return true;
}

}  // namespace

void AssignFile(int slot, const Text& fileName) {
  if (FileSlot* s = SlotOf(slot)) s->name = fileName;
}

void OpenRead(int slot) { Open(slot, true); }

void OpenWrite(int slot) { Open(slot, false); }

void WriteLine(int slot, const Text& text) {
  FileSlot* s = SlotOf(slot);
  if (!s) return;
  SetIoResult(0);
  const Text bytes = LineToWrite(text);
  DWORD written = 0;
  // The order matters: WriteFile is reached only with a stream open for writing.
  if (!IsOpen(*s) || s->forReading ||
      !WriteFile(s->stream, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size())
    SetIoResult(103);
}

Text ReadLine(int slot) {
  FileSlot* s = SlotOf(slot);
  if (!s) return Text();
  SetIoResult(0);
  if (!IsOpen(*s) || !s->forReading) {
    SetIoResult(104);
    return Text();
  }
  for (;;) {
    // With "ab", CR LF, "cd" unread, length is 2 and consumed 4, leaving "cd". The loop ends
    // because each successful ReadMore adds bytes or sets atEnd, and at the end CutLine is ready
    // whatever is left.
    const LineCut cut = CutLine(s->unread, s->atEnd);
    if (cut.ready) {
      Text line(s->unread.begin(), s->unread.begin() + cut.length);
      s->unread.erase(s->unread.begin(), s->unread.begin() + cut.consumed);
      return line;
    }
    // Bytes already buffered stay in unread after a read error.
    if (!ReadMore(*s)) {
      SetIoResult(104);
      return Text();
    }
  }
}

void CloseFile(int slot) {
  FileSlot* s = SlotOf(slot);
  if (!s) return;
  SetIoResult(0);
  if (IsOpen(*s))
    Close(*s);
  else
    SetIoResult(103);
}

void RenameFile(int slot, const Text& newName) {
  FileSlot* s = SlotOf(slot);
  if (!s) return;
  SetIoResult(0);
  // No flags: an existing target is not replaced, and no copy to another drive.
  if (!MoveFileExA(s->name.c_str(), newName.c_str(), 0)) SetIoResult(static_cast<int>(GetLastError()));
}

std::int32_t ReadAttributes(int slot) {
  FileSlot* s = SlotOf(slot);
  if (!s) return kUnreadableAttributes;
  const DWORD attributes = GetFileAttributesA(s->name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return static_cast<std::int32_t>(attributes);
  FatalError(300, s->name.c_str());
  return kUnreadableAttributes;
}

void WriteAttributes(int slot, std::int32_t attributes) {
  FileSlot* s = SlotOf(slot);
  if (!s) return;
  if (!SetFileAttributesA(s->name.c_str(), static_cast<DWORD>(attributes))) FatalError(300, s->name.c_str());
}

void ResetFileSlots() {
  for (FileSlot& s : slots) {
    // Close, unlike CloseFile, leaves the I/O result alone.
    if (IsOpen(s)) Close(s);
    s.name.clear();
    s.forReading = false;
  }
}
