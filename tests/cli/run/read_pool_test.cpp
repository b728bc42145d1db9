// The read-ahead pool: values in order under reads of every speed, within
// its window and its threads, and stops that leave no read behind. Nothing
// here waits for a time: delays only shuffle the order in which the reads end.
#include "cli/run/read_pool.h"

#include <atomic>
#include <chrono>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

using std::chrono::microseconds;

struct Item {
  std::size_t index;
  std::string text;  // owns memory, moved through the pool's slots
};

std::string TextOf(std::size_t index) { return "file number " + std::to_string(index); }

// Reads of count items, each with a delay of its own from seed: most are
// quick, one in eight slow, so that later indexes often end first. As each read
// starts it checks what the pool must keep to: an index within the window
// past the values the consumer took, no more reads at once than threads.
struct Reads {
  Reads(std::size_t count, std::size_t window, unsigned seed) : window(window), times(count) {
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < count; ++i)
      delays.push_back(random() % 8 == 0 ? microseconds(200 + random() % 1500) : microseconds(0));
  }

  Item Read(std::size_t index) {
    const int now = ++running;
    for (int most = mostRunning; now > most && !mostRunning.compare_exchange_weak(most, now);) {
    }
    if (index >= taking + window) outsideWindow = true;
    if (std::this_thread::get_id() == consumer) ++onConsumerThread;
    ++times[index];
    if (delays[index] > microseconds(0))
      std::this_thread::sleep_for(delays[index]);
    else
      std::this_thread::yield();
    --running;
    return {index, TextOf(index)};
  }

  // Takes the values up to upTo, checking each, now and then slower than
  // the reads. taking is raised before each Take: the pool may read up to
  // one window past it, never further.
  void TakeUpTo(ReadPool<Item>& ahead, std::size_t upTo, std::mt19937& random) {
    for (std::size_t i = 0; i < upTo; ++i) {
      taking = i + 1;
      const Item item = ahead.Take();
      ASSERT_EQ(item.index, i);
      ASSERT_EQ(item.text, TextOf(i));
      if (random() % 16 == 0) std::this_thread::sleep_for(microseconds(random() % 500));
    }
  }

  const std::size_t window;
  const std::thread::id consumer = std::this_thread::get_id();
  std::vector<microseconds> delays;
  std::vector<std::atomic<int>> times;  // how often each index was read
  std::atomic<std::size_t> taking{0};
  std::atomic<int> running{0};
  std::atomic<int> mostRunning{0};
  std::atomic<int> onConsumerThread{0};
  std::atomic<bool> outsideWindow{false};
};

TEST(ReadPool, GivesEachValueInOrderWithinItsWindowAndThreads) {
  const struct {
    std::size_t threads, window;
    int mostAtOnce;  // threads, but no more than the window or kMaxThreads
  } cases[] = {
      {1, 4, 1}, {2, 1, 1}, {3, 2, 2}, {4, 4, 4}, {8, 3, 3}, {16, 64, 16}, {4, 1000, 4}, {40, 32, 16},
  };
  constexpr std::size_t kCount = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.threads << " threads, window " << c.window);
    Reads reads(kCount, c.window, 7);
    std::mt19937 random(11);
    {
      ReadPool<Item> ahead(kCount, c.threads, c.window,
                            [&reads](std::size_t index, std::stop_token) { return reads.Read(index); });
      reads.TakeUpTo(ahead, kCount, random);
    }
    for (std::size_t i = 0; i < kCount; ++i) EXPECT_EQ(reads.times[i], 1) << i;
    EXPECT_FALSE(reads.outsideWindow);
    EXPECT_LE(reads.mostRunning, c.mostAtOnce);
    EXPECT_EQ(reads.onConsumerThread, c.threads == 1 ? static_cast<int>(kCount) : 0);
  }
}

TEST(ReadPool, WithOneThreadReadsEachValueAsItIsTakenInTheCallersThread) {
  std::vector<std::thread::id> readers;
  ReadPool<std::size_t> ahead(5, 1, 4, [&readers](std::size_t index, std::stop_token) {
    readers.push_back(std::this_thread::get_id());
    return index * 10;
  });
  EXPECT_TRUE(readers.empty());
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ahead.Take(), i * 10);
    EXPECT_EQ(readers.size(), i + 1);
  }
  ahead.Stop();
  EXPECT_EQ(readers, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

TEST(ReadPool, OfNoIndexReadsNothing) {
  for (const std::size_t threads : {1, 4}) {
    std::atomic<int> calls{0};
    ReadPool<int> ahead(0, threads, 4, [&calls](std::size_t, std::stop_token) { return ++calls; });
    ahead.Stop();
    EXPECT_EQ(calls, 0) << threads;
  }
}

// Reads that may hang until the pool is stopped, as a read of a slow
// network file hangs until its StoppableSource sees the stop.
TEST(ReadPool, StopEndsTheReadsUnderWayAndStartsNoOther) {
  const struct {
    const char* what;
    std::size_t threads, window, taken;
    bool hang;
    int started;  // before the stop, and all there are after it
    bool destroy;  // stopped by the pool's end rather than Stop()
  } cases[] = {
      {"every thread in a hanging read", 4, 8, 0, true, 4, false},
      {"every thread in a hanging read, some values taken", 3, 16, 5, true, 8, false},
      {"the window full, the threads waiting for room", 4, 2, 3, false, 5, false},
      {"the window full, ended by destruction", 4, 6, 1, false, 7, true},
      {"a hanging read, ended by destruction", 2, 2, 0, true, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    bool stopped = false;  // plain: a read after the stop races with its write
    bool readAfterStop = false;
    {
      ReadPool<std::size_t> ahead(100, c.threads, c.window, [&](std::size_t index, std::stop_token stop) {
        if (stopped) readAfterStop = true;
        ++started;
        while (c.hang && index >= c.taken && !stop.stop_requested()) std::this_thread::yield();
        ++finished;
        return index;
      });
      for (std::size_t i = 0; i < c.taken; ++i) ASSERT_EQ(ahead.Take(), i);
      // Every read the pool may start now has started: each thread hangs
      // in one, or the window is full.
      while (started < c.started || (!c.hang && finished < c.started)) std::this_thread::yield();
      if (!c.destroy) {
        ahead.Stop();
        stopped = true;
      }
    }
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(finished, c.started);
    EXPECT_FALSE(readAfterStop);
  }
}

// Many rounds of pools of every size and window over reads of every speed,
// each taken up to a point of its own and then stopped or ended.
TEST(ReadPool, StressOfStopsAtRandomPoints) {
  std::mt19937 random(2024);
  for (int round = 0; round < 40; ++round) {
    const std::size_t count = random() % 3000;
    const std::size_t threads = 1 + random() % ReadPoolThreads::kMaxThreads;
    const std::size_t window = 1 + random() % 40;
    const std::size_t stopAt = random() % 4 == 0 ? count : random() % (count + 1);
    SCOPED_TRACE(testing::Message() << "round " << round << ": " << count << " values, " << threads
                                    << " threads, window " << window << ", stopped at " << stopAt);
    Reads reads(count, window, round);
    {
      ReadPool<Item> ahead(count, threads, window,
                            [&reads](std::size_t index, std::stop_token) { return reads.Read(index); });
      reads.TakeUpTo(ahead, stopAt, random);
      if (random() % 2 == 0) ahead.Stop();
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (i < stopAt)
        ASSERT_EQ(reads.times[i], 1) << i;
      else
        ASSERT_LE(reads.times[i], i < stopAt + window ? 1 : 0) << i;
    }
    EXPECT_FALSE(reads.outsideWindow);
  }
}

}  // namespace
