#pragma once
// Reads ahead of a consumer that takes the values strictly in index order:
// the heads of the next files are read on several threads while one thread
// decides one file after another. On a cold page cache each read waits on
// the disk, and several reads at once share those waits.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

// What ReadPool does apart from its values: the threads, which index each
// reads next, the window and the order in which the consumer takes them.
// fill(index, stop) puts the value of index where the caller keeps it.
class ReadPoolThreads {
 public:
  static constexpr std::size_t kMaxThreads = 16;
  using Fill = std::function<void(std::size_t index, std::stop_token stop)>;

  // threads is taken within 1 to kMaxThreads; window is at least 1.
  ReadPoolThreads(std::size_t count, std::size_t threads, std::size_t window, Fill fill);
  ~ReadPoolThreads() { Stop(); }
  ReadPoolThreads(const ReadPoolThreads&) = delete;
  ReadPoolThreads& operator=(const ReadPoolThreads&) = delete;

  // The index after the one taken last, once it is filled; without threads
  // it is filled here and now.
  std::size_t Await();
  // The value of that index was moved out: its slot is free for the index
  // one window further.
  void Release();
  void Stop();

 private:
  void Work();

  const std::size_t count_;
  const std::size_t window_;
  const std::size_t wakeBatch_;  // free slots beyond the first that wake idle workers
  const Fill fill_;
  std::stop_source stop_;
  std::mutex mutex_;
  std::condition_variable room_;    // for the workers: an index within the window, or the stop
  std::condition_variable filled_;  // for the consumer: its index filled
  std::vector<bool> ready_;         // by index modulo the window
  std::size_t claimed_ = 0;         // indexes given to a worker so far
  std::size_t taken_ = 0;           // the index the consumer takes next
  std::size_t idle_ = 0;            // workers waiting for room
  bool stopping_ = false;
  std::vector<std::thread> workers_;  // last: started once all above is set
};

// Runs read(index, stop) for each index from 0 to count - 1, on up to
// `threads` threads and at most `window` indexes ahead of the consumer, who
// takes the values in index order. With one thread there is none: each read
// is made by Take, in the consumer's thread, as a plain loop would make it.
// read runs on several threads at once; stop is requested when the pool
// stops, so that a long read can end early. read must not throw: it tells
// its failures in its value.
template <typename Value>
class ReadPool {
 public:
  using Read = std::function<Value(std::size_t index, std::stop_token stop)>;

  ReadPool(std::size_t count, std::size_t threads, std::size_t window, Read read)
      : read_(std::move(read)),
        slots_(std::max<std::size_t>(window, 1)),
        pool_(count, threads, slots_.size(), [this](std::size_t index, std::stop_token stop) {
          slots_[index % slots_.size()] = read_(index, std::move(stop));
        }) {}
  ReadPool(const ReadPool&) = delete;
  ReadPool& operator=(const ReadPool&) = delete;

  // The value of the index after the one taken last, once it is read. Only
  // for indexes below count, and not once stopped.
  Value Take() {
    const std::size_t index = pool_.Await();
    std::optional<Value>& slot = slots_[index % slots_.size()];
    Value value = std::move(*slot);
    slot.reset();
    pool_.Release();
    return value;
  }

  // The reads under way end (their stop requested) and no other starts;
  // the values not taken are dropped. Returns once every thread has ended.
  // Destruction does the same.
  void Stop() { pool_.Stop(); }

 private:
  Read read_;
  std::vector<std::optional<Value>> slots_;  // by index modulo the window
  ReadPoolThreads pool_;                       // last: its threads end before the slots go
};
