#pragma once
// Loads ProSpeed.dll from beside lirenno.exe and allocates the readers' work
// areas, as the program does before a rename run.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/program.h"
#include "runtime/memory_area.h"

class ProgramLibraries : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    proSpeedLibrary = LoadLibraryA(LIRENNO_PROGRAM_DIR "\\ProSpeed.dll");
    ASSERT_NE(proSpeedLibrary, nullptr);
    AllocArea(trailerBuffer, 128);
    AllocArea(patternBuffer, 4);
    AllocArea(readBuffer, 2001);
  }
  static void TearDownTestSuite() {
    FreeArea(patternBuffer);
    FreeArea(readBuffer);
    FreeLibrary(proSpeedLibrary);
    proSpeedLibrary = nullptr;
  }
};
