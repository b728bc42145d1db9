#pragma once
// The result of the last directory operation that sets one (FileSize,
// ChangeDirectory). Every such operation first sets it to 0.
//   0    success
//   2    entering a directory failed
//   103  no file matched
// Set and read by the program thread only: the folder command and the end
// of the rename run change the directory, and nothing on the window thread
// sets it.

// The current value; reading it resets it to 0.
int LastIoResult();
void SetIoResult(int code);
