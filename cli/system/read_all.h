#pragma once
// A whole file read through the system's read call, piece by piece.
#include <cstddef>
#include <functional>
#include <span>

#include "text/result.h"

// read places bytes in its span and says how many (0 at the file's end),
// or why it failed. A failure midway fails the whole read: a journal read
// short would be undone short.
using ReadPiece = std::function<Result<std::size_t>(std::span<char> piece)>;
Result<Text> ReadAll(const ReadPiece& read);
