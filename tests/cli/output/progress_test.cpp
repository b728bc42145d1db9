/*
 * Checks the progress line on standard error: its text through ProgressLine, and the moments at
 * which it is drawn and wiped through Progress. The drawing tests use a MemorySystem that collects
 * standard error and a clock that reads a variable of the fixture, so times are exact and nothing
 * waits. Each drawn line stands between two carriage returns, which leave the cursor at its start
 * for whatever is written next.
 */
#include "cli/output/progress.h"

#include <gtest/gtest.h>

#include "tests/support/memory_system.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(CliProgress, LineTellsCountShareRateAndTimeLeft) {
  // The share is rounded down and the time left up: 1 of 4 in half a second is 2.0 files/s, and
  // the 3 left need 1.5 s, shown as 0:02. The time comes from the unrounded rate: 999900 files at
  // 100 a minute take 599940 s, or 166:39:00, which the displayed 1.7 would not give. With nothing
  // done there is no rate, so both parts are missing.
  const struct {
    std::size_t done, total;
    std::chrono::steady_clock::duration elapsed;
    Text line;
  } cases[] = {
      {1, 4, milliseconds(500), "[#####...............] 1/4  25%  2.0 files/s  0:02 left"},
      {0, 10, seconds(2), "[....................] 0/10  0%"},
      {1500, 100000, seconds(10), "[....................] 1500/100000  1%  150 files/s  10:57 left"},
      {100, 1000000, seconds(60), "[....................] 100/1000000  0%  1.7 files/s  166:39:00 left"},
      {3599, 7198, seconds(3599), "[##########..........] 3599/7198  50%  1.0 files/s  59:59 left"},
      {3600, 7200, seconds(3600), "[##########..........] 3600/7200  50%  1.0 files/s  1:00:00 left"},
      // Rounded up: a file is still left.
      {999, 1000, seconds(1), "[###################.] 999/1000  99%  999 files/s  0:01 left"},
      {5000, 5000, seconds(3), "[####################] 5000/5000  100%  1667 files/s"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgressLine(c.done, c.total, c.elapsed), c.line) << c.done;
}

// A bar on a terminal over a clock that the test moves.
struct ProgressOnTerminal : testing::Test {
  ProgressOnTerminal() { system.errorIsTerminal = true; }
  MemorySystem system;
  std::chrono::steady_clock::duration now{};
  const ProgressClock clock = [this] { return std::chrono::steady_clock::time_point(now); };
};

TEST_F(ProgressOnTerminal, FromHalfASecondOnAtMostTenTimesASecond) {
  Progress progress(system, 100, clock);
  Text drawn;
  // The wait counts from the last line drawn, not from the last step: 599 ms is 99 ms after the
  // draw at 500 and stays silent, 600 draws, and 650 is too soon again.
  for (const auto& [at, done, shown] : std::initializer_list<std::tuple<milliseconds, std::size_t, bool>>{
           {milliseconds(0), 1, false},
           {milliseconds(499), 2, false},
           {milliseconds(500), 3, true},
           {milliseconds(599), 4, false},
           {milliseconds(600), 5, true},
           {milliseconds(650), 6, false},
           {seconds(5), 50, true},
       }) {
    now = at;
    progress.Step(done);
    if (shown) drawn += Text("\r") + ProgressLine(done, 100, at) + "\r";
    EXPECT_EQ(system.err(), drawn) << at.count();
  }
}

TEST_F(ProgressOnTerminal, ALineCoversTheLongerOneBeforeIt) {
  Progress progress(system, 1000000, clock);
  now = seconds(60);
  progress.Step(100);  // ... 166:39:00 left
  const Text longer = ProgressLine(100, 1000000, now);
  now = seconds(61);
  progress.Step(1000000);  // no time left
  const Text shorter = ProgressLine(1000000, 1000000, now);
  ASSERT_LT(shorter.size(), longer.size());
  // A carriage return moves the cursor but erases nothing, so without the spaces the end of the
  // longer line would stay visible.
  EXPECT_EQ(system.err(), "\r" + longer + "\r\r" + shorter + Text(longer.size() - shorter.size(), ' ') + "\r");
}

TEST_F(ProgressOnTerminal, TheLineIsLeftCleanWhenTheRunEndsOrStops) {
  {
    Progress progress(system, 10, clock);
    now = seconds(1);
    progress.Step(5);
    const Text line = ProgressLine(5, 10, now);
    progress.Clear();
    EXPECT_EQ(system.err(), "\r" + line + "\r\r" + Text(line.size(), ' ') + "\r");
    // Cleared for good: the summary comes next.
    now = seconds(2);
    // A second has passed since the last draw, so the time rule alone would let this step draw.
    progress.Step(6);
    progress.Clear();
    EXPECT_EQ(system.err(), "\r" + line + "\r\r" + Text(line.size(), ' ') + "\r");
  }
  // A stopped run leaves the bar as it goes out of scope.
  MemorySystem stopped;
  stopped.errorIsTerminal = true;
  {
    Progress progress(stopped, 10, clock);
    // The bar was built with the clock at two seconds and measures from there, hence the elapsed
    // time of one second below.
    now += seconds(1);
    progress.Step(7);
  }
  const Text line = ProgressLine(7, 10, seconds(1));
  EXPECT_EQ(stopped.err(), "\r" + line + "\r\r" + Text(line.size(), ' ') + "\r");
}

TEST_F(ProgressOnTerminal, NothingWhenNothingWasDrawnOrNoTerminalWatches) {
  {
    // A run shorter than half a second.
    Progress progress(system, 10, clock);
    now = milliseconds(300);
    progress.Step(10);
  }
  MemorySystem piped;  // standard error is a file or a pipe
  {
    Progress progress(piped, 10, clock);
    now = seconds(5);
    progress.Step(5);
  }
  // Compared after both bars are gone, so their destructors are shown to write nothing either.
  EXPECT_EQ(system.err(), "");
  EXPECT_EQ(piped.err(), "");
}

}  // namespace
