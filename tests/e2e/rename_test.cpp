// The program's main job worked from outside: a folder of copies of the
// shared audio files is chosen, a format typed, "Jetzt umbenennen!" pressed
// and both of its boxes answered; then the files on disk and notag.txt are
// what the user expects.
#include <windows.h>

#include <gtest/gtest.h>

#include "rename/name_format.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/shell.h"
#include "tests/support/answer_box.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temp_tree.h"
#include "text/case_folding.h"

namespace {

const Text kProgramFolder = LIRENNO_PROGRAM_DIR;

TEST(RenameRun, RenamesTheTaggedFilesOfTheChosenFolderAndListsTheOthers) {
  TempTree tree;
  const Text start = tree.AddFolder("Start");
  const Text musik = tree.AddFolder("Musik");
  const std::vector<AudioFixture> fixtures = LoadAudioFixtures();
  // Counts the fixtures whose expected title is empty; both numbers in the report box are derived
  // from it.
  int untagged = 0;
  for (const AudioFixture& f : fixtures) {
    const Text copy = musik + "\\" + f.name;
    ASSERT_TRUE(CopyFileA((kAudioDir + f.name).c_str(), copy.c_str(), FALSE)) << f.name;
    // CopyFileA carries the source's attributes over, so a read-only fixture would leave a copy
    // that cannot simply be deleted.
    SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (f.expected.title.empty()) ++untagged;
  }
  ListFoldersAbove(musik);
  // The second line holds the last folder, at which the dialog opens; AnswerFolderDialog waits for
  // the tree to reach it.
  tree.AddFile("Start\\config.dat", "\r\n" + musik + "\r\n");

  Program app(kProgramFolder, start);
  ASSERT_TRUE(app.started());
  const Shell shell = ShellOf(app);
  const Text format = "%4 %2 - %1";
  // The sample values fill the format: %4 gives 01, %2 Interpret and %1 Songtitel.
  ASSERT_TRUE(Follows(shell, format, "01 Interpret - Songtitel"));
  ASSERT_TRUE(AnswerFolderDialog(app, shell, musik, IDOK));
  ASSERT_TRUE(WaitUntil([&] { return ListEntries(shell.list).size() == fixtures.size(); }));
  // Taken before the rename, because the list is empty afterwards.
  const std::vector<Text> listed = ListEntries(shell.list);

  Click(shell.rename);
  const SeenBox question = AnswerBox("Hinweis:", app.id(), IDOK);
  // The question counts the untagged files too; only the report separates them: of 10 files with 3
  // untagged, it names 7 and 3.
  EXPECT_EQ(question.body, std::to_string(fixtures.size()) +
                               " Dateien werden nun nach diesem Schema umbenannt:\r''01 Interpret - Songtitel''");
  const SeenBox report = AnswerBox("", app.id(), IDOK);
  EXPECT_EQ(report.body, std::to_string(fixtures.size() - untagged) + " Dateien wurden umbenannt! " +
                             std::to_string(untagged) +
                             " Dateien enthielten\rkeinen Titel oder gar keinen Tag. Diese Dateien wurden ignoriert "
                             "und\reine Liste davon als NOTAG.TXT abgespeichert.");
  EXPECT_TRUE(WaitUntil([&] { return ListEntries(shell.list).empty(); }));

  Text skipped;
  // Goes through the entries in list order, since notag.txt is compared byte for byte and must
  // name the skipped files in that order.
  for (const Text& entry : listed) {
    const Text name = entry.substr(musik.size() + 1);
    for (const AudioFixture& f : fixtures) {
      if (f.name != name) continue;
      SCOPED_TRACE(name);
      if (f.expected.title.empty()) {
        skipped += entry + "\r\n";
        EXPECT_TRUE(tree.Bytes("Musik\\" + name));  // still there under its name
        continue;
      }
      // Relies on an extension of three letters: the last four characters of "A.MP3" give ".mp3".
      const Text extension = LowerText(name.substr(name.size() - 4));
      const Text target = BuildTargetPath(format, f.expected, "Musik\\", extension);
      std::ifstream source(kAudioDir + name, std::ios::binary);
      // The extra parentheses keep this from being parsed as a function declaration.
      const Text bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
      // Equal bytes show that the rename left the content, tags included, untouched.
      EXPECT_EQ(tree.Bytes(target), bytes) << target;
    }
  }
  EXPECT_EQ(tree.Bytes("Start\\notag.txt"), skipped);
  // Two names spelled out, umlauts and a cleaned-up title among them.
  EXPECT_TRUE(tree.Bytes("Musik\\07 Die \xC4rzte - M\xE4" "dchen.mp3"));
  // Written as literals, these names do not depend on BuildTargetPath, which supplied the targets
  // in the loop.
  EXPECT_TRUE(tree.Bytes("Musik\\09 AC,DC - AC,DC Live.mp3"));
  EXPECT_EQ(app.Close(), 0u);
}

}  // namespace
