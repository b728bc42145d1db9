// Names as the text output shows them.
#include <gtest/gtest.h>

#include "cli/output/shown_name.h"

namespace {

// Quotes, backslashes, dollar signs and valid UTF-8 stay bare. A control byte, 7F, an encoded C1
// character such as C2 85 or a byte that is not UTF-8 puts the whole name into $'...', and only
// there are the single quote and the backslash escaped too.
TEST(CliShownName, OnlyNamesThatCouldForgeALineAreQuoted) {
  const struct {
    Text name;
    Text shown;
  } cases[] = {
      {"/m/Band - Song.mp3", "/m/Band - Song.mp3"},
      {"/m/it's \"x\" $HOME \\ *.mp3", "/m/it's \"x\" $HOME \\ *.mp3"},
      {"/m/\xC4\x8C" "esk\xC3\xA1.mp3", "/m/\xC4\x8C" "esk\xC3\xA1.mp3"},
      {"/m/a\nrename /etc/passwd -> x.mp3", "$'/m/a\\nrename /etc/passwd -> x.mp3'"},
      {"/m/a\tb\rc.mp3", "$'/m/a\\tb\\rc.mp3'"},
      {"/m/\x1B[31mred.mp3", "$'/m/\\x1B[31mred.mp3'"},
      {"/m/it's\x01.mp3", "$'/m/it\\'s\\x01.mp3'"},
      {"/m/back\\slash\x7F.mp3", "$'/m/back\\\\slash\\x7F.mp3'"},
      {"/m/latin1 \xE9t\xE9.mp3", "$'/m/latin1 \\xE9t\\xE9.mp3'"},
      {"/m/c1 \xC2\x85.mp3", "$'/m/c1 \\xC2\\x85.mp3'"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << c.name;
}

}  // namespace
