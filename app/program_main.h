#pragma once
// The program thread's procedure: start-up, the input loop, and at the close
// request the shutdown: tooltips removed, the outside libraries freed,
// config.dat saved.
[[noreturn]] void ProgramMain();
