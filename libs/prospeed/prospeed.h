#pragma once
// ProSpeed.dll: reads pieces of files into memory and searches and replaces
// bytes there, for the tag readers. The program calls these functions by
// name; this header states their contracts and gives our tests their types.
//
// Exported undecorated, stdcall. Every argument is a 32-bit integer and
// addresses are passed as integers. Common rules:
// - offset is added to the buffer address: bytes are read to, or searched
//   from, buffer + offset. The program always passes 0.
// - A null address (a replacement of length 0 excepted), a negative count,
//   offset, position or length, or a pattern shorter than one byte: nothing
//   happens and the result is -1. So it is when an offset or a position
//   plus a count (or a length) passes the largest 32-bit integer, or an
//   address plus them passes the end of the address space: such a piece
//   could only be reached by a wrapped sum, which would name other bytes.
// - Otherwise a count of 0 does nothing and gives 0 (FindBytes: -1, nothing
//   was found). No function writes beyond the bytes its result names.
#include <cstdint>

extern "C" {

// Places the first count bytes of the file at path (zero-terminated), all
// of it when shorter, at buffer + offset. Returns the number of bytes
// placed, -1 when the file cannot be opened or read; the rest of the buffer
// is left untouched.
std::int32_t __stdcall ReadFileFast(std::int32_t path, std::int32_t buffer, std::int32_t offset,
                                    std::int32_t count);

// The same for count bytes from the file position position: a position at
// or past the end places nothing and gives 0.
std::int32_t __stdcall ReadFilePieceFast(std::int32_t path, std::int32_t buffer, std::int32_t offset,
                                         std::int32_t count, std::int32_t position);

// Searches the count bytes at buffer + offset for the patternLength bytes
// at pattern. Returns the position of the first occurrence counted from
// buffer (offset included), -1 when the pattern does not occur.
std::int32_t __stdcall FindBytes(std::int32_t buffer, std::int32_t offset, std::int32_t count,
                                 std::int32_t pattern, std::int32_t patternLength);

// The number of occurrences of the pattern in the same bytes, taken left to
// right without overlap.
std::int32_t __stdcall CountStrings(std::int32_t buffer, std::int32_t offset, std::int32_t count,
                                    std::int32_t pattern, std::int32_t patternLength);

// Copies the count bytes at source to target with every occurrence of the
// search bytes (left to right, without overlap) replaced by the replacement
// bytes; a replacement of length 0 removes them. Writes exactly the
// resulting bytes, no terminating zero, and returns their number. Source and
// target must not overlap; the target must hold the result.
std::int32_t __stdcall Replace(std::int32_t source, std::int32_t count, std::int32_t target,
                               std::int32_t search, std::int32_t searchLength,
                               std::int32_t replacement, std::int32_t replacementLength);
}
