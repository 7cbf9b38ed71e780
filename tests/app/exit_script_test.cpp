#include <gtest/gtest.h>

#include <algorithm>

#include "shell/exit_script.h"

using namespace zv;

TEST(ExitScript, FarewellNamesTheUser) {
    EXPECT_EQ(farewellLine(1, "Sam"), "I will miss you Sam. Come back soon.");
    EXPECT_EQ(farewellLine(1, ""), "I will miss you . Come back soon.");
    EXPECT_EQ(farewellLine(6, "Sam"), "I enjoyed our time together Sam. Don't forget about me, ok?");
    struct Case {
        double random;
        int row;
    } cases[] = {{0.0, 1}, {0.1666, 1}, {0.1667, 2}, {0.5, 4}, {0.9999, 6}, {1.0, 6}, {-0.1, 1}};
    for (const Case& c : cases) EXPECT_EQ(farewellRow(c.random), c.row) << c.random;
}

TEST(ExitScript, TicksInOrder) {
    for (int quiet : {0, 1, 2, 5, 10, 11, 100}) EXPECT_TRUE(exitScriptTick(quiet).empty()) << quiet;
    auto three = exitScriptTick(3);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[0].action, ExitAction::ChatStatus);
    EXPECT_EQ(three[0].text, "Optimizing Memory...");
    EXPECT_EQ(three[1].action, ExitAction::MainStatus);
    auto six = exitScriptTick(6);
    ASSERT_EQ(six.size(), 3u);
    EXPECT_EQ(six[2].action, ExitAction::SavePersonality);
    // The settings are saved three times (twice at tick 7, once at 8), the personality and the
    // avatars once, the avatars at tick 7 before the first settings save, and the windows are
    // unloaded last.
    int settingsWrites = 0, personalityWrites = 0, avatarWrites = 0;
    std::vector<ExitAction> last;
    for (int tick = 1; tick <= 12; ++tick)
        for (const ExitStep& step : exitScriptTick(tick)) {
            if (step.action == ExitAction::SaveSettings) ++settingsWrites;
            if (step.action == ExitAction::SavePersonality) ++personalityWrites;
            if (step.action == ExitAction::SaveAvatars) ++avatarWrites;
            last.push_back(step.action);
        }
    EXPECT_EQ(settingsWrites, 3);
    EXPECT_EQ(personalityWrites, 1);
    EXPECT_EQ(avatarWrites, 1);
    std::vector<ExitAction> seven;
    for (const ExitStep& step : exitScriptTick(7)) seven.push_back(step.action);
    const auto avatars = std::find(seven.begin(), seven.end(), ExitAction::SaveAvatars);
    ASSERT_NE(avatars, seven.end());
    EXPECT_LT(avatars, std::find(seven.begin(), seven.end(), ExitAction::SaveSettings));
    EXPECT_EQ(last.back(), ExitAction::UnloadAllWindows);
    EXPECT_EQ(exitScriptTick(8)[0].text, "Goodbye...");
}

// The saves not yet made, whatever tick the script is at: a save broken off by Abort in its report
// counts as made (its own parts are passed over), so the avatars' look cut short still leaves the
// settings owed.
TEST(ExitScript, AnEarlyEndStillMakesThePendingSaves) {
    using A = ExitAction;
    struct Case {
        std::vector<A> made;
        std::vector<A> pending;
    } cases[] = {{{}, {A::SavePersonality, A::SaveAvatars, A::SaveSettings}},
                 {{A::SavePersonality}, {A::SaveAvatars, A::SaveSettings}},
                 {{A::SavePersonality, A::SaveAvatars}, {A::SaveSettings}},
                 {{A::SaveAvatars}, {A::SavePersonality, A::SaveSettings}},
                 {{A::SavePersonality, A::SaveAvatars, A::SaveSettings, A::SaveSettings}, {}}};
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(savesStillPending(cases[i].made), cases[i].pending) << i;
}
