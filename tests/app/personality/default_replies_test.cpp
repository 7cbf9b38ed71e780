// The default replies editor: opening it hands every reply to the engine, each keystroke is stored
// and handed on, and the guess's text stays with the program.
#include <gtest/gtest.h>

#include <QTest>

#include "personality/default_replies_window.h"
#include "../windows_fixture.h"

namespace {

// Boxes 0 to 9 show the default replies, boxes from 10 on the question replies, and box 15 a kept
// reply that is stored without any engine call. The tests compare the program's state with the
// calls recorded by the fixture's engine, whose setter numbers run one above the array index.
class DefaultReplies : public zvtest::WindowsTest {
protected:
    // Keeps the order of the calls, so one comparison also catches an extra, missing or misplaced
    // call.
    std::vector<std::string> callsWithArgs() const {
        std::vector<std::string> all;
        for (const auto& c : engine.calls) all.push_back(c.name + "(" + c.args + ")");
        return all;
    }
};

TEST_F(DefaultReplies, OpeningHandsEveryReplyThatIsNotEmptyToTheEngineInBoxOrder) {
    auto& v = zv::programState();
    v.defaultReplies[0] = "Tell me more.";
    v.defaultReplies[9] = "I see.";
    v.defaultQuestionReplies[4] = "Who knows?";
    v.keptDefaultQuestionReplyB1 = "Maybe:";
    zv::programState().engineInUse = true;
    DefaultRepliesWindow& w = defaultRepliesWindow();
    // The list is exact: neither the empty replies nor box 15's text may cause a call.
    EXPECT_EQ(callsWithArgs(), (std::vector<std::string>{"SetDefaultReply1(\"Tell me more.\")", "SetDefaultReply10(\"I see.\")",
                                                         "SetDefaultQReply5(\"Who knows?\")"}));
    EXPECT_EQ(w.replyBoxes[15]->text(), "Maybe:");
    EXPECT_EQ(w.replyBoxes[3]->text(), "");
    EXPECT_EQ(v.defaultReplies[0], "Tell me more.");
}

TEST_F(DefaultReplies, EachEditIsStoredAndHandedOnAtOnce) {
    DefaultRepliesWindow& w = loadedWindow<DefaultRepliesWindow>(true);
    auto& v = zv::programState();
    // Each character is a key press of its own, so four characters give four calls, each with the
    // text so far.
    QTest::keyClicks(w.replyBoxes[10], "Why?");
    EXPECT_EQ(v.defaultQuestionReplies[0], "Why?");
    EXPECT_EQ(callsWithArgs(), (std::vector<std::string>{"SetDefaultQReply1(\"W\")", "SetDefaultQReply1(\"Wh\")",
                                                         "SetDefaultQReply1(\"Why\")", "SetDefaultQReply1(\"Why?\")"}));
    engine.calls.clear();
    w.replyBoxes[2]->setText("x");
    // Unlike an empty reply at opening, a box emptied by an edit must reach the engine, or it
    // would keep "x".
    w.replyBoxes[2]->clear();
    EXPECT_EQ(v.defaultReplies[2], "");
    EXPECT_EQ(engine.argsOf("SetDefaultReply3"), "\"\"");
    engine.calls.clear();
    w.replyBoxes[15]->setText("I guess");
    EXPECT_EQ(v.keptDefaultQuestionReplyB1, "I guess");
    EXPECT_TRUE(engine.calls.empty());
}

}  // namespace
