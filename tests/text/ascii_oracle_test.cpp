// The base letters of the ASCII forms against Python's unicodedata: every
// letter whose canonical decomposition is an ASCII letter and marks has that
// letter as its form. Built natively; runs python3.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "text/ascii_forms.h"
#include "text/utf8.h"

namespace {

// The shell takes the script between single quotes, so the Python code may use only double quotes.
// Each line holds the code point in hex and its base letter, so U+00C9 gives "C9 E".
constexpr const char* kBaseLetters = R"(python3 -c '
import unicodedata
for code in range(0x80, 0x110000):
    ch = chr(code)
    if not unicodedata.category(ch).startswith("L"):
        continue
    parts = unicodedata.normalize("NFD", ch)
    if parts[0].isascii() and parts[0].isalpha() and len(parts) > 1 and all(
            unicodedata.category(p).startswith("M") for p in parts[1:]):
        print("%X %s" % (code, parts[0]))
')";

TEST(AsciiOracle, LettersWithMarksGiveTheirBaseLetters) {
  // pclose runs as the deleter, so the pipe is also closed when an ASSERT leaves the test early.
  const std::unique_ptr<FILE, int (*)(FILE*)> lines(popen(kBaseLetters, "r"), pclose);
  ASSERT_TRUE(lines);
  char line[64];
  bool any = false;
  while (std::fgets(line, sizeof line, lines.get())) {
    unsigned code = 0;
    char base = 0;
    ASSERT_EQ(std::sscanf(line, "%X %c", &code, &base), 2) << line;
    any = true;
    const std::optional<std::string_view> form = AsciiForm(static_cast<char32_t>(code));
    ASSERT_TRUE(form) << std::hex << code;
    EXPECT_EQ(*form, std::string(1, base)) << std::hex << code;
    Text text;
    AppendUtf8(text, static_cast<char32_t>(code));
    // The form is checked twice: by code point above, and here through the UTF-8 text, so the
    // conversion of whole texts must agree with the table.
    EXPECT_EQ(AsciiText(text), std::string(1, base)) << std::hex << code;
  }
  // popen succeeds as soon as the shell starts, even if python3 cannot be run. Without this check
  // the loop would then read nothing and the test would pass.
  EXPECT_TRUE(any) << "python3 gave no letters";
}

TEST(AsciiOracle, EveryFormIsPrintableAscii) {
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    if (const std::optional<std::string_view> form = AsciiForm(c)) {
      // Bytes of 0x80 and above fail whether char is signed or not: as negative numbers they are
      // below 0x20, otherwise they are above 0x7E.
      for (const char a : *form) ASSERT_TRUE(a >= 0x20 && a < 0x7F) << std::hex << static_cast<unsigned>(c);
    }
  }
}

}  // namespace
