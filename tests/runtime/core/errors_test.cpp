/*
 * Checks how the run-time error mode decides between a message box, a plain return and the end of
 * the program. The fixture's fake boxes collect in shown() what would appear and take their
 * replies from answers(), and a ProgramEnded exception marks the program's end. A test picks a
 * mode, raises an error by its number and then reads the boxes and LastError().
 */
#include "runtime/core/errors.h"

#include <gtest/gtest.h>

#include "tests/support/fake_error_boxes.h"

namespace {

using RuntimeErrors = FakeErrorBoxes;

constexpr char kBody[] = "Zeilennummer nicht verfügbar.";

TEST_F(RuntimeErrors, StartModeIsOne) { EXPECT_EQ(ErrorMode(), 1); }

TEST_F(RuntimeErrors, FatalShowsItsBoxThenEnds) {
  for (int mode : {0, 1, 2}) {
    // Boxes pile up over the rounds, so the count of one holds only after a clear.
    shown().clear();
    SetRuntimeErrorMode(mode);
    EXPECT_THROW(FatalError(247, "ProSpeed.dll"), ProgramEnded);
    ASSERT_EQ(shown().size(), 1u) << mode;
    EXPECT_EQ(shown()[0].caption, "Fehler beim Laden der DLL: ProSpeed.dll");
    EXPECT_EQ(shown()[0].body, kBody);
    EXPECT_EQ(shown()[0].flags, kBoxOk | kBoxIconError);
  }
}

TEST_F(RuntimeErrors, SilencedFatalReturns) {
  SetRuntimeErrorMode(-1);
  FatalError(300, "x.mp3");
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(LastError().code, 300);
  EXPECT_TRUE(LastError().fatal);
}

TEST_F(RuntimeErrors, WarningIsSilentInModesMinusOneAndZero) {
  for (int mode : {-1, 0}) {
    SetRuntimeErrorMode(mode);
    Warning(209, "a.mp3");
    EXPECT_EQ(LastError().code, 209);
    EXPECT_FALSE(LastError().fatal);
  }
  EXPECT_TRUE(shown().empty());
}

// Sets no mode and so relies on the fixture starting in mode 1. With no reply queued, the first
// warning returns to the test.
TEST_F(RuntimeErrors, WarningAsksInModeOne) {
  Warning(228, "logo");
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].caption, "Bitmap nicht ladbar: logo");
  EXPECT_EQ(shown()[0].body, kBody);
  EXPECT_EQ(shown()[0].flags, kBoxOkCancel | kBoxIconWarning);

  answers().push_back(2);  // Cancel
  EXPECT_THROW(Warning(223), ProgramEnded);
  // One box from the first warning, then the second warning's question and the notice that follows
  // Cancel.
  ASSERT_EQ(shown().size(), 3u);
  EXPECT_EQ(shown()[1].caption, "Negative Fenstergröße!");
  EXPECT_EQ(shown()[2].caption, "Programm abgebrochen!");
  EXPECT_EQ(shown()[2].body, kBody);
  EXPECT_EQ(shown()[2].flags, kBoxOk | kBoxIconError);
}

TEST_F(RuntimeErrors, WarningIsFatalInModeTwo) {
  SetRuntimeErrorMode(2);
  EXPECT_THROW(Warning(209, "x"), ProgramEnded);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].caption, "Datei nicht gefunden: x");
  EXPECT_EQ(shown()[0].flags, kBoxOk | kBoxIconError);
  EXPECT_FALSE(LastError().fatal);  // still recorded as the warning it was
}

// The literal is split after \xDF because the e that follows would otherwise be read as one more
// hex digit.
TEST_F(RuntimeErrors, MessagesAreCodePage1252) {
  struct Case {
    int code;
    Text message;
  } cases[] = {
      {209, "Datei nicht gefunden: "},
      {210, "Dateinummer nicht im erlaubten Bereich!"},
      {223, "Negative Fenstergr\xF6\xDF" "e!"},
      {228, "Bitmap nicht ladbar: "},
      {237, "Der Befehl setzt ein Fenster vorraus!"},
      {247, "Fehler beim Laden der DLL: "},
      {248, "Funktion in DLL nicht vohanden: "},
      {300, "Datei kann nicht gelesen werden: "},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorMessage(c.code), c.message) << c.code;
  EXPECT_EQ(Text(kBody), "Zeilennummer nicht verf\xFCgbar.");
}

}  // namespace
