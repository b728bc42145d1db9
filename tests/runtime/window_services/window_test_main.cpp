// The test program starts the window system like the real program and runs
// the tests as its program thread. Started with --ending=NAME it is instead a
// child that ends through a run-time error, for the tests of the program's end.
#include <windows.h>

#include <cstring>

#include <gtest/gtest.h>

#include "runtime/window_services.h"
#include "runtime/window_thread.h"
#include "tests/runtime/window_services/window_ending.h"
#include "tests/runtime/window_services/window_test_support.h"

namespace {

int testResult = 1;

void RunTests() {
  ConnectProgramThread();
  SetColourMode(1);
  SetMainStyle(kMainStyle);
  SetMainTitle("Lirenno 1.28");
  PlaceMainWindow(kMainX, kMainY, kMainWidth, kMainHeight);
  SetEventFilter({WM_CLOSE, WM_COMMAND});
  sample.main = MainWindow();
  sample.firstLabel = CreateLabel(sample.main, "", 200, 200, 10, 10);
  sample.marker = CreateButton(sample.main, "Marke", 330, 180, 60, 20);
  testResult = RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) {
  const char kEnding[] = "--ending=";
  if (argc == 2 && std::strncmp(argv[1], kEnding, sizeof kEnding - 1) == 0)
    return RunEndingChild(argv[1] + sizeof kEnding - 1);
  testing::InitGoogleTest(&argc, argv);
  int exitCode = RunWindowSystem(RunTests);
  return exitCode != 0 ? exitCode : testResult;
}
