// Typing in the room: the caret drawn at the insertion point and blinking, Return handing the
// line on at once and its copy fading by the clock, every key typed during the fade kept, and what
// the chat turn's moments do to the room.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "3d/room/room_chat_input.h"
#include "3d/room/room_state.h"
#include "chat/chat_services.h"
#include "room_fixtures.h"

using namespace zv::room;
using namespace std::chrono_literals;
using zvtest::room::FakeControls;
using Timer = RoomControls::Timer;

namespace {

struct InputRig {
    RoomState state;
    FakeControls controls;
    std::vector<std::string> sent;  // the lines the chat turn took, in order
    bool chatTakesLines = true;
    std::chrono::steady_clock::time_point now{};
    RoomChatInput input{state, controls,
                        [this](const std::string& line) {
                            if (!chatTakesLines) return false;
                            sent.push_back(line);
                            return true;
                        },
                        [this] { return now; }};
    // The box holds `text` with the insertion point at `caret`, and the key that made it is let go.
    void type(const std::string& text, int caret) {
        controls.box = text;
        controls.caret = caret;
        input.onTextChanged();
        input.onKeyReleased('A');
    }
    // One key after the other at the insertion point, each going down (the box changes) and up.
    void keys(const std::string& text) {
        for (char c : text) {
            controls.box.insert(static_cast<std::size_t>(controls.caret), 1, c);
            ++controls.caret;
            input.onTextChanged();
            input.onKeyReleased(c);
        }
    }
    // The fade's timer ticks once, `later` after Return.
    void fadeTickAt(std::chrono::milliseconds later, std::chrono::steady_clock::time_point returnAt) {
        now = returnAt + later;
        input.onFadeTick();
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

// Return hands the line on as it goes down and empties the box; the line is drawn without caret
// (a "|" the user typed goes with it on screen only) and fades by the clock over 3.75 s.
TEST(RoomChatInput, ReturnHandsTheLineOnAtOnceAndItsCopyFadesByTheClock) {
    InputRig r;
    r.type("a|bc", 4);
    r.input.onCaretTick();
    const auto returnAt = r.now;
    r.input.onReturnPressed();
    EXPECT_EQ(r.sent, std::vector<std::string>{"a|bc"});
    EXPECT_TRUE(r.controls.box.empty());
    EXPECT_TRUE(r.state.typedText.empty());
    EXPECT_EQ(r.state.typedTextShown, "abc");
    EXPECT_FALSE(r.controls.timers[Timer::Caret]);
    EXPECT_TRUE(r.controls.timers[Timer::Fade]);
    // Return's own release and the caret's blinks leave the fading line as it went.
    r.input.onKeyReleased(13);
    r.input.onCaretTick();
    EXPECT_EQ(r.state.typedTextShown, "abc");
    struct Step {
        std::chrono::milliseconds later;
        int16_t fade;
    };
    const Step steps[] = {{0ms, 50}, {74ms, 50}, {75ms, 49}, {1000ms, 37}, {3674ms, 2}, {3749ms, 1}};
    for (const Step& step : steps) {
        r.fadeTickAt(step.later, returnAt);
        EXPECT_EQ(r.state.typedTextFade, step.fade) << step.later.count();
        EXPECT_EQ(r.state.typedTextShown, "abc") << step.later.count();
    }
    r.fadeTickAt(3750ms, returnAt);
    EXPECT_TRUE(r.state.typedTextShown.empty());
    EXPECT_FALSE(r.controls.timers[Timer::Fade]);
    EXPECT_EQ(r.state.typedTextFade, 50);
}

// On a busy machine the fade's ticks come late and few: the fade still ends 3.75 s after Return,
// and a tick that comes late jumps to where the clock says.
TEST(RoomChatInput, TheFadeLastsItsTimeHoweverFewTicksCome) {
    struct Case {
        std::vector<std::chrono::milliseconds> ticks;
        int16_t fade;  // after the last tick; 50 when the fade is over
        bool over;
    };
    const Case cases[] = {
        {{2000ms}, 24, false},
        {{600ms, 3750ms}, 50, true},
        {{300ms, 3700ms}, 1, false},
        {{5000ms}, 50, true},
    };
    for (const Case& c : cases) {
        InputRig r;
        r.type("line", 4);
        const auto returnAt = r.now;
        r.input.onReturnPressed();
        for (auto tick : c.ticks) r.fadeTickAt(tick, returnAt);
        EXPECT_EQ(r.state.typedTextFade, c.fade) << c.ticks.back().count();
        EXPECT_EQ(r.input.fading(), !c.over) << c.ticks.back().count();
        EXPECT_EQ(r.state.typedTextShown.empty(), c.over) << c.ticks.back().count();
    }
}

// Keys typed at any point of the fade, from the instant after Return to its last step: each one
// stays in the box; the first ends the fade and the new line is drawn with its caret; the next
// Return sends it whole.
TEST(RoomChatInput, EveryKeyTypedAtAnyPointOfTheFadeIsKept) {
    for (int step = 0; step <= 50; ++step) {
        SCOPED_TRACE("fade step " + std::to_string(step));
        InputRig r;
        r.keys("Base line 1");
        const auto returnAt = r.now;
        r.input.onReturnPressed();
        if (step > 0) r.fadeTickAt(RoomChatInput::kFadeStep * step, returnAt);
        ASSERT_EQ(r.input.fading(), step < 50);
        r.keys("Alpha zero 1");
        EXPECT_EQ(r.controls.box, "Alpha zero 1");
        EXPECT_EQ(r.state.typedText, "Alpha zero 1");
        EXPECT_EQ(r.state.typedTextShown, "Alpha zero 1|");
        EXPECT_FALSE(r.input.fading());
        EXPECT_EQ(r.state.typedTextFade, 50);
        EXPECT_FALSE(r.controls.timers[Timer::Fade]);
        r.input.onKeyReleased(13);  // the first Return let go only now
        r.input.onReturnPressed();
        EXPECT_EQ(r.sent, (std::vector<std::string>{"Base line 1", "Alpha zero 1"}));
    }
}

// The chat turn may refuse the line (it cannot go yet): it stays in the box as typed, nothing fades.
TEST(RoomChatInput, ALineTheChatTurnDoesNotTakeStaysInTheBox) {
    InputRig r;
    r.keys("hello");
    r.chatTakesLines = false;
    r.input.onReturnPressed();
    EXPECT_EQ(r.controls.box, "hello");
    EXPECT_EQ(r.state.typedText, "hello");
    EXPECT_FALSE(r.input.fading());
    EXPECT_FALSE(r.controls.timers[Timer::Fade]);
}

TEST(RoomChatInput, ReturnOnAnEmptyBoxStillHandsOnAndShowsNothing) {
    InputRig r;
    r.input.onReturnPressed();
    EXPECT_EQ(r.sent, std::vector<std::string>{""});
    EXPECT_TRUE(r.state.typedTextShown.empty());
}

// What the box takes is drawn as it changes, with the caret at the insertion point, not at the
// release of a key (which may come late while she answers, or never, for a paste): before, during
// and after the fade of the line sent.
TEST(RoomChatInput, WhatTheBoxTakesIsDrawnAtOnce) {
    InputRig r;
    r.controls.box = "first";
    r.controls.caret = 5;
    r.input.onTextChanged();
    EXPECT_EQ(r.state.typedTextShown, "first|");
    r.input.onReturnPressed();
    ASSERT_TRUE(r.input.fading());
    r.controls.box = "pasted words";
    r.controls.caret = 12;
    r.input.onTextChanged();
    EXPECT_EQ(r.state.typedTextShown, "pasted words|");
    EXPECT_FALSE(r.input.fading());
    r.controls.box = "pasted";
    r.controls.caret = 6;
    r.input.onTextChanged();
    EXPECT_EQ(r.state.typedTextShown, "pasted|");
    r.controls.box.clear();
    r.controls.caret = 0;
    r.input.onTextChanged();
    EXPECT_EQ(r.state.typedTextShown, "");
    EXPECT_EQ(r.sent, std::vector<std::string>{"first"});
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
    // What the box holds when her reply shows is the next line, typed meanwhile: it stays.
    s.typedText = "typed meanwhile";
    s.replyTextFade = 3;
    followChatTurn(zv::chat::RoomMoment::ReplyShown);
    EXPECT_EQ(s.typedText, "typed meanwhile");
    EXPECT_EQ(s.replyTextFade, 25);
    setRoomReplyText("Hello there.");
    requestUserAvatarTalk();
    EXPECT_EQ(s.replyText, "Hello there.");
    EXPECT_TRUE(s.userTalkRequest);
    s = {};
}
