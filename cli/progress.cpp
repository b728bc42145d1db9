/*
 * Redraws a bar over itself on the error stream, at most every 100 ms once the first second has
 * passed, and blanks it at the end if one was drawn.
 */
#include "cli/progress.h"

#include "cli/output.h"

Progress::Progress(System& system, std::size_t total)
    : system_(system), total_(total), shown_(system.ErrorIsTerminal()) {}

void Progress::Step(std::size_t done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  drawn_ = true;
  Text line = "\r";
  line += ProgressBar(static_cast<std::int64_t>(done), static_cast<std::int64_t>(total_), 40);
  system_.WriteError(line);
}

void Progress::Clear() {
  if (drawn_) system_.WriteError("\r" + Text(60, ' ') + "\r");
  drawn_ = false;
  // Later steps draw nothing, and a second call, as from the destructor, writes nothing.
  shown_ = false;
}
