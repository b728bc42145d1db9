/*
 * Checks that the pending list keeps its order without sorting and that an empty entry still gets
 * its own CrLf.
 */
#include "runtime/core/pending_list.h"

#include <gtest/gtest.h>

namespace {

TEST(PendingList, KeepsInsertionOrderAndJoinsWithCrLf) {
  ClearPendingList();
  EXPECT_EQ(JoinedPending(), "");
  AppendPending("b");
  AppendPending("");
  AppendPending("a");
  EXPECT_EQ(PendingList(), (std::vector<Text>{"b", "", "a"}));
  EXPECT_EQ(JoinedPending(), "b\r\n\r\na");
  ClearPendingList();
  EXPECT_TRUE(PendingList().empty());
}

}  // namespace
