/*
 * Checks that an area hands out zeroed blocks each time it is allocated and is empty after it is
 * freed, also when it held nothing.
 */
#include "runtime/core/memory_area.h"

#include <gtest/gtest.h>

#include <cstring>

#include "text/text.h"

namespace {

TEST(MemoryArea, AllocatesZeroBytesAgainAndAgain) {
  MemoryArea area;
  EXPECT_EQ(AreaAddress(area), nullptr);
  // The sizes shrink and grow, and AllocArea is called with the former block still held, so each
  // call must replace it.
  for (std::int32_t size : {255, 2001, 4, 2001}) {
    AllocArea(area, size);
    ASSERT_NE(AreaAddress(area), nullptr);
    EXPECT_EQ(area.size, size);
    EXPECT_EQ(BytesAt(AreaAddress(area), 0, size), Text(size, '\0')) << size;
    EXPECT_EQ(CStringAt(AreaAddress(area), 0), "");
    std::memset(AreaAddress(area), 'x', size);  // the next block must not show this
  }
}

TEST(MemoryArea, FreeReleasesAndResets) {
  MemoryArea area;
  FreeArea(area);  // nothing held: nothing happens
  AllocArea(area, 128);
  FreeArea(area);
  EXPECT_EQ(AreaAddress(area), nullptr);
  EXPECT_EQ(area.size, 0);
  AllocArea(area, 30);
  EXPECT_EQ(area.size, 30);
}

}  // namespace
