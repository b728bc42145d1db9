/*
 * Checks the byte-string helpers on plain data, with zero bytes and bytes above 0x7F as the main
 * edge cases. Expected texts that hold a zero are written with the s suffix, since a plain literal
 * would end at the first zero.
 */
#include "text/case_folding.h"
#include "text/text.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(Text, CountsBytesAndKeepsInnerZeros) {
  Text zero(1, '\0');
  EXPECT_EQ(Length(zero), 1);
  Text joined = Concat(zero, "x");
  EXPECT_EQ(Length(joined), 2);
  EXPECT_EQ(joined, "\0x"s);
  Text copy = joined;
  EXPECT_EQ(copy, "\0x"s);
  EXPECT_EQ(Length(Text()), 0);
}

// TextEqual is looser than the == behind EXPECT_EQ, which compares the zeros and what follows them
// too.
TEST(Text, EqualityComparesCStringViews) {
  struct Case {
    Text a, b;
    bool equal;
  } cases[] = {
      {"abc", "abc", true},
      {"abc", "ABC", false},
      {"", "", true},
      {"\0x"s, "", true},          // a zero-led text counts as empty
      {"ab\0x"s, "ab\0y"s, true},  // bytes after an inner zero do not count
      {"ab", "abc", false},
      {"\xE4", "\xC4", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TextEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

// Offsets count from 0: three bytes from offset 1 are a, zero, b, while a C string begun at offset
// 2 meets its zero at once and is empty.
TEST(Text, BytesAtTakesZerosAndCStringAtStopsThere) {
  const std::uint8_t area[] = {'x', 'a', 0, 'b', 0};
  EXPECT_EQ(BytesAt(area, 1, 3), "a\0b"s);
  EXPECT_EQ(BytesAt(area, 0, 0), "");
  EXPECT_EQ(CStringAt(area, 0), "xa");
  EXPECT_EQ(CStringAt(area, 2), "");
  EXPECT_EQ(CStringAt(area, 3), "b");
}

TEST(Text, FirstCode) {
  EXPECT_EQ(FirstCode(""), 0);
  EXPECT_EQ(FirstCode("\xE9t\xE9"), 233);  // not negative with a signed char
  EXPECT_EQ(FirstCode("\xFF"), 255);
}

// Zeros at the end go like blanks, so fields padded to a fixed width lose their padding.
TEST(Text, TrimBlanks) {
  struct Case {
    Text in, out;
  } cases[] = {
      {"Song" + Text(26, '\0'), "Song"},
      {Text(10, ' ') + Text(20, '\0'), ""},
      {"\t\r\n \xA0 a b \xA0\r\n", "a b"},
      {"a\0b"s, "a\0b"s},  // inner bytes stay
      {"", ""},
      {"#x#", "#x#"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimBlanks(c.in), c.out);
}

// The distance between the cases is not constant: E4 to C4 is 0x20, 9A to 8A is 0x10 and FF to 9F
// is 0x60.
TEST(Text, CaseFollowsCodePage1252WhateverTheLocale) {
  EXPECT_EQ(UpperText("abz \xE4\xF6\xFC\xE9 \x9A\x9C\x9E\xFF"), "ABZ \xC4\xD6\xDC\xC9 \x8A\x8C\x8E\x9F");
  EXPECT_EQ(LowerText("ABZ \xC4\xD6\xDC\xC9 \x8A\x8C\x8E\x9F"), "abz \xE4\xF6\xFC\xE9 \x9A\x9C\x9E\xFF");
  // No letters: multiplication and division sign, sharp s, digits, signs.
  EXPECT_EQ(UpperText("\xF7\xDF\xB5 1.-"), "\xF7\xDF\xB5 1.-");
  EXPECT_EQ(LowerText("\xD7\xDF 1.-"), "\xD7\xDF 1.-");
  EXPECT_EQ(LowerText(".MP3"), ".mp3");
  EXPECT_EQ(UpperText("a\0b"s), "A\0B"s);
}

// The search runs from the left without overlap: five tildes hold two pairs, which become one
// tilde each, and the fifth stays, giving three. An empty search text changes nothing.
TEST(Text, ReplaceAll) {
  struct Case {
    Text s, search, replacement, out;
  } cases[] = {
      {"aaa", "aa", "b", "ba"},
      {"abc", "", "x", "abc"},
      {"a/b", "/", "//", "a//b"},  // inserted text is not searched again
      {"~~~~~", "~~", "~", "~~~"},
      {"", "a", "b", ""},
      {"a\0b\0"s, "\0"s, "~", "a~b~"},
      {"xyz", "xyz", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.s, c.search, c.replacement), c.out) << c.s;
}

// The text sought comes first; positions count from 1, so 0 is free to mean not found, also for an
// empty search text.
TEST(Text, FindText) {
  EXPECT_EQ(FindText("", "abc"), 0);
  EXPECT_EQ(FindText("c", "abc"), 3);
  EXPECT_EQ(FindText("a", "abca"), 1);
  EXPECT_EQ(FindText("d", "abc"), 0);
  EXPECT_EQ(FindText("b", "\0b"s), 2);
  EXPECT_EQ(FindText("abcd", "abc"), 0);
}

// Fields count from 1 and end at the next separator; a number below 1 or past the last field gives
// an empty text.
TEST(Text, FieldOf) {
  struct Case {
    Text s;
    int n;
    Text separator, out;
  } cases[] = {
      {"a;;b", 1, ";", "a"},  {"a;;b", 2, ";", ""},    {"a;;b", 3, ";", "b"},
      {"ab", 1, ";", "ab"},   {"ab", 2, ";", ""},      {"a;b", 4, ";", ""},
      {"a;b;", 3, ";", ""},   {"x=1=2", 2, "=", "1"},  {"xTITLE=aTITLE=b", 2, "TITLE=", "a"},
      {"a~b", 1, "~", "a"},   {"3/12", 1, "/", "3"},   {"a;b", 0, ";", ""},
      {"a;b", -1, ";", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldOf(c.s, c.n, c.separator), c.out) << c.s << " " << c.n;
}

}  // namespace
