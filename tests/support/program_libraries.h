#pragma once
// Loads ProSpeed.dll from beside lirenno.exe, as the program does at start.
#include <windows.h>

#include <gtest/gtest.h>

class ProgramLibraries : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    proSpeed() = LoadLibraryA(LIRENNO_PROGRAM_DIR "\\ProSpeed.dll");
    ASSERT_NE(proSpeed(), nullptr);
  }
  static void TearDownTestSuite() {
    FreeLibrary(proSpeed());
    proSpeed() = nullptr;
  }

 private:
  static HMODULE& proSpeed() {
    static HMODULE library = nullptr;
    return library;
  }
};
