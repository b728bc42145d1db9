#pragma once
// The window program's run-time errors: each has a code and a German
// message; how it is shown depends on the global error mode. Showing boxes
// and ending the program belong to the window services, which plug in
// through ErrorBoxes.
#include "text/text.h"

// -1: nothing is shown; 0: warnings are silent; 1 (start value): a warning
// asks whether to go on; 2: a warning is treated like a fatal error.
int ErrorMode();
void SetRuntimeErrorMode(int mode);

// Sets the error mode for its lifetime and then puts back the mode it found,
// so that silencing a check never changes what the code around it shows.
class ScopedErrorMode {
 public:
  explicit ScopedErrorMode(int mode) : previous_(ErrorMode()) { SetRuntimeErrorMode(mode); }
  ~ScopedErrorMode() { SetRuntimeErrorMode(previous_); }
  ScopedErrorMode(const ScopedErrorMode&) = delete;
  ScopedErrorMode& operator=(const ScopedErrorMode&) = delete;

 private:
  int previous_;
};

// Message box flags and the OK button's id, with the platform's values, for
// the platform-free code that chooses a box.
inline constexpr unsigned kBoxOk = 0x00;
inline constexpr unsigned kBoxOkCancel = 0x01;
inline constexpr unsigned kBoxIconError = 0x10;
inline constexpr unsigned kBoxIconWarning = 0x30;  // the exclamation mark
inline constexpr unsigned kBoxIconInformation = 0x40;
inline constexpr int kButtonOk = 1;

struct ErrorBoxes {
  int (*show)(const Text& caption, const Text& body, unsigned flags);  // the pressed button
  void (*end)();  // ends the program, never returns
};
void SetErrorBoxes(const ErrorBoxes& boxes);

// Both return only when the error is silenced or the user chose to go on;
// the caller then carries on with its fallback value.
void FatalError(int code, const Text& detail = Text());
void Warning(int code, const Text& detail = Text());

struct ErrorRecord {
  int code = 0;
  bool fatal = false;
};
// The error raised last, by any thread.
ErrorRecord LastError();

Text ErrorMessage(int code);
