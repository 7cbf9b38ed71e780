// Typing in the room: the caret drawn at the insertion point and blinking, Enter handing the
// line on and starting its fade, a key during the fade starting afresh, the fade's end, and
// what the chat turn's moments do to the room.
#include <gtest/gtest.h>

#include "3d/room/room_chat_input.h"
#include "3d/room/room_state.h"
#include "3d/shared/typed_box_keys.h"
#include "chat/chat_services.h"
#include "room_fixtures.h"

using namespace zv::room;
using zvtest::room::FakeControls;
using Timer = RoomControls::Timer;

namespace {

struct InputRig {
    RoomState state;
    FakeControls controls;
    int enters = 0;
    // The chat turn takes the line Enter ended out of the box.
    RoomChatInput input{state, controls, [this] {
                            ++enters;
                            controls.clearTypedBox();
                            input.onTextChanged();
                        }};
    void type(const std::string& text, int caret) {
        controls.box = text;
        controls.caret = caret;
        input.onTextChanged();
        input.onKeyReleased('A');
    }
};

}  // namespace

TEST(RoomChatInput, TheCaretGoesAtTheInsertionPointAndBlinks) {
    EXPECT_EQ(withCaret("abc", 1), "a|bc");
    EXPECT_EQ(withCaret("abc", 3), "abc|");
    EXPECT_EQ(withCaret("", 0), "|");
    InputRig r;
    r.type("abc", 1);
    EXPECT_TRUE(r.controls.timers[Timer::Caret]);
    EXPECT_EQ(r.state.typedTextShown, "a|bc");
    r.state.caretShown = true;
    r.input.onCaretTick();
    EXPECT_EQ(r.state.typedTextShown, "abc");
    r.input.onCaretTick();
    EXPECT_EQ(r.state.typedTextShown, "a|bc");
    EXPECT_TRUE(r.state.caretShown);
}

TEST(RoomChatInput, ATypedBarGoesWithTheCaretOnScreenButReachesTheBoxUnchanged) {
    InputRig r;
    r.type("a|b", 3);
    r.state.caretShown = true;
    r.input.onCaretTick();
    EXPECT_EQ(r.state.typedTextShown, "ab");
    EXPECT_EQ(r.state.typedText, "a|b");
}

TEST(RoomChatInput, EnterStopsTheCaretStartsTheFadeAndHandsTheLineOn) {
    InputRig r;
    r.type("hello", 5);
    r.controls.box = "hello\r\n";
    r.input.onTextChanged();
    r.input.onKeyReleased(13);
    EXPECT_EQ(r.enters, 1);
    EXPECT_FALSE(r.controls.timers[Timer::Caret]);
    EXPECT_TRUE(r.controls.timers[Timer::Fade]);
    EXPECT_EQ(r.state.typedTextShown.find('|'), std::string::npos);
    // Fifty ticks of the fade, then the line and the box are gone and the counter rests.
    for (int tick = 0; tick < 49; ++tick) r.input.onFadeTick();
    EXPECT_EQ(r.state.typedTextFade, 1);
    EXPECT_FALSE(r.state.typedTextShown.empty());
    r.input.onFadeTick();
    EXPECT_TRUE(r.state.typedTextShown.empty());
    EXPECT_TRUE(r.controls.box.empty());
    EXPECT_FALSE(r.controls.timers[Timer::Fade]);
    EXPECT_EQ(r.state.typedTextFade, 50);
}

TEST(RoomChatInput, AKeyWhileTheLastLineFadesDropsItAndShowsOnlyTheCaret) {
    InputRig r;
    r.type("first", 5);
    r.input.onKeyReleased(13);
    r.input.onFadeTick();
    r.type("x", 1);
    EXPECT_TRUE(r.controls.box.empty());
    EXPECT_TRUE(r.state.typedText.empty());
    EXPECT_FALSE(r.controls.timers[Timer::Fade]);
    EXPECT_EQ(r.state.typedTextFade, 50);
    EXPECT_EQ(r.state.typedTextShown, "|");
}

TEST(RoomChatInput, EnterOnAnEmptyBoxStillHandsOnAndShowsNothing) {
    InputRig r;
    r.input.onKeyReleased(13);
    EXPECT_EQ(r.enters, 1);
    EXPECT_TRUE(r.state.typedTextShown.empty());
}

TEST(RoomChatTurn, TheTurnsMomentsMoveTheBrowTheTalkAndTheOverlay) {
    RoomState& s = roomState();
    s = {};
    // Before the room is built only the talk request and the overlay follow the turn.
    followChatTurn(zv::chat::RoomMoment::TurnEnds);
    EXPECT_FALSE(s.brow.counting);
    followChatTurn(zv::chat::RoomMoment::ReplyStarts);
    EXPECT_TRUE(s.companionTalkRequest);
    s.started = true;
    s.brow.up = true;
    s.brow.waitSeconds = 15;
    s.brow.heldSeconds = 3;
    followChatTurn(zv::chat::RoomMoment::TurnBegins);
    EXPECT_TRUE(s.brow.lowering);
    followChatTurn(zv::chat::RoomMoment::TurnEnds);
    EXPECT_TRUE(s.brow.counting);
    EXPECT_EQ(s.brow.waitSeconds, 0);
    EXPECT_EQ(s.brow.heldSeconds, 0);
    EXPECT_TRUE(s.brow.up);  // a reply restarts the count without lowering the brow
    s.typedText = "typed meanwhile";
    s.replyTextFade = 3;
    followChatTurn(zv::chat::RoomMoment::ReplyShown);
    EXPECT_TRUE(s.typedText.empty());
    EXPECT_EQ(s.replyTextFade, 25);
    setRoomReplyText("Hello there.");
    requestUserAvatarTalk();
    EXPECT_EQ(s.replyText, "Hello there.");
    EXPECT_TRUE(s.userTalkRequest);
    s = {};
}

// What was typed after Enter went down, from the box then and now; a box changed otherwise gives
// nothing (the whole box is then the line).
TEST(TypedAfterEnter, TheKeysAfterEnterAreTheBoxLessTheLineAndItsBreak) {
    struct Case {
        const char* atPress;
        int caret;
        const char* now;
        std::optional<QString> typed;
    };
    const Case cases[] = {
        {"abc", 3, "abc\n", QString()},
        {"abc", 3, "abc\ndef", QString("def")},
        {"", 0, "\n", QString()},
        {"", 0, "\nx", QString("x")},
        {"hello", 3, "hel\nXlo", QString("X")},  // Enter in the middle, a key after it
        {"abc", 3, "abc", QString()},              // Enter's break taken by a dropped key
        {"abc", 3, "ab", std::nullopt},            // a key took part of the line away
        {"abc", 3, "xbc\n", std::nullopt},
        {"abc", 9, "abc\nd", QString("d")},       // an insertion point past the end counts as the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(zv::three_d::typedAfterEnter(c.atPress, c.caret, c.now), c.typed) << c.atPress << " / " << c.now;
}
