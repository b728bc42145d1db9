#pragma once
// The progress bar on standard error, when someone watches it: the count,
// the share done, the rate and the time left, from half a second into the
// run on, redrawn at most ten times a second, and taken off the line when
// the run ends or stops.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

#include "cli/system/system.h"

// The time now, as the bar measures it; a test gives its own.
using ProgressClock = std::function<std::chrono::steady_clock::time_point()>;

// "[#####...............] 1234/5000  24%  812 files/s  0:05 left": no rate
// before the first file, no time left once all are done.
Text ProgressLine(std::size_t done, std::size_t total, std::chrono::steady_clock::duration elapsed);

class Progress {
 public:
  Progress(System& system, std::size_t total, ProgressClock clock = std::chrono::steady_clock::now);
  ~Progress() { Clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Step(std::size_t done);
  // Takes the bar off the line until the next step draws it: a line of the
  // output written to the same terminal then stands alone.
  void Hide();
  // Takes the bar off the line for good, so that the summary does not stand
  // behind it.
  void Clear();

 private:
  System& system_;
  std::size_t total_;
  ProgressClock clock_;
  bool shown_;
  std::chrono::steady_clock::time_point start_;
  std::optional<std::chrono::steady_clock::time_point> drawnAt_;
  std::size_t drawnWidth_ = 0;  // of the line on the screen; 0: none is
};
