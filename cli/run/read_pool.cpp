#include "cli/run/read_pool.h"

ReadPoolThreads::ReadPoolThreads(std::size_t count, std::size_t threads, std::size_t window, Fill fill)
    : count_(count), window_(window), wakeBatch_(std::max<std::size_t>(window / 8, 1) - 1), fill_(std::move(fill)),
      ready_(window) {
  threads = std::clamp<std::size_t>(threads, 1, kMaxThreads);
  // More workers than indexes in the window, or than indexes, would only wait.
  const std::size_t workers = threads == 1 ? 0 : std::min({threads, window, count});
  workers_.reserve(workers);
  for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

std::size_t ReadPoolThreads::Await() {
  if (workers_.empty()) {
    fill_(taken_, stop_.get_token());
    return taken_;
  }
  std::unique_lock lock(mutex_);
  filled_.wait(lock, [this] { return ready_[taken_ % window_]; });
  return taken_;
}

void ReadPoolThreads::Release() {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    ready_[taken_ % window_] = false;
    ++taken_;
    // Idle workers are woken once a batch of slots is free, not for each:
    // while they are ahead, a wake-up a file would cost the consumer more
    // than its own work.
    wake = idle_ > 0 && (claimed_ < taken_ + window_ - wakeBatch_ || taken_ + window_ - wakeBatch_ >= count_);
  }
  if (wake) room_.notify_all();
}

void ReadPoolThreads::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.request_stop();
  room_.notify_all();
  for (std::thread& worker : workers_)
    if (worker.joinable()) worker.join();
}

void ReadPoolThreads::Work() {
  const std::stop_token stop = stop_.get_token();
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    room_.wait(lock, [this] { return stopping_ || claimed_ == count_ || claimed_ < taken_ + window_; });
    --idle_;
    if (stopping_ || claimed_ == count_) return;
    const std::size_t index = claimed_++;
    lock.unlock();
    fill_(index, stop);
    lock.lock();
    ready_[index % window_] = true;
    if (index == taken_) filled_.notify_one();
  }
}
