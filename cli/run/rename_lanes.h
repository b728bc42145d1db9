#pragma once
// The renames of a batch made on many threads at once, a lane per folder:
// the renames in one folder are serialised by the kernel on any file
// system, but a share answers requests on many folders at once.
// Two renames that touch a folder in common are made in the batch's order.
// The batch was decided in that order on a planned file system, so every
// dependency between two of its renames (a name freed by an earlier one and
// taken by a later one, a folder made before the files moved into it, the
// two steps of a case-only rename through its name between) points to an
// earlier rename of a folder it touches, and is kept.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "text/text.h"

// The folders a rename touches, as the system compares them (folded where
// they ignore case): those of the names it renames from and into, each it
// makes and the one that folder is made in.
std::vector<Text> TouchedFolders(const std::vector<Text>& names, const std::vector<Text>& made, char separator,
                                 const std::function<bool(const Text& path)>& ignoresCase);

// For each rename, the earlier ones it waits for: the latest before it of
// each folder it touches.
std::vector<std::vector<std::size_t>> RenameOrder(const std::vector<std::vector<Text>>& touched);

class RenameLanes {
 public:
  // lanes: the renames made at once; with one, all on the calling thread.
  explicit RenameLanes(std::size_t lanes);
  ~RenameLanes();
  RenameLanes(const RenameLanes&) = delete;
  RenameLanes& operator=(const RenameLanes&) = delete;

  // Whether renames go on threads of their own: else their order is the
  // list's, and need not be found.
  bool Parallel() const { return !threads_.empty(); }

  // Calls make(i) for each i of after's size, each once all of after[i]
  // were made, on the lanes; make returns false to have no further one
  // started (a stop, a kill). Calls done(i, made) on the calling thread in
  // the order of i, as soon as i and all before it are made or known not
  // to be. here: all on the calling thread, in order, make(i) before done(i).
  void Make(const std::vector<std::vector<std::size_t>>& after, const std::function<bool(std::size_t)>& make,
            const std::function<void(std::size_t, bool made)>& done, bool here = false);

 private:
  void Lane();

  std::size_t lanes_;
  std::vector<std::thread> threads_;
  std::mutex guard_;
  std::condition_variable work_, finished_;
  bool closing_ = false;
  // The batch being made, under guard_.
  const std::function<bool(std::size_t)>* make_ = nullptr;
  std::vector<std::vector<std::size_t>> before_;  // the renames that wait for each
  std::vector<std::size_t> waitingFor_;
  std::vector<std::size_t> ready_;  // a heap, the least first
  std::vector<char> state_;         // not started, started, made, not made
  bool halted_ = false;             // a rename was not made: none is started
  std::size_t awaited_ = 0;         // the rename the caller waits for
};
