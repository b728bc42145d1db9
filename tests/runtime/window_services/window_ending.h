#pragma once
// Children of the test program that end through a run-time error; the
// parent answers their boxes and checks how they end.

// The exit code of a child whose error returned instead of ending it.
inline constexpr int kErrorReturned = 9;

// "fatal": the drawing font before the main window exists.
// "cancel": a missing bitmap in the main window under error mode 1.
int RunEndingChild(const char* name);
