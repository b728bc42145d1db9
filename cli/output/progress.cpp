#include "cli/output/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "cli/output/output.h"

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kFirstDraw{500};
constexpr milliseconds kBetweenDraws{100};
// 20 characters of bar keep the whole line within 80 columns.
constexpr int kBarWidth = 20;

Text TwoDigits(long long n) {
  Text digits = std::to_string(n);
  return digits.size() < 2 ? Text(1, '0') + digits : digits;
}

// "0:05", "10:57", "1:02:03".
Text Duration(long long seconds) {
  const long long hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
  if (hours > 0) return std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(rest);
  return std::to_string(minutes) + ":" + TwoDigits(rest);
}

// Slow runs (a network drive) keep a tenth.
Text Rate(double perSecond) {
  if (perSecond >= 10) return std::to_string(std::llround(perSecond));
  const long long tenths = std::llround(perSecond * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

Text ProgressLine(std::size_t done, std::size_t total, std::chrono::steady_clock::duration elapsed) {
  Text line = ProgressBar(static_cast<std::int64_t>(done), static_cast<std::int64_t>(total), kBarWidth);
  line += "  " + std::to_string(total > 0 ? std::uint64_t{done} * 100 / total : 100) + "%";
  const double seconds = std::chrono::duration<double>(elapsed).count();
  if (done == 0 || seconds <= 0) return line;
  const double rate = static_cast<double>(done) / seconds;
  line += "  " + Rate(rate) + " files/s";
  // Rounded up: no "0:00 left" while files are left.
  if (done < total)
    line += "  " + Duration(std::llround(std::ceil(static_cast<double>(total - done) / rate))) + " left";
  return line;
}

Progress::Progress(System& system, std::size_t total, ProgressClock clock)
    : system_(system), total_(total), clock_(std::move(clock)), shown_(system.ErrorIsTerminal()), start_(clock_()) {}

void Progress::Step(std::size_t done) {
  if (!shown_) return;
  const auto now = clock_();
  if (now - start_ < kFirstDraw || (drawnAt_ && now - *drawnAt_ < kBetweenDraws)) return;
  drawnAt_ = now;
  const Text line = ProgressLine(done, total_, now - start_);
  // Spaces cover the rest of a longer line before it. The cursor goes back
  // to the line's start, so that a line written next by the run covers the
  // bar instead of standing behind it.
  system_.WriteError("\r" + line + Text(drawnWidth_ > line.size() ? drawnWidth_ - line.size() : 0, ' ') + "\r");
  drawnWidth_ = std::max(drawnWidth_, line.size());
}

void Progress::Hide() {
  if (drawnWidth_ == 0) return;
  Text blank(drawnWidth_ + 2, ' ');
  blank.front() = blank.back() = '\r';
  system_.WriteError(blank);
  drawnWidth_ = 0;
}

void Progress::Clear() {
  Hide();
  shown_ = false;
}
