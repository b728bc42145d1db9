#pragma once
// Stands in for the window services while run-time errors are tested: it
// records every box, answers with prepared buttons and turns the program's
// end into an exception that the test catches.
#include <deque>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/errors.h"

struct ProgramEnded {};

struct ShownBox {
  Text caption;
  Text body;
  unsigned flags;
};

class FakeErrorBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    shown().clear();
    answers().clear();
    SetErrorBoxes({Show, End});
    SetRuntimeErrorMode(1);
  }
  void TearDown() override { SetRuntimeErrorMode(1); }

  static std::vector<ShownBox>& shown() {
    static std::vector<ShownBox> boxes;
    return boxes;
  }
  // Buttons pressed in turn; when none is left the box is answered with OK.
  static std::deque<int>& answers() {
    static std::deque<int> buttons;
    return buttons;
  }

 private:
  static int Show(const Text& caption, const Text& body, unsigned flags) {
    shown().push_back({caption, body, flags});
    if (answers().empty()) return kButtonOk;
    int button = answers().front();
    answers().pop_front();
    return button;
  }
  static void End() { throw ProgramEnded{}; }
};
