#pragma once
// The numbered file slots 1 to 15: each holds a file name and at most one
// open stream. Results go to LastIoResult (runtime/io_result.h). A slot number
// outside 1 to 15 is fatal error 210 in every operation; silenced, the
// operation does nothing and ReadAttributes gives kUnreadableAttributes.
#include <cstdint>

#include "text/text.h"

inline constexpr int kFileSlots = 15;

// What ReadAttributes gives when it fails silenced. Bit 3 is set on no file of
// today's file systems (it marked volume labels), so it tells the two apart.
inline constexpr std::int32_t kUnreadableAttributes = 9;

// Records the name; no file access.
void AssignFile(int slot, const Text& fileName);
// Opens the assigned file, which must exist, for reading in text mode.
// 102 without a name, 2 when opening fails.
void OpenRead(int slot);
// Creates the assigned file, or empties it, for writing byte for byte.
// 102 without a name, 2 when opening fails.
void OpenWrite(int slot);
// The bytes of text up to its first zero byte, then CR LF; 103 when the slot
// is not open for writing or the write fails.
void WriteLine(int slot, const Text& text);
// The next line without its line end (LF or CR LF), in pieces of 32767 bytes
// when longer; at the end of the file an empty text with result 0. A read
// error or a slot not open for reading: an empty text and 104.
Text ReadLine(int slot);
// 103 when the slot is not open.
void CloseFile(int slot);
// Moves the assigned file to newName, on the same drive, never replacing a
// file; a failure leaves the system's error code. The slot keeps its name.
void RenameFile(int slot, const Text& newName);
// The assigned file's attribute bits; failure is fatal error 300 with the
// name, and kUnreadableAttributes when that is silenced.
std::int32_t ReadAttributes(int slot);
// Failure is fatal error 300 with the name.
void WriteAttributes(int slot, std::int32_t attributes);

// Closes every open stream and forgets every name, as at start.
void ResetFileSlots();
