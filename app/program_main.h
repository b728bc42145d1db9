#pragma once
// The program thread's procedure: start-up, then the input loop.
[[noreturn]] void ProgramMain();
