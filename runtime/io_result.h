#pragma once
// The result of the last file operation that sets one. Every such operation
// first sets it to 0.
//   0    success
//   2    opening a file or entering a directory failed
//   102  a slot without a file name was opened
//   103  a file was not found, or a slot was written or closed that is not open for it
//   104  reading a line failed, or the slot is not open for reading
//   else the system's error code of a failed rename (5 access denied, 183 target exists, ...)

// The current value; reading it resets it to 0.
int LastIoResult();
void SetIoResult(int code);
