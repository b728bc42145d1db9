#pragma once
// lirenno-cli's exit status, the same for every command.
enum class ExitCode : int {
  ok = 0,         // every file renamed or kept, every rename taken back
  filesLeft = 1,  // some file skipped, refused or not taken back
  usage = 2,      // bad usage: nothing was done
  stopped = 130,  // stopped by Ctrl+C or a termination request
};
