/*
 * Runs a batch of renames on several threads while keeping the order between those that meet in a
 * folder. TouchedFolders gives the folders of one rename, RenameOrder turns those lists into the
 * earlier renames each has to wait for, and Make hands the result to the lanes. Make and the lanes
 * share the batch's state under guard_: lanes take renames as they become ready, while the calling
 * thread reports them in index order.
 */
#include "cli/run/rename_lanes.h"

#include <algorithm>
#include <functional>
#include <map>

#include "text/case_folding.h"

namespace {

Text FolderOf(const Text& path, char separator) {
  const std::size_t cut = path.rfind(separator);
  return cut == Text::npos ? Text() : path.substr(0, cut);
}

}  // namespace

std::vector<Text> TouchedFolders(const std::vector<Text>& names, const std::vector<Text>& made, char separator,
                                 const std::function<bool(const Text& path)>& ignoresCase) {
  std::vector<Text> touched;
  for (const Text& name : names) touched.push_back(FolderOf(name, separator));
  for (const Text& folder : made) {
    touched.push_back(folder);
    touched.push_back(FolderOf(folder, separator));
  }
  // A folder's name is compared as the folder it lies in compares names.
  for (Text& folder : touched)
    if (ignoresCase(folder)) folder = SimpleFoldedCase(folder);
  std::ranges::sort(touched);
  // Each folder may stand here only once: at a second entry RenameOrder would find the rename
  // itself as the latest, and it would wait for itself for ever.
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  return touched;
}

// Folders {A}, {A, B}, {B} give {}, {0}, {1}: the third waits for the first only through the
// second, which is enough.
std::vector<std::vector<std::size_t>> RenameOrder(const std::vector<std::vector<Text>>& touched) {
  std::vector<std::vector<std::size_t>> after(touched.size());
  std::map<Text, std::size_t> latest;
  for (std::size_t i = 0; i < touched.size(); ++i) {
    for (const Text& folder : touched[i]) {
      const auto [at, first] = latest.try_emplace(folder, i);
      if (first) continue;
      if (std::ranges::find(after[i], at->second) == after[i].end()) after[i].push_back(at->second);
      at->second = i;
    }
  }
  return after;
}

RenameLanes::RenameLanes(std::size_t lanes) : lanes_(lanes) {
  if (lanes_ > 1)
    for (std::size_t i = 0; i < lanes_; ++i) threads_.emplace_back([this] { Lane(); });
}

RenameLanes::~RenameLanes() {
  {
    const std::lock_guard<std::mutex> lock(guard_);
    closing_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

namespace {

enum State : char { notStarted, started, made, notMade };

}  // namespace

// after[i] may name only indexes below i: renames waiting for each other would never become ready,
// and this call would not return.
void RenameLanes::Make(const std::vector<std::vector<std::size_t>>& after, const std::function<bool(std::size_t)>& make,
                       const std::function<void(std::size_t, bool made)>& done, bool here) {
  const std::size_t count = after.size();
  if (threads_.empty() || here) {
    bool going = true;
    for (std::size_t i = 0; i < count; ++i) {
      // After the first failure make is no longer called, but done still hears of each one left.
      going = going && make(i);
      done(i, going);
    }
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(guard_);
    make_ = &make;
    before_.assign(count, {});
    waitingFor_.assign(count, 0);
    ready_.clear();
    for (std::size_t i = 0; i < count; ++i) {
      waitingFor_[i] = after[i].size();
      for (const std::size_t earlier : after[i]) before_[earlier].push_back(i);
      if (waitingFor_[i] == 0) ready_.push_back(i);
    }
    // The least index comes first, as done is called in that order.
    std::ranges::make_heap(ready_, std::greater<>());
    state_.assign(count, notStarted);
    halted_ = false;
  }
  work_.notify_all();
  for (std::size_t i = 0; i < count; ++i) {
    bool wasMade;
    {
      std::unique_lock<std::mutex> lock(guard_);
      awaited_ = i;
      // A rename already started is waited for even after a halt, since it may still be made: if 3
      // fails while 5 runs and 4 is not started, done hears false, false, true.
      finished_.wait(lock, [&] { return state_[i] == made || state_[i] == notMade || (state_[i] == notStarted && halted_); });
      wasMade = state_[i] == made;
    }
    done(i, wasMade);
  }
  // Nothing runs now: every rename was made or will never be started.
  const std::lock_guard<std::mutex> lock(guard_);
  make_ = nullptr;
}

void RenameLanes::Lane() {
  std::unique_lock<std::mutex> lock(guard_);
  for (;;) {
    work_.wait(lock, [this] { return closing_ || (make_ && !halted_ && !ready_.empty()); });
    if (closing_) return;
    std::ranges::pop_heap(ready_, std::greater<>());
    const std::size_t i = ready_.back();
    ready_.pop_back();
    state_[i] = started;
    const std::function<bool(std::size_t)>& make = *make_;
    lock.unlock();
    // Called without the lock, so make has to bear running on several lanes at once.
    const bool wasMade = make(i);
    lock.lock();
    state_[i] = wasMade ? made : notMade;
    std::size_t more = 0;
    if (!wasMade) halted_ = true;
    else
      for (const std::size_t later : before_[i])
        if (--waitingFor_[later] == 0) {
          ready_.push_back(later);
          std::ranges::push_heap(ready_, std::greater<>());
          ++more;
        }
    // The caller is woken for the rename it waits for only; this lane takes
    // the next one ready itself, the others are woken for the rest.
    if (i == awaited_ || halted_) finished_.notify_one();
    // With three made ready two more lanes are woken, with one or none nobody.
    for (std::size_t other = 1; other < more; ++other) work_.notify_one();
  }
}
