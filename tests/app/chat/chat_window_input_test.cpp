// The detached chat window's input path differs from the main window's in two ways: typing there
// does not mark the user as interrupting, and a statement of its send step that fails is reported
// (under the window's own name) where the main window's send passes over it.
#include <gtest/gtest.h>

#include "chat_fakes.h"

namespace {

using zv::chat::InputBox;

class ChatWindowInput : public ::testing::Test {
protected:
    chattest::TurnRig rig;
    ChatWindowInput() { zvtest::presenter().shown.clear(); }
};

TEST_F(ChatWindowInput, AFailingSendStatementIsReportedOnlyFromTheChatWindowAndTheLineStillGoes) {
    struct Case {
        InputBox box;
        std::size_t reports;
    };
    for (const Case c : {Case{InputBox::Main, 0}, Case{InputBox::Chat, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.box));
        zvtest::presenter().shown.clear();
        rig.engine().delivered.clear();
        rig.program.userVoiceOn = true;
        rig.screen.userLineFails = true;
        rig.engine().replies = {"Fine."};
        rig.type(" the sky is blue ,.", c.box);  // the recorder answers the report with Ignore
        ASSERT_EQ(zvtest::presenter().shown.size(), c.reports);
        if (c.reports) {
            EXPECT_NE(zvtest::presenter().shown[0].text.find("ChatWindow.onSendTick"), std::string::npos);
        }
        EXPECT_EQ(rig.engine().delivered, std::vector<std::string>{"the sky is blue ."});
        EXPECT_TRUE(rig.screen.boxes[c.box].empty());
    }
}

TEST_F(ChatWindowInput, WithTheOptionsWindowOpenReturnAsksToCloseItAndNothingIsSent) {
    rig.screen.options = true;
    EXPECT_FALSE(rig.enter("a line", InputBox::Chat));
    EXPECT_EQ(rig.screen.refusals.size(), 1u);
    EXPECT_FALSE(rig.screen.sendTimers[InputBox::Chat]);
    EXPECT_TRUE(rig.engine().delivered.empty());
    EXPECT_EQ(rig.screen.boxes[InputBox::Chat], "a line");
}

TEST_F(ChatWindowInput, TypingHoldsTheIdleClockWithoutInterruptingAndClearingLeavesIt) {
    zv::chat::Conversation& talk = rig.talk;
    talk.idleSeconds = 9;
    talk.userInterrupted = false;
    rig.turn.onInputChanged(InputBox::Chat, false);
    EXPECT_EQ(talk.idleSeconds, 0);
    EXPECT_FALSE(talk.userInterrupted);
    talk.idleSeconds = 4;
    rig.turn.onInputChanged(InputBox::Chat, true);
    EXPECT_EQ(talk.idleSeconds, 4);
}

}  // namespace
