#pragma once
// The stamp of the file a system opened last, which answers the next look
// at that path without another call; forgotten at any change of the tree.
// Asked from the reading threads and the rename lanes at once.
#include <mutex>
#include <optional>
#include <utility>

#include "cli/system/identity.h"
#include "text/text.h"

class LastOpened {
 public:
  void Keep(const Text& path, const FileStamp& stamp) {
    const std::lock_guard<std::mutex> guard(guard_);
    opened_ = {path, stamp};
  }
  std::optional<FileStamp> StampOf(const Text& path) {
    const std::lock_guard<std::mutex> guard(guard_);
    if (opened_ && opened_->first == path) return opened_->second;
    return std::nullopt;
  }
  void Forget() {
    const std::lock_guard<std::mutex> guard(guard_);
    opened_.reset();
  }

 private:
  std::mutex guard_;
  std::optional<std::pair<Text, FileStamp>> opened_;
};
