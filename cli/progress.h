#pragma once
// The progress bar on standard error, for runs longer than a second when
// someone watches it.
#include <chrono>
#include <cstddef>

#include "cli/system.h"

class Progress {
 public:
  Progress(System& system, std::size_t total);
  ~Progress() { Clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Step(std::size_t done);
  // Takes the bar off the line, so that the summary does not stand behind it.
  void Clear();

 private:
  System& system_;
  std::size_t total_;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_{};
};
