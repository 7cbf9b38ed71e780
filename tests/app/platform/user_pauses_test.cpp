// When work that can wait for the user may run: only after a second without a key, a button or
// the wheel, and at once when the user has not acted at all.
#include <gtest/gtest.h>

#include "platform/user_pauses.h"

TEST(UserPauses, APauseBeginsASecondAfterTheLastKeyOrClick) {
    zv::UserPauses pauses;
    EXPECT_EQ(pauses.msUntilPause(5), 0);  // nothing typed yet
    const struct {
        int64_t actedAt;
        int64_t now;
        int64_t untilPause;
    } cases[] = {
        {1000, 1000, 1000},  // a key this moment
        {1000, 1400, 600},
        {1000, 1999, 1},
        {1000, 2000, 0},  // a whole second since
        {1000, 9000, 0},
    };
    for (const auto& c : cases) {
        pauses.acted(c.actedAt);
        EXPECT_EQ(pauses.msUntilPause(c.now), c.untilPause) << "acted at " << c.actedAt << ", now " << c.now;
    }
    pauses.acted(1000);
    pauses.acted(1500);  // typing on moves the pause on
    EXPECT_EQ(pauses.msUntilPause(2000), 500);
}
