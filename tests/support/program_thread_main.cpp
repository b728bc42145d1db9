// Runs the tests as the program thread of a real window system, inside a
// main window placed as the program places its own, so that the program's
// code under test finds the threads, windows and events it relies on.
#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/window_services.h"
#include "runtime/window_thread.h"
#include "tests/support/sample_main_window.h"

namespace {

int testResult = 1;

void RunTests() {
  ConnectProgramThread();
  OpenSampleMainWindow();
  testResult = RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int exitCode = RunWindowSystem(RunTests);
  return exitCode != 0 ? exitCode : testResult;
}
