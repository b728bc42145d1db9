#pragma once
// A run whose formats need what its albums say reads every listed file once
// before it decides any: the albums are known only once their last track
// is read.
#include <cstddef>
#include <functional>

#include "cli/run/walk.h"
#include "cli/system/system.h"
#include "rename/albums.h"
#include "rename/engine.h"

// Whether a format of the run uses album facts, or the compilations have a
// format of their own.
bool NeedsAlbums(const RenameSettings& settings);

// The albums of the listed files, their tags read on jobs threads. Once
// stopped() says so no more are read: the book holds the files read so far.
AlbumBook BookAlbums(const FileList& list, SystemFileSystem& real, const RenameSettings& settings, std::size_t jobs,
                     const Text& various, const std::function<bool()>& stopped);
