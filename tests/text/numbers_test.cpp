#include "text/numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(Numbers, IntToText) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(7), "7");
  EXPECT_EQ(IntToText(-42), "-42");
  EXPECT_EQ(IntToText(INT32_MAX), "2147483647");
  EXPECT_EQ(IntToText(INT32_MIN), "-2147483648");
}

// Decimal numbers stop at INT32_MAX or INT32_MIN, whereas "$FFFFFFFF" fills all 32 bits and so
// reads as -1. In "%12" the 2 is no binary digit and counts as 0: 1 * 2 + 0 = 2.
TEST(Numbers, TextToInt) {
  struct Case {
    Text in;
    std::int32_t out;
  } cases[] = {
      {"07", 7},
      {" 7 ", 7},
      {"3/12", 0},
      {"12abc", 0},
      {"", 0},
      {"1.9", 1},
      {"-1.9", -1},
      {"-5", -5},
      {"+5", 5},
      {"3.12", 3},
      {"3,7", 3},      // a comma ends the number
      {" 1.5", 0},     // no trimming on the decimal path
      {"1.2.3", 1},
      {".5", 0},
      {"-", 0},
      {"+-3", 0},
      {"1-2", 1},
      {"\xA0" "12\t", 12},
      {"$1F", 31},
      {"$ff", 255},
      {"$-10", -16},   // a minus anywhere makes it negative
      {"$1G", 16},     // a stray byte is a 0 digit that takes a place
      {"&17", 15},
      {"%101", 5},
      {"%12", 2},
      {"$FFFFFFFF", -1},
      {"99999999999", INT32_MAX},
      {"-99999999999", INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToInt(c.in), c.out) << "'" << c.in << "'";
}

// 0.125 is exact in binary, a true half, so it goes up to 0.13. A negative value that rounds to
// zero loses its minus sign.
TEST(Numbers, RealToTextRoundsHalvesAwayFromZero) {
  struct Case {
    double value;
    int places;
    Text out;
  } cases[] = {
      {6.5, 0, "7"},         {0.4, 0, "0"},        {-6.5, 0, "-7"},       {2.5, 0, "3"},
      {-0.4, 0, "0"},        {0.0, 0, "0"},        {1.5, 0, "2"},         {99.5, 0, "100"},
      {3.14159, 2, "3.14"},  {0.125, 2, "0.13"},   {-0.125, 2, "-0.13"},  {2.0, 6, "2.000000"},
      {0.5, 6, "0.500000"},  {123456789.0, 0, "123456789"},
      {2.675, 2, "2.67"},  // the double lies just below 2.675
  };
  for (const Case& c : cases) EXPECT_EQ(RealToText(c.value, c.places), c.out) << c.value << " " << c.places;
}

}  // namespace
