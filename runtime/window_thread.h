#pragma once
// The window thread: the process's first thread. It owns every window, runs
// the message loop and carries out the program thread's requests.
#include <functional>

// Prepares the window system, starts programMain on the program thread and
// runs the message loop until the program ends. The result is the process's
// exit code: 0 after EndProgram, 1 when the window system could not start.
int RunWindowSystem(void (*programMain)());

// Runs request on the window thread and returns when it has run. Any thread
// may call it; on the window thread, and before the window system runs, it
// runs at once.
void RunOnWindowThread(const std::function<void()>& request);

// Runs step on the window thread again and again until it returns false, and
// returns when the last step has run. Each step runs only once the window
// thread has handled every message waiting for it (input, painting), so
// that a long piece of work done there in short steps keeps the windows
// alive. Program thread only; without a window system the steps run at once.
void RunStepsOnWindowThread(const std::function<bool()>& step);
