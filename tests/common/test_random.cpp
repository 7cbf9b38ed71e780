#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "zv/random.h"

namespace {

TEST(Random, FollowsTheLinearCongruentialSequenceFromStateOne) {
    zv::reseedRandom(1);
    // state 1 -> 1*214013+2531011 = 2745024 -> bits 16..30 = 41; then 18467, 6334 as the classic sequence.
    EXPECT_EQ(zv::randomInt(), 41);
    EXPECT_EQ(zv::randomInt(), 18467);
    EXPECT_EQ(zv::randomInt(), 6334);
}

TEST(Random, EachThreadStartsAtStateOne) {
    zv::reseedRandom(12345);
    zv::randomInt();
    int first = -1;
    std::thread([&] { first = zv::randomInt(); }).join();
    EXPECT_EQ(first, 41);
}

TEST(Random, PickAmongNoneMakesNoDraw) {
    zv::reseedRandom(1);
    EXPECT_EQ(zv::randomPick(0), 0);
    EXPECT_EQ(zv::randomInt(), 41);  // the empty pick left the state alone
    zv::reseedRandom(1);
    EXPECT_EQ(zv::randomPick(10), 1);
}

TEST(Random, UnitCanReachOne) {
    // Find a seed whose next draw is 32767 by stepping the generator.
    zv::reseedRandom(1);
    bool sawOne = false;
    for (int i = 0; i < 200000 && !sawOne; ++i) sawOne = zv::randomUnit() == 1.0f;
    EXPECT_TRUE(sawOne);
}

}  // namespace

namespace {

TEST(Random, PositionAmongManyReachesTheWholeRange) {
    // Small counts keep the classic single draw, so stored sequences stay the same.
    zv::reseedRandom(7);
    const int single = zv::randomPick(1000);
    zv::reseedRandom(7);
    EXPECT_EQ(zv::randomPosition(1000), single);

    const int count = 5'000'000;
    int highest = 0;
    for (int i = 0; i < 2000; ++i) {
        const int p = zv::randomPosition(count);
        ASSERT_GE(p, 0);
        ASSERT_LT(p, count);
        highest = std::max(highest, p);
    }
    EXPECT_GT(highest, count / 2);  // a single 15-bit draw could never pass 32767
}

}  // namespace
