#include "runtime/io_result.h"

namespace {
int ioResult = 0;  // the program thread's alone
}

int LastIoResult() {
  int result = ioResult;
  ioResult = 0;
  return result;
}

void SetIoResult(int code) { ioResult = code; }
