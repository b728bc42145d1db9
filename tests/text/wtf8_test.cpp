#include "text/wtf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Wtf8, EveryUnitSequenceSurvivesTheWayThereAndBack) {
  const struct {
    std::u16string units;
    Text bytes;
  } cases[] = {
      {u"", ""},
      {u"song.mp3", "song.mp3"},
      {u"\u00E9\u0416\u20AC", "\xC3\xA9\xD0\x96\xE2\x82\xAC"},
      {u"\U0001F3B5", "\xF0\x9F\x8E\xB5"},                       // a pair: one character
      {std::u16string{u'a', char16_t(0xD800), u'b'}, "a\xED\xA0\x80" "b"},  // a high one alone
      {std::u16string{char16_t(0xDC00)}, "\xED\xB0\x80"},                   // a low one alone
      {std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "\xED\xB0\x80\xED\xA0\x80"},  // in the wrong order
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Wtf8FromUtf16(c.units), c.bytes);
    EXPECT_EQ(Utf16FromWtf8(c.bytes), c.units);
  }
  // What is no WTF-8 at all.
  EXPECT_EQ(Utf16FromWtf8("a\x80" "b\xC0\xAF"), u"a\uFFFDb\uFFFD\uFFFD");
}

}  // namespace
