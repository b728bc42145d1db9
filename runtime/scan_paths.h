#pragma once
// Paths built by the folder scan.
#include "runtime/text.h"

// folder, a backslash and name, with exactly one backslash at the joint: a
// folder that already ends in one (a drive root such as C:\) gets no second.
// Backslashes elsewhere stay, so a network path keeps its leading two.
Text JoinPath(const Text& folder, const Text& name);
