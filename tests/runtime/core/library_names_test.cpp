/*
 * Checks one table of library names against both functions: the file part is what follows the last
 * slash or backslash, and the load name keeps its folder and gets .DLL where needed.
 */
#include "runtime/core/library_names.h"

#include <gtest/gtest.h>

namespace {

TEST(LibraryNames, FilePartAndLoadName) {
  struct Case {
    const char* library;
    const char* filePart;
    const char* loadName;
  };
  // Every name that is left as it is ends in .dll, in some mix of case. A dot in a folder does not
  // count: Libs.dir\ProSpeed still gets .DLL.
  const Case cases[] = {
      {"ProSpeed", "ProSpeed", "ProSpeed.DLL"},
      {"dialog.Dll", "dialog.Dll", "dialog.Dll"},
      {"USER32", "USER32", "USER32.DLL"},
      {"C:\\Libs\\ProSpeed.dll", "ProSpeed.dll", "C:\\Libs\\ProSpeed.dll"},
      {"libs/x\\y/dialog.Dll", "dialog.Dll", "libs/x\\y/dialog.Dll"},
      {"C:\\Libs.dir\\ProSpeed", "ProSpeed", "C:\\Libs.dir\\ProSpeed.DLL"},
      {"name.xy", "name.xy", "name.xy.DLL"},
      {"name.html", "name.html", "name.html.DLL"},
      {".dll", ".dll", ".dll"},
      {"a.b", "a.b", "a.b.DLL"},  // too short for a three-letter extension
      {"C:\\Libs\\", "", "C:\\Libs\\.DLL"},
      {"", "", ".DLL"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LibraryFilePart(c.library), c.filePart) << c.library;
    EXPECT_EQ(LibraryLoadName(c.library), c.loadName) << c.library;
  }
}

}  // namespace
