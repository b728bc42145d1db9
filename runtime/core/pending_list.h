#pragma once
// The pending list: texts collected by the folder scan or line by line, in
// insertion order, before they are handed to a list box or a window text.
#include <vector>

#include "text/text.h"

const std::vector<Text>& PendingList();
void AppendPending(Text text);
void ClearPendingList();
// Moves the texts out, leaving the pending list empty.
std::vector<Text> TakePendingList();

// All entries joined by CR LF, without one after the last.
Text JoinedPending();
