/*
 * Keeps one process-wide vector of texts that callers append to, read by reference, join or move
 * out whole; nothing here locks it against concurrent use.
 */
#include "runtime/core/pending_list.h"

#include <utility>

namespace {
std::vector<Text> pending;
}

const std::vector<Text>& PendingList() { return pending; }

void AppendPending(Text text) { pending.push_back(std::move(text)); }

void ClearPendingList() { pending.clear(); }

std::vector<Text> TakePendingList() { return std::exchange(pending, {}); }

Text JoinedPending() {
  Text joined;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (i > 0) joined += "\r\n";
    joined += pending[i];
  }
  return joined;
}
