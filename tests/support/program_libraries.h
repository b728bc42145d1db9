#pragma once
// Loads ProSpeed.dll from beside lirenno.exe, as the program does at start.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/program.h"

class ProgramLibraries : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    proSpeedLibrary = LoadLibraryA(LIRENNO_PROGRAM_DIR "\\ProSpeed.dll");
    ASSERT_NE(proSpeedLibrary, nullptr);
  }
  static void TearDownTestSuite() {
    FreeLibrary(proSpeedLibrary);
    proSpeedLibrary = nullptr;
  }
};
