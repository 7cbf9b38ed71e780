// The growth check itself: it must pass work that grows with its input and fail work that grows
// with the square of it, each run in a child process of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "growth_check.h"

namespace {

volatile std::uint64_t sink = 0;

growthcheck::Duration timedSteps(std::uint64_t steps) {
    const auto started = growthcheck::threadTimeNow();
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < steps; ++i) sum += i ^ (sum >> 3);
    sink = sum;
    return growthcheck::threadTimeNow() - started;
}

TEST(GrowthCheck, PassesLinearWorkAndFailsSquareWork) {
    struct Case {
        const char* name;
        std::function<std::uint64_t(std::uint64_t)> steps;
        bool inProportion;
    };
    const Case cases[] = {
        {"linear", [](std::uint64_t n) { return 40 * n; }, true},
        // Long enough that the small run takes a millisecond or more: a few hundred microseconds that
        // a busy machine adds to any run would otherwise make a shorter square run look in proportion.
        {"square", [](std::uint64_t n) { return (n * n) >> 10; }, false},
    };
    constexpr std::uint64_t kSmall = 1 << 15;
    for (const Case& c : cases) {
        const auto times = growthcheck::smallAndLarge<std::function<growthcheck::Duration()>>(
            [&] { return timedSteps(c.steps(kSmall)); },
            [&] { return timedSteps(c.steps(growthcheck::kSizeFactor * kSmall)); });
        ASSERT_TRUE(times) << c.name;
        EXPECT_EQ(growthcheck::grewInProportion(times->first, times->second), c.inProportion) << c.name;
    }
}

TEST(GrowthCheck, AChildThatDiesIsNoFigure) {
    const auto times = growthcheck::smallAndLarge<std::function<growthcheck::Duration()>>(
        [] { return timedSteps(1000); }, []() -> growthcheck::Duration { _exit(3); });
    EXPECT_FALSE(times);
}

}  // namespace
