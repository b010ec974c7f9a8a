/*
 * Exercises a double-ended queue that numbers its entries by position: pushes and pops move first
 * and last outward or inward, and entries are never renumbered.
 */
#include "utils/List.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(ListQueue, PushesAndPopsAtBothEnds) {
    List<int> q;
    EXPECT_TRUE(q.isEmpty());
    // Empty means last is one below first, so the number of entries is last - first + 1.
    EXPECT_EQ(q.first(), 0);
    EXPECT_EQ(q.last(), -1);

    q.pushBack(1);
    q.pushBack(2);
    q.pushFront(0);
    EXPECT_FALSE(q.isEmpty());
    EXPECT_EQ(q.front(), 0);
    EXPECT_EQ(q.back(), 2);
    EXPECT_EQ(q.first(), -1);
    EXPECT_EQ(q.last(), 1);

    EXPECT_EQ(q.popBack(), 2);
    EXPECT_EQ(q.popFront(), 0);
    EXPECT_EQ(q.front(), 1);
    EXPECT_EQ(q.back(), 1);
    EXPECT_EQ(q.first(), 0);
    EXPECT_EQ(q.last(), 0);

    EXPECT_EQ(q.popFront(), 1);
    EXPECT_TRUE(q.isEmpty());
}

TEST(ListQueue, EmptyQueueGivesNothingAndKeepsItsPositions) {
    List<std::string> q;
    q.pushFront("a");
    q.pushFront("b");
    EXPECT_EQ(q.popBack(), "a");
    EXPECT_EQ(q.popBack(), "b");
    // Two front pushes took first to -2, then two back pops took last from -1 to -3: empty again,
    // but not back at 0 and -1.
    EXPECT_EQ(q.first(), -2);
    EXPECT_EQ(q.last(), -3);
    EXPECT_TRUE(q.isEmpty());

    EXPECT_EQ(q.popFront(), std::nullopt);
    EXPECT_EQ(q.popBack(), std::nullopt);
    EXPECT_EQ(q.front(), std::nullopt);
    EXPECT_EQ(q.back(), std::nullopt);
    EXPECT_EQ(q.first(), -2);
    EXPECT_EQ(q.last(), -3);

    q.pushBack("c");  // still usable after empty pops
    EXPECT_EQ(q.front(), "c");
    EXPECT_EQ(q.first(), q.last());
}

TEST(ListQueue, HoldsMoveOnlyValues) {
    List<std::unique_ptr<int>> q;
    q.pushBack(std::make_unique<int>(7));
    q.pushFront(std::make_unique<int>(6));
    auto a = q.popFront();
    auto b = q.popFront();
    // Each pop hands over an optional that owns the pointer, hence the double dereference below.
    ASSERT_TRUE(a && *a && b && *b);
    EXPECT_EQ(**a, 6);
    EXPECT_EQ(**b, 7);
}

}  // namespace
