// Whole chat turns without a window: the input steps, the rule chain, the engine exchange and what
// follows it, against a scripted engine, a set clock and set random numbers.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "program/chat_text.h"
#include "controls/keys_pressed_here.h"
#include "chat_fakes.h"
#include "personality/personality_files.h"
#include "zv/greetings.h"

namespace zv::chat {
namespace {

using chattest::TurnRig;

// googletest builds this fixture anew for each test, so the rig and what a test sets in it do not
// reach the next one. Tests that walk a table of cases mostly build a further TurnRig per case,
// because one turn changes the user's name, the previous reply, the log and the memory that the
// next case would start from.
class ChatTurnTest : public ::testing::Test {
protected:
    // The rig has to stay the first member: members are initialised in the order they are
    // declared, and the references below bind to parts of it.
    TurnRig rig;
    ProgramState& program = rig.program;
    PersonalityTexts& personality = rig.personality;
    Conversation& talk = rig.talk;
    chattest::FakeServices& services = rig.services;
    chattest::RecordingScreen& screen = rig.screen;
    ChatTurn& turn = rig.turn;
    chattest::ScriptedEngine& engine = rig.engine();

    // The presenter is reached through a free function and not through the rig, so messages shown
    // during an earlier test could still be in it. Clearing it lets a test claim that its own
    // turns showed none.
    ChatTurnTest() { zvtest::presenter().shown.clear(); }
    // Replaces the queued draws. A draw d picks entry d times n, rounded down, from a list of n
    // replies, so {0} gives the first entry of whichever list answers.
    void withRandoms(std::initializer_list<double> values) { services.randoms.assign(values); }
};

// Follows one line through the whole turn. rig.type enters the line and runs its send steps, so on
// return the reply has been shown, logged and remembered and the timers are off again.
TEST_F(ChatTurnTest, ATypedLineIsAnsweredByTheEngineShownLoggedAndRemembered) {
    // A memory entry is a line followed by an empty line, that is, text and two line ends. The old
    // entry is there to show that the reply is appended in the same form and nothing before it
    // changes.
    personality.memoryText = "Old.\r\n\r\n";
    engine.replies = {"Nice to hear."};
    rig.type("the weather is nice");

    EXPECT_EQ(engine.delivered, std::vector<std::string>{"the weather is nice."});
    // The order matters: ForceReturn comes with Return, before anything is delivered, the learning
    // switch is set before the message it applies to, and the relevance is read after the reply it
    // belongs to.
    EXPECT_EQ(engine.names(), (std::vector<std::string>{"ForceReturn", "LearningEnable", "DeliverMessage",
                                                        "GetFinalOutMessage", "GetLastRelevance"}));
    EXPECT_EQ(talk.currentReply, "Nice to hear.");
    EXPECT_EQ(rig.lastShown(), "Nice to hear.");
    // The log holds the line with its added full stop, as the engine got it, under the user's
    // name, and then the reply under hers.
    EXPECT_EQ(turn.state().chatLog, "Ann: the weather is nice.\r\nZuva: Nice to hear.\r\n");
    EXPECT_EQ(personality.memoryText, "Old.\r\n\r\nNice to hear.\r\n\r\n");
    EXPECT_EQ(talk.previousReply, "Nice to hear.");
    EXPECT_EQ(talk.lastEngineReply, "Nice to hear.");
    EXPECT_EQ(talk.lastRelevance, "12.34");
    EXPECT_EQ(screen.relevances, std::vector<std::string>{"12.34"});
    // Index 2 is the newest of the three replies that can be corrected and index 0 the oldest; the
    // tests of the replace list below rely on this order.
    EXPECT_EQ(turn.state().replaceLines[2], "Nice to hear.");
    EXPECT_EQ(screen.wordImages, std::vector<std::string>{"Nice to hear."});
    EXPECT_EQ(screen.sequenceSteps, 1);
    EXPECT_EQ(screen.sceneLoads, 1);
    EXPECT_EQ(screen.dreamSteps, 1);
    EXPECT_TRUE(screen.boxes[InputBox::Main].empty());
    EXPECT_FALSE(screen.responseTimer);
    EXPECT_FALSE(screen.thinking);
    EXPECT_FALSE(screen.sendTimers[InputBox::Main]);
    EXPECT_FALSE(talk.answeringTypedLine);
    EXPECT_TRUE(talk.inputFromUser);
    EXPECT_EQ(talk.replyWaitSeconds, 0);
}

// ReplyStarts and ReplyShown are reported whether or not the room runs. What the running room adds
// is the pair around the exchange, TurnBegins and TurnEnds, and both come before the reply is
// started.
TEST_F(ChatTurnTest, TheRoomsCharacterFollowsEveryMomentOfATurnOnlyWhileTheRoomRuns) {
    using zv::chat::RoomMoment;
    engine.replies = {"Hi.", "Hi again."};
    rig.type("hello");
    EXPECT_EQ(screen.roomMoments, (std::vector<RoomMoment>{RoomMoment::ReplyStarts, RoomMoment::ReplyShown}));

    // Without this the second list would begin with the two moments of the first turn.
    screen.roomMoments.clear();
    screen.roomRunning = true;
    rig.type("hello again");
    EXPECT_EQ(screen.roomMoments, (std::vector<RoomMoment>{RoomMoment::TurnBegins, RoomMoment::TurnEnds,
                                                           RoomMoment::ReplyStarts, RoomMoment::ReplyShown}));
}

// rig.enter stops where Return leaves off, with the send timer running, so the two ticks can be
// given by hand and the state looked at between them.
TEST_F(ChatTurnTest, TheSendTimerShowsTheIndicatorFirstAndSendsOnItsSecondTick) {
    ASSERT_TRUE(rig.enter("a line"));
    EXPECT_TRUE(talk.answeringTypedLine);
    EXPECT_TRUE(screen.responseTimer);
    EXPECT_TRUE(screen.sendTimers[InputBox::Main]);
    turn.onSendTick(InputBox::Main);
    // The first tick must change what the user sees and nothing more. The engine exchange holds up
    // the caller until the reply is there, so an indicator set on the same tick would come too
    // late to be drawn.
    EXPECT_TRUE(screen.thinking);
    EXPECT_TRUE(engine.delivered.empty());
    turn.onSendTick(InputBox::Main);
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"a line."});
    EXPECT_FALSE(screen.sendTimers[InputBox::Main]);
}

// With the Options window open a line may not go from a box that asks: Return leaves it in the
// box and the screen says why, in front of the window with the keyboard, while typing goes on (a
// box per key took the keys typed while it showed). The room's box never asks.
TEST_F(ChatTurnTest, WithTheOptionsWindowOpenReturnIsRefusedAndTheLineStaysInItsBox) {
    // The same refusal is expected from three boxes. The refusals are cleared per box so that each
    // round shows exactly one, with the box it belongs to.
    screen.options = true;
    for (InputBox box : {InputBox::Main, InputBox::Chat, InputBox::Fullscreen}) {
        SCOPED_TRACE(static_cast<int>(box));
        screen.refusals.clear();
        EXPECT_FALSE(rig.enter("held line", box));
        EXPECT_EQ(screen.refusals, (std::vector<std::pair<InputBox, std::string>>{{box, kCloseOptionsMessage}}));
        EXPECT_EQ(screen.boxes[box], "held line");
        EXPECT_FALSE(screen.sendTimers[box]);
        // Two ticks would send a line whose send step was armed. Giving them although the timer is
        // off shows that the refusal left no line waiting to go.
        turn.onSendTick(box);
        turn.onSendTick(box);
    }
    EXPECT_FALSE(talk.answeringTypedLine);
    EXPECT_FALSE(engine.called("ForceReturn"));
    EXPECT_TRUE(engine.delivered.empty());
    EXPECT_TRUE(services.messages.empty()) << "no box that takes the keyboard";
    // Closing the window is enough to make the same words go, so the refusal has no lasting effect
    // on the turn.
    screen.options = false;
    rig.type("held line");
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"held line."});
}

TEST(SendStepCleaning, EndMarksAndDoubledMarks) {
    // A line without an end mark gets a full stop, while "?" and "!" stand. A comma or slash next
    // to a full stop gives way to it, so "x.,y" becomes "x.y" and then "x.y.". One leading blank
    // goes and no more, which is why "  two" keeps a blank. An empty line comes out as a lone full
    // stop.
    struct Case {
        std::string line, expected;
    } cases[] = {
        {"hi", "hi."},           {"What?", "What?"},       {"Wow!", "Wow!"},       {"Well,. ok", "Well. ok."},
        {" hello", "hello."},    {"  two", " two."},       {"see ./ that", "see . that."},
        {"odd /. end", "odd . end."}, {"", "."},            {"x.,y", "x.y."},
    };
    for (const Case& c : cases) EXPECT_EQ(cleanEndOfLine(c.line), c.expected) << "'" << c.line << "'";
}

// The line end Enter leaves goes; the line breaks of a pasted text keep its words apart.
TEST(SendStepCleaning, LineBreaksInsideBecomeOneSpaceAndAtTheEndsGo) {
    // A run of line-end characters counts as one break however it is mixed: the four characters
    // between a and b in "a\n\n\r\nb" give a single space. A text of nothing but line ends gives
    // an empty line.
    struct Case {
        std::string text, line;
    } cases[] = {
        {"hello\r\n", "hello"},         {"\r\nhi there\r\n", "hi there"}, {"one\r\ntwo\r\n", "one two"},
        {"a\n\n\r\nb", "a b"},         {"\r\n", ""},                      {"k\r\n", "k"},
    };
    for (const Case& c : cases) EXPECT_EQ(withLinesJoined(c.text), c.line) << c.text;
}

TEST_F(ChatTurnTest, AnEmptyOrOneLetterLineStandsForThePreviousReply) {
    for (const std::string typed : {"", "k"}) {
        // Set again in each round, because the turn of the round before has put its own reply
        // here.
        talk.previousReply = "I like tea";
        engine.delivered.clear();
        rig.type(typed);
        ASSERT_EQ(engine.delivered.size(), 1u) << typed;
        EXPECT_EQ(engine.delivered[0], "I like tea.") << typed;
    }
}

// The table holds one wrong#right pair per line and is matched without regard to letter case:
// "TEH" becomes "the" and "ur" becomes "you are". lastInput keeps the corrected line without the
// end mark, while the engine and the log get it with the full stop.
TEST_F(ChatTurnTest, TheSpellingTableCorrectsTheLineBeforeEverythingElse) {
    loadSpellTable(turn.state().spelling, std::string("teh#the\r\nur#you are\r\n"));
    rig.type("TEH cat says ur ok");
    EXPECT_EQ(talk.lastInput, "the cat says you are ok");
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"the cat says you are ok."});
    EXPECT_TRUE(turn.state().chatLog.starts_with("Ann: the cat says you are ok.\r\n"));
}

// The Chat box shares the spelling table and lastInput with the main box; the next test shows two
// boxes that use neither.
TEST_F(ChatTurnTest, TheDetachedChatWindowRunsTheSameInputSteps) {
    loadSpellTable(turn.state().spelling, std::string("teh#the\r\n"));
    rig.type("teh end", InputBox::Chat);
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"the end."});
    EXPECT_TRUE(screen.boxes[InputBox::Chat].empty());
    EXPECT_EQ(talk.lastInput, "the end");
}

// "  teh end" loses one leading blank and gains the full stop, but "teh" stays as typed. lastInput
// is preset so that a write from either box would show.
TEST_F(ChatTurnTest, FullScreenAndRoomBoxesSkipTheSpellingAndKeepLastInput) {
    loadSpellTable(turn.state().spelling, std::string("teh#the\r\n"));
    talk.lastInput = "earlier";
    rig.type("  teh end", InputBox::Fullscreen);
    EXPECT_EQ(engine.delivered.back(), " teh end.");
    EXPECT_EQ(talk.lastInput, "earlier");
    screen.options = true;  // the room's box does not ask about the Options window
    rig.type("teh room", InputBox::Room3D);
    EXPECT_EQ(engine.delivered.back(), "teh room.");
    EXPECT_TRUE(services.messages.empty());
}

// Every box gives its line up as Return goes down. Lines entered before any send step (a busy machine, a quick typist) each get a step of their own, in the order typed,
// never joined.
TEST_F(ChatTurnTest, EachLineEnteredBeforeItsSendStepIsSentOnItsOwnInOrder) {
    for (InputBox box : {InputBox::Main, InputBox::Chat, InputBox::Fullscreen, InputBox::Room3D}) {
        SCOPED_TRACE(static_cast<int>(box));
        turn.state().chatLog.clear();
        engine.delivered.clear();
        // onLineEntered is called directly, three times with no tick between, so the lines must
        // queue behind one send timer. Passing the text in also means that a later line cannot
        // overwrite one still waiting in the box.
        for (const char* line : {"Base line 1", "Alpha zero 1", "Third"}) ASSERT_TRUE(turn.onLineEntered(box, line));
        int ticks = 0;
        // The timer itself ends the loop once the queue is empty; the cap of 20 only keeps a timer
        // that never stops from hanging the test.
        while (screen.sendTimers[box] && ticks < 20) {
            turn.onSendTick(box);
            ++ticks;
        }
        // Three lines at two ticks each, one for the indicator and one for the send. Fewer ticks
        // would mean that lines were joined or sent together.
        EXPECT_EQ(ticks, 6);  // two ticks a line
        EXPECT_EQ(engine.delivered, (std::vector<std::string>{"Base line 1.", "Alpha zero 1.", "Third."}));
        std::vector<std::string> logged;
        for (size_t at = turn.state().chatLog.find("Ann: "); at != std::string::npos; at = turn.state().chatLog.find("Ann: ", at + 1))
            logged.push_back(turn.state().chatLog.substr(at + 5, turn.state().chatLog.find("\r\n", at) - at - 5));
        EXPECT_EQ(logged, (std::vector<std::string>{"Base line 1.", "Alpha zero 1.", "Third."}));
    }
}

// The engine answers one line at a time. Lines entered while a turn waits for its reply (the
// engine's pump runs keys and timers during its search) wait until that reply is shown: each is
// answered by its own reply and learnt, in order, and none gets her previous reply again.
TEST_F(ChatTurnTest, LinesEnteredWhileATurnWaitsForItsReplyEachHaveTheirOwnTurnInOrder) {
    // The scripted engine records in dropped a line that reaches it while it is still busy with
    // another, which is how a turn started too early would be seen here.
    engine.oneLineAtATime = true;
    for (InputBox box : {InputBox::Main, InputBox::Chat, InputBox::Fullscreen, InputBox::Room3D}) {
        SCOPED_TRACE(static_cast<int>(box));
        turn.state().chatLog.clear();
        engine.delivered.clear();
        engine.replies = {"Reply one.", "Reply two.", "Reply three."};
        // Emptied by the first search, so the searches of the later turns enter nothing more and
        // only tick the timer.
        std::deque<std::string> typedDuringSearch = {"Line two", "Line three"};
        // Runs inside the engine exchange of a turn, where the message pump would let keys and
        // timers through. It captures this round's deque by reference, so it has to be set again
        // in each round of the loop.
        engine.duringSearch = [&] {
            while (!typedDuringSearch.empty()) {
                ASSERT_TRUE(rig.enter(typedDuringSearch.front(), box));
                typedDuringSearch.pop_front();
            }
            // Ticks the send timer in mid-search, up to four times, enough to send two lines if
            // the turn let them through. None may reach the engine before the reply to the line in
            // hand is shown.
            for (int tick = 0; tick < 4 && screen.sendTimers[box]; ++tick) turn.onSendTick(box);
        };
        rig.type("Line one", box);
        // By now the first turn is over. These ticks carry the lines that waited, each through a
        // full turn of its own, until the timer has nothing left to send.
        for (int tick = 0; tick < 20 && screen.sendTimers[box]; ++tick) turn.onSendTick(box);
        // The text after << is evaluated only if the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(engine.dropped.empty()) << engine.dropped.front();
        EXPECT_EQ(engine.delivered, (std::vector<std::string>{"Line one.", "Line two.", "Line three."}));
        // The alternation is the point of the test: each line is followed by the reply made for
        // it, so no reply is skipped, repeated or given to a later line.
        EXPECT_EQ(turn.state().chatLog, "Ann: Line one.\r\nZuva: Reply one.\r\nAnn: Line two.\r\nZuva: Reply two.\r\n"
                                        "Ann: Line three.\r\nZuva: Reply three.\r\n");
        EXPECT_FALSE(talk.answeringTypedLine);
    }
}

// A Return while her greeting is still to come waits for it, as a line waits for a turn's reply,
// in every box: the line then goes as typed, answers her question and is taken as the user's name.
// Nothing the user did not type is sent: a box holding nothing typed sends nothing, and a line of
// one letter is that letter, there being no reply of hers it could stand for.
TEST(LinesBeforeTheGreeting, WaitForItAndGoAsTypedAfterIt) {
    // One row per kind of input: a name, a single letter, nothing at all and blanks. An empty sent
    // means that nothing goes out and the name stays "User".
    struct Case {
        const char* typed;
        const char* sent;  // the user's line in the log; nothing when empty
        const char* name;  // the user's name afterwards
    };
    const Case cases[] = {{"Sam", "Sam.", "Sam"}, {"J", "J.", "J"}, {"", "", "User"}, {"  ", "", "User"}};
    for (InputBox box : {InputBox::Main, InputBox::Chat, InputBox::Fullscreen, InputBox::Room3D}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(static_cast<int>(box)) + " '" + c.typed + "'");
            // A new rig per case, since the start-up greeting and the learning of the name happen
            // once in a rig's life.
            TurnRig rig;
            rig.program.startupDone = false;
            rig.program.userName = "User";
            const bool taken = rig.enter(c.typed, box);
            // Whether the line was taken is known at once: onLineEntered's answer, passed on by
            // rig.enter, is false for an empty or blank box, and then the line must not count as
            // being answered either.
            EXPECT_EQ(taken, *c.sent != '\0');
            EXPECT_EQ(rig.talk.answeringTypedLine, taken);
            // Ticks before the greeting must not lose the line. The timer runs out without a
            // delivery and without a log entry, and the line waits outside it.
            for (int tick = 0; tick < 4 && rig.screen.sendTimers[box]; ++tick) rig.turn.onSendTick(box);
            EXPECT_FALSE(rig.screen.sendTimers[box]);
            EXPECT_TRUE(rig.engine().delivered.empty());
            EXPECT_EQ(rig.turn.state().chatLog, "");

            // The greeting comes on the fifth tick. It sets startupDone and has to arm the send
            // timer for the waiting line, which was off before.
            for (int tick = 0; tick < 5; ++tick) rig.turn.onGreetingTick();
            ASSERT_TRUE(rig.program.startupDone);
            for (int tick = 0; tick < 4 && rig.screen.sendTimers[box]; ++tick) rig.turn.onSendTick(box);
            std::string expected = std::string("Zuva: ") + zv::kFirstTalkQuestion + "\r\n";
            // The user's line is logged under the old name, "User", because the name rule runs
            // later in the same turn; her answer already uses the new one. For "Sam" the log goes
            // on with "User: Sam." and then "Zuva: Hi Sam.".
            if (*c.sent) expected += std::string("User: ") + c.sent + "\r\nZuva: Hi " + c.name + ".";
            // Only the beginning is compared, as the rest of her answer depends on which of the
            // name replies is drawn.
            EXPECT_TRUE(rig.turn.state().chatLog.starts_with(expected)) << rig.turn.state().chatLog;
            EXPECT_EQ(rig.program.userName, c.name);
            EXPECT_FALSE(rig.talk.answeringTypedLine);
        }
    }
}

// The room's box never asks about the Options window.
TEST_F(ChatTurnTest, TheRoomsLineGoesWhileTheOptionsWindowIsOpen) {
    // With the window open, Return in the room's box does what it does elsewhere when the window
    // is closed: it takes the line, starts the send timer, tells the engine to return and shows no
    // refusal.
    screen.options = true;
    EXPECT_TRUE(turn.onLineEntered(InputBox::Room3D, "room"));
    EXPECT_TRUE(screen.sendTimers[InputBox::Room3D]);
    EXPECT_TRUE(engine.called("ForceReturn"));
    EXPECT_TRUE(screen.refusals.empty());
}

// The second argument of onInputChanged says whether the box is now empty. Main is the one box of
// the three tried here where typing sets userInterrupted, and emptying it clears the mark.
TEST_F(ChatTurnTest, TypingMarksTheUserAsInterruptingInTheMainBoxOnly) {
    talk.idleSeconds = 7;
    turn.onInputChanged(InputBox::Main, false);
    EXPECT_EQ(talk.idleSeconds, 0);
    EXPECT_TRUE(talk.userInterrupted);
    turn.onInputChanged(InputBox::Main, true);
    EXPECT_FALSE(talk.userInterrupted);

    // In the Chat box an emptied field leaves the idle count at 7 and typing resets it to 0.
    // userInterrupted is set beforehand to show that neither direction touches it when the box is
    // this one.
    talk.idleSeconds = 7;
    turn.onInputChanged(InputBox::Chat, true);
    EXPECT_EQ(talk.idleSeconds, 7);
    talk.userInterrupted = true;
    turn.onInputChanged(InputBox::Chat, false);
    EXPECT_EQ(talk.idleSeconds, 0);
    EXPECT_TRUE(talk.userInterrupted);

    // Full screen: typing stops the idle count but is no interruption; emptying the box ends one.
    talk.idleSeconds = 7;
    talk.userInterrupted = false;
    turn.onInputChanged(InputBox::Fullscreen, false);
    EXPECT_EQ(talk.idleSeconds, 0);
    EXPECT_FALSE(talk.userInterrupted);
    talk.idleSeconds = 7;
    talk.userInterrupted = true;
    turn.onInputChanged(InputBox::Fullscreen, true);
    EXPECT_EQ(talk.idleSeconds, 7);
    EXPECT_FALSE(talk.userInterrupted);
}

// Speaking the line must be the first event of the turn, ahead of what the screen does for the
// reply.
TEST_F(ChatTurnTest, TheUsersVoiceSpeaksTheLineBeforeItIsLoggedAndAnswered) {
    program.userVoiceOn = true;
    rig.type("speak me");
    ASSERT_FALSE(screen.events.empty());
    EXPECT_EQ(screen.events.front(), "speak user line");
}

// ---- The small-talk rules ----

struct RuleCase {
    std::string line;
    // The draws queued for the case. It stays empty where the reply is fixed or comes from the
    // engine, so no choice from a list is involved.
    std::vector<double> randoms;
    std::string reply;  // "" = the engine answers
};

TEST_F(ChatTurnTest, SmallTalkRulesAnswerWithTheirLiteralReplies) {
    const RuleCase cases[] = {
        {"hello there", {0}, "Hi babe."},
        {"Hey", {0.95}, "Hello, I hope you feel like talking."},
        {"hiya", {0.15}, "Hello baby."},
        {"greets", {0.45}, "Hi baby."},
        {"bye now", {0}, "Please don't go."},
        {"Goodbye", {0.95}, "See you later."},
        {"I must go, cya", {0.35}, "We'll chat later."},
        {"talk to you later", {0.65}, "Do you have to go?"},
        {"Bye.", {0}, "Please don't go."},  // letter case does not count
        {"good morning!", {0}, "Hi babe."},
        {"Good night.", {0}, "Please don't go."},
        {"I have to go", {0}, "Please don't go."},
        {"The morning is cold.", {}, ""},
        {"I have to go to work tomorrow.", {}, ""},
        {"How are you", {0}, "I am doing ok."},
        {"how are you feeling?", {0.99}, "All systems at optimum capacity, just kidding, I am good."},
        {"Are you ok?", {0.07}, "I am doing pretty good"},
        {"Thanks, how are you?", {0.8}, "I couldn't be happier."},
        {"how goes it?", {0.87}, "I couldn't be happier"},
        {"thanks a lot", {0}, "Grin."},
        {"thank you", {0.25}, "You are so welcomed Ann."},
        {"many thanks", {0.85}, "You are so nice to me."},
        {"What is your name?", {}, "My name is Zuva and you are Ann."},
        {"what is my name?", {}, "You are called Ann and I am Zuva."},
        {"your name and my name?", {}, "You are called Ann and I am Zuva."},
        {"What is your name", {}, ""},
        {"My name is Ann", {}, "And my name is Zuva."},
        {"It is Ann.", {}, "And my name is Zuva."},
        {"It is Anna.", {}, ""},
    };
    for (const RuleCase& c : cases) {
        TurnRig fresh;
        // The draws sit well inside the share of the reply they stand for. For "how goes it?" the
        // list has 16 entries, and 0.87 * 16 = 13.92 gives entry 13, the one without a full stop;
        // 0.8 * 16 = 12.8 gives entry 12, the same words with it.
        fresh.services.randoms.assign(c.randoms.begin(), c.randoms.end());
        fresh.type(c.line);
        if (c.reply.empty()) {
            EXPECT_EQ(fresh.engine().delivered.size(), 1u) << c.line;
        } else {
            // When a rule answers, the engine must not have been asked at all; a reply from it
            // that was merely replaced afterwards would show up here.
            EXPECT_TRUE(fresh.engine().delivered.empty()) << c.line;
            EXPECT_EQ(fresh.lastShown(), c.reply) << c.line;
        }
    }
}

// Hellos and goodbyes are whole words that open the line (or, for a goodbye, one of its clauses),
// a word such as "ok" before them aside; the same words inside an ordinary line leave it to the
// engine, which answers and learns it.
TEST_F(ChatTurnTest, HellosAndGoodbyesOpenTheLineAndOrdinaryLinesAreLearnt) {
    // Which part of the chain took the line. The verdict is read from the reply shown, since the
    // hellos and the goodbyes draw from different lists.
    enum class Heard { Goodbye, Hello, Learnt };
    const std::pair<const char*, Heard> cases[] = {
        {"good night", Heard::Goodbye},
        {"Good night, Zuva!", Heard::Goodbye},
        {"gotta go", Heard::Goodbye},
        {"Gotta go now!", Heard::Goodbye},
        {"I gotta go", Heard::Goodbye},
        {"see ya", Heard::Goodbye},
        {"See ya later", Heard::Goodbye},
        {"cya", Heard::Goodbye},
        {"bye", Heard::Goodbye},
        {"Bye for now", Heard::Goodbye},
        {"ok I have to go", Heard::Goodbye},
        {"Well, good night", Heard::Goodbye},
        {"sorry, gotta go", Heard::Goodbye},
        {"See you, Zuva", Heard::Goodbye},
        {"Nice talking to you, bye!", Heard::Goodbye},
        {"It is late. Good night", Heard::Goodbye},
        {"hi", Heard::Hello},
        {"Hi, Zuva", Heard::Hello},
        {"ok hello", Heard::Hello},
        {"Well, hey there", Heard::Hello},
        {"I had a good night's sleep", Heard::Learnt},
        {"we had a really good night at the pub", Heard::Learnt},
        {"I gotta go to the dentist tomorrow", Heard::Learnt},
        {"gotta go to the dentist tomorrow", Heard::Learnt},
        {"I can see the yard from my window", Heard::Learnt},
        {"I painted the wall cyan", Heard::Learnt},
        {"The cyan sky said goodbye to the sun", Heard::Learnt},
        {"My neighbour waved bye", Heard::Learnt},
        {"history is fun", Heard::Learnt},
        {"this is fine", Heard::Learnt},
        {"Last night was fun", Heard::Learnt},
    };
    for (const auto& [line, heard] : cases) {
        TurnRig fresh;
        // A draw of 0 takes the first entry of a list, so "Please don't go." proves a goodbye and
        // "Hi babe." a hello. For the lines left to the engine the value plays no part.
        fresh.services.randoms.assign({0});
        fresh.engine().replies = {"Tell me more."};
        fresh.type(line);
        switch (heard) {
            case Heard::Goodbye: EXPECT_EQ(fresh.lastShown(), "Please don't go.") << line; break;
            case Heard::Hello: EXPECT_EQ(fresh.lastShown(), "Hi babe.") << line; break;
            case Heard::Learnt:
                // An ordinary line must arrive unchanged but for its full stop, with learning
                // switched on, so a greeting word inside it costs neither the answer nor the
                // learning.
                EXPECT_EQ(fresh.engine().delivered, std::vector<std::string>{std::string(line) + "."}) << line;
                EXPECT_TRUE(fresh.engine().called("LearningEnable")) << line;
                EXPECT_EQ(fresh.lastShown(), "Tell me more.") << line;
                break;
        }
        if (heard != Heard::Learnt) {
            EXPECT_TRUE(fresh.engine().delivered.empty()) << line;
        }
    }
}

TEST_F(ChatTurnTest, EveryEntryOfEachReplyListIsDrawnWithItsShare) {
    // The order of the replies is part of what is checked, since the draw is turned into an index.
    // A reply added to a list changes the share of the others and needs its entry here in the same
    // place.
    struct List {
        std::string line;
        std::vector<std::string> replies;
    } lists[] = {
        {"hello",
         {"Hi babe.", "Hello baby.", "How are you?", "Hey sweet thing.", "Hi baby.", "Hello. I am so glad you stopped by.",
          "Hi! I can't wait to talk.", "Hey you, I was getting so lonely.", "I am so happy you are here.",
          "Hello, I hope you feel like talking."}},
        {"goodnight",
         {"Please don't go.", "I love you. Come back soon.", "Talk to you tomorrow.", "We'll chat later.",
          "Thanks for talking to me. Bye.", "Its been a fun chat. Come back soon.", "Do you have to go?",
          "Goodbye babe. Kiss.", "I can't wait to talk again.", "See you later."}},
        {"How are you today?",
         {"I am doing ok.", "I am doing pretty good", "I am doing great now that you are here.",
          "I am very happy you are here.", "I am doing just wonderful.", "Pretty good.", "Its a wonderful day.",
          "I am feeling happy since you are here.", "I feel very well.", "You always make me feel good.",
          "Doing pretty good.", "Excellent, thanks for asking.", "I couldn't be happier.", "I couldn't be happier",
          "I was lonely but now you are here.", "All systems at optimum capacity, just kidding, I am good."}},
        {"thanks",
         {"Grin.", "You are so welcomed Ann.", "I mean it.", "Its only the truth.", "You are so nice to me."}},
        {"My name is Bo",
         {"Hi Bo. Where have you been?", "Hi Bo. I am glad you are here.", "Hi Bo. I've been waiting for you.",
          "Hi Bo. Its about time.", "Hi Bo. You are finally here.", "Hi Bo. I've been thinking about you.",
          "Hi Bo. I've been lonely without you.", "Hi Bo. Finally, someone to talk to.", "Hi Bo. You are here.",
          "Hi Bo. Thanks for stopping by.", "Hi Bo. I can't wait to talk with you.",
          "Hi Bo. I am so excited to be talking with you Bo"}},
    };
    for (const List& list : lists) {
        const std::size_t n = list.replies.size();
        for (std::size_t i = 0; i < n; ++i) {
            TurnRig fresh;
            // Aims at the middle of the i-th of n equal shares, away from the borders where
            // rounding could pick the neighbour. With ten replies the last one is drawn by (9 +
            // 0.5) / 10 = 0.95.
            fresh.services.randoms = {(static_cast<double>(i) + 0.5) / static_cast<double>(n)};
            fresh.type(list.line);
            EXPECT_EQ(fresh.lastShown(), list.replies[i]) << list.line << " #" << i;
        }
    }
}

TEST_F(ChatTurnTest, NameRulesLearnTheUsersName) {
    // A phrase such as "My name is" gives the words after it up to the first full stop, so "J.R.
    // Smith." leaves "J". After her first question the whole line is the name. Literals such as
    // "Bo\x01" "b" are split because a hex escape would otherwise swallow the following b.
    struct Case {
        // Decides the route: with her first question here the whole line is taken as the name, and
        // with an empty text the line has to contain one of the naming phrases.
        std::string previousReply, line;
        std::vector<double> randoms;
        // The 40-character limit is applied before trimming. In the case of 39 letters and " and
        // so on", the first 40 characters are the letters and one blank, and without the blank 39
        // remain.
        std::string name, reply;
    } cases[] = {
        {"", "My name is Bob", {0}, "Bob", "Hi Bob. Where have you been?"},
        {"", "my name is ann", {0.1}, "Ann", "Hi Ann. I am glad you are here."},
        {"", "You are speaking to Carl", {0.99}, "Carl", "Hi Carl. I am so excited to be talking with you Carl"},
        {"", "It is me Dan", {0.3}, "Dan", "Hi Dan. Its about time."},
        {"", "My name is J.R. Smith.", {0}, "J", "Hi J. Where have you been?"},
        {zv::kFirstTalkQuestion, "Hello.", {0}, "Hello", "Hi Hello. Where have you been?"},
        {zv::kFirstTalkQuestion, "Bob!", {0}, "Bob!", "Hi Bob!. Where have you been?"},
        {zv::kFirstTalkQuestion, "...bob", {0}, "bob", "Hi bob. Where have you been?"},
        // Control bytes and unassigned bytes go; a long line gives its first 40 characters, trimmed.
        {zv::kFirstTalkQuestion, "\t Bo\x01" "b\x7F\x81" "by\x1B ", {0}, "Bobby", "Hi Bobby. Where have you been?"},
        // A pasted name: line breaks and tabs between words become one space, a terminal escape
        // sequence goes whole (one cut off by the end too).
        {zv::kFirstTalkQuestion, "John\r\nSmith", {0}, "John Smith", "Hi John Smith. Where have you been?"},
        {zv::kFirstTalkQuestion, "John \r\n\t Smith\n", {0}, "John Smith", "Hi John Smith. Where have you been?"},
        {zv::kFirstTalkQuestion, "Ann\r\n", {0}, "Ann", "Hi Ann. Where have you been?"},
        {zv::kFirstTalkQuestion, "Ann\x1B[1;31mMarie\x1B[0m\nLee\x1B[3", {0}, "AnnMarie Lee",
         "Hi AnnMarie Lee. Where have you been?"},
        {zv::kFirstTalkQuestion, "\x1B]0;a title\x07" "Bo\x1B(Bb\x1B]2;x\x1B\\", {0}, "Bob", "Hi Bob. Where have you been?"},
        {zv::kFirstTalkQuestion, std::string(100, 'z'), {0}, "Z" + std::string(39, 'z'),
         "Hi Z" + std::string(39, 'z') + ". Where have you been?"},
        {"", "My name is " + std::string(39, 'a') + " and so on", {0}, "A" + std::string(38, 'a'),
         "Hi A" + std::string(38, 'a') + ". Where have you been?"},
        {zv::kFirstTalkQuestion, "Zo\xEB \xC5sa", {0}, "Zo\xEB \xC5sa", "Hi Zo\xEB \xC5sa. Where have you been?"},
    };
    for (const Case& c : cases) {
        TurnRig fresh;
        fresh.talk.previousReply = c.previousReply;
        fresh.services.randoms.assign(c.randoms.begin(), c.randoms.end());
        fresh.type(c.line);
        EXPECT_EQ(fresh.program.userName, c.name) << c.line;
        // Exactly one entry is expected, so the screen is told of the new name once per turn, with
        // the same cleaned text that is stored.
        EXPECT_EQ(fresh.screen.enteredNames, std::vector<std::string>{c.name}) << c.line;
        EXPECT_EQ(fresh.lastShown(), c.reply) << c.line;
        // A name reply leaves awaitingAnswer set, and that holds her idle talk back, as the
        // idle-talk tests below show.
        EXPECT_TRUE(fresh.talk.awaitingAnswer) << c.line;
        EXPECT_TRUE(fresh.engine().delivered.empty()) << c.line;
    }
}

TEST_F(ChatTurnTest, APastedPageGivesAShortPrintableNameAndALineOfControlBytesNone) {
    // Bytes as a paste of random data brings them, line ends aside (Enter sends the line).
    std::string page;
    // The fixed seed makes the page the same in each run, so a failure can be repeated. Unsigned
    // arithmetic wraps around by definition, which the generator needs.
    unsigned state = 12345;
    while (page.size() < 2000) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the state, because the low bits of such a generator repeat in
        // short cycles and would make a poor mix of bytes.
        const char byte = static_cast<char>((state >> 16) & 0xFF);
        if (byte != '\r' && byte != '\n') page += byte;
    }
    TurnRig pasted;
    pasted.talk.previousReply = zv::kFirstTalkQuestion;
    pasted.type(page);
    const std::string& name = pasted.program.userName;
    // An assertion and not an expectation: the checks after it say nothing about an empty name.
    ASSERT_FALSE(name.empty());
    EXPECT_LE(name.size(), 40u);
    // The cast is needed where char is signed: bytes from 0x80 up would be negative there and fail
    // the comparison although they may stand in a name.
    for (char c : name) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << static_cast<int>(c);
    EXPECT_EQ(pasted.screen.enteredNames, std::vector<std::string>{name});

    // A naming phrase followed by nothing but control bytes gives no name. The stored name must
    // survive, and the screen must not be told of a change.
    TurnRig unprintable;
    unprintable.program.userName = "Sam";
    unprintable.type("My name is \x01\x02\x7F.");
    EXPECT_EQ(unprintable.program.userName, "Sam");
    EXPECT_TRUE(unprintable.screen.enteredNames.empty());

    // Here the whole line is taken as the name. The escape sequence goes as one piece, and the
    // dots and blanks left over do not count as a name, so "User" stays.
    TurnRig dots;
    dots.program.userName = "User";
    dots.talk.previousReply = zv::kFirstTalkQuestion;
    dots.type("\x1B[2J. . .");
    EXPECT_EQ(dots.program.userName, "User");
    EXPECT_TRUE(dots.screen.enteredNames.empty());
}

// Enter on an empty box sends her previous reply as the line. On a first run that reply is her
// question for the user's name, and her own words must not become the name. Her reply that says a
// name is no name of the user's either.
TEST_F(ChatTurnTest, AnEmptyEnterNeverNamesTheUser) {
    // Two previous replies are crossed with two inputs that stand for the previous reply. The
    // first text would make the next line a name, and the second contains a naming phrase itself.
    for (const std::string& previous : {std::string(zv::kFirstTalkQuestion), std::string("My name is Zuva.")}) {
        for (const std::string& empty : {std::string(), std::string("x")}) {
            TurnRig first;
            first.program.userName = "User";
            first.talk.previousReply = previous;
            first.engine().replies = {"I see."};
            first.type(empty);
            EXPECT_EQ(first.program.userName, "User") << previous << " / \"" << empty << "\"";
            EXPECT_TRUE(first.screen.enteredNames.empty()) << previous;
            // rfind with position 0 tests whether the log starts with the text. It shows that her
            // reply did go out as the user's line, so the name was kept by the rule and not
            // because nothing was sent.
            EXPECT_EQ(first.turn.state().chatLog.rfind("User: " + previous + "\r\n", 0), 0u) << previous;  // sent
        }
    }
}

// An opening bracket without its closing one is no valid pattern. The first line must still teach
// the name, and the second must still get some answer; which one is left open.
TEST_F(ChatTurnTest, ANameThatIsNoValidPatternNeverRaisesAnError) {
    program.userName = "[Ann";
    rig.type("My name is [Ann");  // the stored name, taken as a pattern, matches nothing
    EXPECT_EQ(rig.lastShown().rfind("Hi [Ann.", 0), 0u);
    rig.type("It is [Ann.");
    EXPECT_FALSE(rig.lastShown().empty());
    EXPECT_TRUE(zvtest::presenter().shown.empty());
}

TEST_F(ChatTurnTest, TheRuleChainRunsInItsOrder) {
    // The line would also count as a goodbye, so the answer tells that the reply rules come
    // earlier in the chain than the built-in small talk.
    loadReplyRules(turn.state().replyRules, std::string("bye#The rule wins.\r\n"));
    rig.type("bye bye");
    EXPECT_EQ(rig.lastShown(), "The rule wins.");
    EXPECT_EQ(screen.sequenceSteps, 0);  // the first answer ends the chain before the sequencer

    // Answers the second half of the order. "Hello" is both a greeting and, after her first
    // question, a name, and the name wins. The sequencer has stepped once by then, so it stands
    // after the reply rules and before the name rule.
    TurnRig first;
    first.talk.previousReply = zv::kFirstTalkQuestion;
    first.type("Hello");  // the name rule comes before the greetings
    EXPECT_EQ(first.program.userName, "Hello");
    EXPECT_EQ(first.screen.sequenceSteps, 1);
}

TEST_F(ChatTurnTest, ARuleAnswerSkipsTheEngineAndItsFollowersButIsShownLoggedAndRemembered) {
    // These values stand for an earlier engine exchange. They are preset so that the checks below
    // can show that a rule's answer leaves each of them as it was.
    talk.replyRounds = 2;
    talk.secondReply = "Kept.";
    talk.lastEngineReply = "Engine said this.";
    turn.state().replaceLines = {"a", "b", "c"};
    withRandoms({0});
    rig.type("hello");
    EXPECT_TRUE(engine.delivered.empty());
    EXPECT_FALSE(engine.called("GetFinalOutMessage"));
    EXPECT_EQ(talk.currentReply, "Hi babe.");
    EXPECT_EQ(personality.memoryText, "Hi babe.\r\n\r\n");
    EXPECT_EQ(talk.replyRounds, 2);
    EXPECT_EQ(talk.secondReply, "Kept.");
    EXPECT_EQ(talk.lastEngineReply, "Engine said this.");
    // previousReply is taken from the last engine reply and not from the rule's answer. An empty
    // Return after this turn would therefore send "Engine said this." and not "Hi babe.".
    EXPECT_EQ(talk.previousReply, "Engine said this.");
    EXPECT_EQ(turn.state().chatLog, "Ann: hello.\r\nZuva: Hi babe.\r\n");
    // The slots for correction do not move, because they have to keep in step with the replies the
    // engine itself can replace.
    EXPECT_EQ(turn.state().replaceLines, (std::array<std::string, 3>{"a", "b", "c"}));
    EXPECT_TRUE(screen.wordImages.empty());
    EXPECT_EQ(screen.dreamSteps, 1);
}

TEST_F(ChatTurnTest, ReplyRulesMatchTheCorrectedLineWithoutItsEndMark) {
    // The match is made on "the END", after the spelling step, without the added full stop and
    // without regard to letter case. The rule that includes a full stop must not answer.
    loadReplyRules(turn.state().replyRules, std::string("the end#Fin.\r\nend.#Never.\r\n"));
    loadSpellTable(turn.state().spelling, std::string("teh#the\r\n"));
    rig.type("teh END");
    EXPECT_EQ(rig.lastShown(), "Fin.");
    // The table keeps the answer it gave last, apart from the reply shown.
    EXPECT_EQ(turn.state().replyRules.lastAnswer, "Fin.");
}

TEST_F(ChatTurnTest, TheGreetingFollowsTheTimeOfDay) {
    struct Case {
        // Seconds since midnight. The cases sit at and around the borders: 0 is midnight exactly,
        // 30 falls in the gap that gets the neutral greeting, and 61 is morning. 11:59:30, that is
        // 43170, is neutral again.
        int seconds;
        std::string greeting;
    } cases[] = {
        {10 * 3600, "Good morning Ann."},
        {0, "Oh wow Ann. Its exactly midnight!"},
        {30, "Hello Ann. I can't wait to talk."},
        {61, "Good morning Ann."},
        {11 * 3600 + 59 * 60 + 30, "Hello Ann. I can't wait to talk."},
        {12 * 3600, "Hello Ann. I can't wait to talk."},
        {15 * 3600, "Good afternoon Ann."},
        {18 * 3600, "Hello Ann. I can't wait to talk."},
        {20 * 3600, "Good evening Ann."},
        {23 * 3600 + 59 * 60 + 30, "Hello Ann. I can't wait to talk."},
    };
    for (const Case& c : cases) {
        TurnRig fresh;
        fresh.program.startupDone = false;
        fresh.services.seconds = c.seconds;
        // The greeting appears on the fifth tick of its timer.
        for (int tick = 0; tick < 5; ++tick) fresh.turn.onGreetingTick();
        EXPECT_EQ(fresh.lastShown(), c.greeting) << c.seconds;
        EXPECT_EQ(fresh.talk.previousReply, c.greeting);
        // The greeting passes through pendingReply, which has to be empty once it is shown. It
        // also becomes previousReply, so the next line is judged against it.
        EXPECT_TRUE(fresh.talk.pendingReply.empty());
        EXPECT_TRUE(fresh.talk.awaitingAnswer);
    }
}

TEST_F(ChatTurnTest, TheStartUpGreetingAsksForTheNameWhileItIsUser) {
    // The name "User" stands for a name not yet given. It is what makes the greeting a question
    // here, where other names get the greeting by the time of day.
    program.userName = "User";
    program.startupDone = false;
    screen.mainVisible = false;
    turn.onGreetingTick();  // not shown yet: nothing counts
    screen.mainVisible = true;
    // Four ticks must show nothing, although a fifth was given before the window was visible. Had
    // that one counted, the question would already be out at the end of this loop.
    for (int tick = 0; tick < 4; ++tick) turn.onGreetingTick();
    EXPECT_TRUE(screen.shownReplies.empty());
    turn.onGreetingTick();
    EXPECT_EQ(rig.lastShown(), zv::kFirstTalkQuestion);
    EXPECT_TRUE(talk.awaitingAnswer);
    EXPECT_TRUE(program.startupDone);
    EXPECT_EQ(screen.introSounds, 1);
    EXPECT_FALSE(screen.greetingTimer);
    EXPECT_TRUE(engine.calls.empty());  // the greeting asks no engine
    // Logged as she said it, like every reply.
    EXPECT_EQ(turn.state().chatLog, "Zuva: " + std::string(zv::kFirstTalkQuestion) + "\r\n");
    // The greeting is logged but does not go into the memory, unlike the answers of rules and
    // engine.
    EXPECT_TRUE(personality.memoryText.empty());
    // The next line is taken as the name.
    rig.type("Mia");
    // Works because the greeting has left its question as the previous reply; "Mia" alone matches
    // no naming phrase.
    EXPECT_EQ(program.userName, "Mia");
}

// ---- Words the character does not know, and teaching ----

TEST_F(ChatTurnTest, TheNewWordQuestionAsksAboutTheFirstUnknownToken) {
    // A token counts as known when the memory contains it anywhere, in either letter case:
    // "ZEBRAS" covers "zebra". Only the first unknown token is asked about, so "dogs" hides "and"
    // and "more". A question mark is a token of its own, and the memory with "do you like it."
    // does not contain one.
    struct Case {
        std::string memory, line, reply;
    } cases[] = {
        {"I like cats.\r\n", "I like zebra", "I don't know this word: zebra. Please expain and use some sentences with it."},
        {"I like ZEBRAS.\r\n", "I like zebra", ""},
        {"I like cats.\r\n", "I like dogs and more", "I don't know this word: dogs. Please expain and use some sentences with it."},
        {"do you like it.\r\n", "do you like it?", "I don't know this word: ?. Please expain and use some sentences with it."},
    };
    for (const Case& c : cases) {
        TurnRig fresh;
        // Set in each case, since the question is asked only with this setting on; the last two
        // lines of the test show the same kind of word with it off.
        fresh.program.askAboutUnknownWordsOn = true;
        fresh.personality.memoryText = c.memory;
        fresh.type(c.line);
        if (c.reply.empty()) {
            EXPECT_EQ(fresh.engine().delivered.size(), 1u) << c.line;
        } else {
            EXPECT_TRUE(fresh.engine().delivered.empty()) << c.line;
            EXPECT_EQ(fresh.lastShown(), c.reply) << c.line;
        }
    }
    rig.type("zebra");  // teaching off: the engine answers
    EXPECT_EQ(engine.delivered.size(), 1u);
}

TEST_F(ChatTurnTest, TeachingRelatedWordsFromALine) {
    struct Case {
        // Teaching writes two records, one from each side, in the form %word{|word|other|, and
        // ends the text with one empty line. The split is at the first "=", so "a=b=c" pairs "a"
        // with "b=c", while "relates to" goes before any "=". Words are lowered, and a left side
        // of several words is put in single quotes.
        std::string line, related;
    } cases[] = {
        {"forest=woods", "%forest{|forest|woods|\r\n%woods{|woods|forest|\r\n\r\n"},
        // Blanks around "=" are what a user types; they teach as well.
        {"forest = woods", "%forest{|forest|woods|\r\n%woods{|woods|forest|\r\n\r\n"},
        {"copse  =  woods.", "%copse{|copse|woods|\r\n%woods{|woods|copse|\r\n\r\n"},
        {"2 + 2 = 4", ""},
        {"Is a cat=dog?", ""},
        {"is a copse = woods?", ""},
        {"I think cat=dog.", "%'i think cat'{|'i think cat'|dog|\r\n%dog{|dog|'i think cat'|\r\n\r\n"},
        {"a=b=c.", "%a{|a|b=c|\r\n%b=c{|b=c|a|\r\n\r\n"},
        {"Love Relates To heart.", "%love{|love|heart|\r\n%heart{|heart|love|\r\n\r\n"},
        {"x relates to y=z", "%x{|x|y=z|\r\n%y=z{|y=z|x|\r\n\r\n"},
        {"* relates to *", ""},
        // A word may end or begin in an accented letter.
        {"caf\xE9=coffee", "%caf\xE9{|caf\xE9|coffee|\r\n%coffee{|coffee|caf\xE9|\r\n\r\n"},
        {"Caf\xE9=coffee.", "%caf\xE9{|caf\xE9|coffee|\r\n%coffee{|coffee|caf\xE9|\r\n\r\n"},
        {"r\xE9sum\xE9=cv", "%r\xE9sum\xE9{|r\xE9sum\xE9|cv|\r\n%cv{|cv|r\xE9sum\xE9|\r\n\r\n"},
        {"em\xFA=bird", "%em\xFA{|em\xFA|bird|\r\n%bird{|bird|em\xFA|\r\n\r\n"},
        {"\xE9t\xE9=summer", "%\xE9t\xE9{|\xE9t\xE9|summer|\r\n%summer{|summer|\xE9t\xE9|\r\n\r\n"},
        // Capitals with accents fold as A-Z do; a word keeps its spelling.
        {"\xC9T\xC9=summer", "%\xE9t\xE9{|\xE9t\xE9|summer|\r\n%summer{|summer|\xE9t\xE9|\r\n\r\n"},
        {"CAF\xC9=coffee", "%caf\xE9{|caf\xE9|coffee|\r\n%coffee{|coffee|caf\xE9|\r\n\r\n"},
        {"\x8C" "UVRE=work", "%\x9C" "uvre{|\x9C" "uvre|work|\r\n%work{|work|\x9C" "uvre|\r\n\r\n"},
        {"STRASSE=street", "%strasse{|strasse|street|\r\n%street{|street|strasse|\r\n\r\n"},
    };
    for (const Case& c : cases) {
        TurnRig fresh;
        fresh.type(c.line);
        EXPECT_EQ(fresh.personality.relatedWordsText, c.related) << c.line;
        EXPECT_EQ(fresh.engine().delivered.size(), 1u) << c.line;  // the engine still hears the line
        // What shows the related words is told exactly when a pair was taught.
        EXPECT_EQ(fresh.screen.relatedWordsChanges, c.related.empty() ? 0 : 1) << c.line;
    }
}

// A relation needs a word on each side. Lines whose marker has nothing on one side are no teaching:
// the related words stay byte for byte, and the user hears the engine's answer to the line as typed.
TEST_F(ChatTurnTest, ARelationWithAnEmptySideWritesNoRecordAndTheEngineAnswers) {
    // An existing record without a trailing empty line. Even a write that added no record but
    // tidied the end of the text would change it and be noticed.
    const std::string related = "%sun{|moon|\r\n";
    const char* lines[] = {
        "love relates to .",    // only the full stop after the marker
        "love relates to *",    // no word after the marker
        "love relates to - .",  // no word after the marker
        "... relates to heart", // no word before the marker
        "love relates to",      // with its full stop no blank follows the marker: no relation line
        "=woods",
        "forest=",
        "=forest=woods",        // nothing before the first "="
        "forest=.woods=trees",  // nothing between the first "=" and the full stop
    };
    for (const char* line : lines) {
        TurnRig fresh;
        fresh.personality.relatedWordsText = related;
        // A known reply makes it visible that the user hears the engine and not a confirmation of
        // the teaching.
        fresh.engine().replies = {"Tell me more."};
        fresh.type(line);
        EXPECT_EQ(fresh.personality.relatedWordsText, related) << '"' << line << '"';
        EXPECT_EQ(fresh.engine().delivered.size(), 1u) << '"' << line << '"';
        EXPECT_EQ(fresh.lastShown(), "Tell me more.") << '"' << line << '"';
    }
}

TEST_F(ChatTurnTest, RepeatedTeachingLeavesOneEmptyLineAndAGreetingTeachesNothing) {
    // The existing record does not list its own word, as new ones do. Teaching sun=star must
    // extend this record to |moon|star| and leave its beginning alone.
    personality.relatedWordsText = "%sun{|moon|\r\n";
    rig.type("forest=woods");
    // The repeat adds neither a second record nor a second "woods", and the single empty line
    // stays at the very end, behind the records that later teaching adds.
    rig.type("forest=woods");
    rig.type("sun=star");
    EXPECT_EQ(personality.relatedWordsText, "%sun{|moon|star|\r\n%forest{|forest|woods|\r\n%woods{|woods|forest|\r\n%star{|star|sun|\r\n\r\n");
    // Fixes the draw for the hello that answers "hi=hello". The greeting comes before the teaching
    // in the chain, so the pair is not written.
    withRandoms({0});
    rig.type("hi=hello");
    EXPECT_EQ(personality.relatedWordsText.find("hello"), std::string::npos);
}

// ---- Reply modes ----

TEST_F(ChatTurnTest, ReplyModeTwoJoinsTwoExchanges) {
    // In this mode her first reply is sent back to the engine as the next message, as the
    // delivered list shows, and the two replies are joined with a blank. The middle slot for
    // correction gets the second reply alone and the newest slot the joined text.
    program.replyMode = zv::ReplyMode::Two;
    engine.replies = {"Hello there.", "Nice day."};
    rig.type("good day");
    EXPECT_EQ(engine.delivered, (std::vector<std::string>{"good day.", "Hello there."}));
    EXPECT_EQ(talk.currentReply, "Hello there. Nice day.");
    EXPECT_EQ(talk.secondReply, "Nice day.");
    EXPECT_EQ(talk.replyRounds, 2);
    EXPECT_EQ(turn.state().replaceLines, (std::array<std::string, 3>{"", "Nice day.", "Hello there. Nice day."}));
}

TEST_F(ChatTurnTest, ReplyModeTwoKeepsTheFirstReplyWhenAnExchangeFallsBackToADefault) {
    struct Case {
        // One flag per exchange, 1 meaning that the engine fell back to a default reply. With {1}
        // the second exchange is not tried at all; with {0, 1} it takes place and its reply is
        // thrown away. Either way the first reply stands alone and secondReply keeps its old text.
        std::deque<uint8_t> flags;
        std::size_t exchanges;
    } cases[] = {{{1}, 1}, {{0, 1}, 2}};
    for (const Case& c : cases) {
        TurnRig fresh;
        fresh.program.replyMode = zv::ReplyMode::Two;
        fresh.talk.secondReply = "Earlier.";
        fresh.engine().replies = {"First.", "Second."};
        fresh.engine().defaultFlags = c.flags;
        fresh.type("anything");
        EXPECT_EQ(fresh.engine().delivered.size(), c.exchanges);
        EXPECT_EQ(fresh.talk.currentReply, "First.");
        EXPECT_EQ(fresh.talk.secondReply, "Earlier.");
    }
}

TEST_F(ChatTurnTest, ReplyModeRTakesOneOrTwoExchangesByTheDraw) {
    // One value from each half of the range. The draw is compared with 0.5: 0.2 gives one exchange
    // and 0.7 gives two, and replyRounds records which it was.
    for (double draw : {0.2, 0.7}) {
        TurnRig fresh;
        fresh.program.replyMode = zv::ReplyMode::Random;
        fresh.services.randoms = {draw};
        fresh.type("anything");
        EXPECT_EQ(fresh.engine().delivered.size(), draw < 0.5 ? 1u : 2u);
        EXPECT_EQ(fresh.talk.replyRounds, draw < 0.5 ? 1 : 2);
    }
}

TEST_F(ChatTurnTest, AnUnsetReplyModeAsksNothingAndSaysTheLastReplyAgain) {
    program.replyMode = zv::ReplyMode::Unset;
    // With no exchange there is no new reply, so whatever currentReply still holds is shown again.
    // It is also remembered again, as the memory check below shows.
    talk.currentReply = "Said before.";
    rig.type("anything");
    EXPECT_TRUE(engine.delivered.empty());
    EXPECT_EQ(rig.lastShown(), "Said before.");
    EXPECT_EQ(personality.memoryText, "Said before.\r\n\r\n");
}

TEST_F(ChatTurnTest, ReplyBuffersHoldTheEnginesLongestReplyWhole) {
    // One character less than the buffer size is the longest text that fits together with the
    // terminating null.
    const std::string longest(kReplyBufferSize - 1, 'r');
    engine.replies = {longest};
    rig.type("anything");
    EXPECT_EQ(talk.currentReply, longest);
}

// ---- The learning switch ----

TEST_F(ChatTurnTest, TheLearningSwitchFollowsTheSettingAndIdleTalkNeverLearns) {
    // "1" switches learning on, "0" and an empty setting switch it off, and "2" makes neither
    // call, so the engine stays as it is. When the line does not come from the user, learning is
    // switched off even under "1".
    struct Case {
        std::string setting;
        bool typed;
        std::vector<std::string> calls;
    } cases[] = {
        {"1", true, {"LearningEnable"}},
        {"0", true, {"LearningDisable"}},
        {"2", true, {}},
        {"1", false, {"LearningDisable"}},
        {"", true, {"LearningDisable"}},
    };
    for (const Case& c : cases) {
        TurnRig fresh;
        fresh.program.learningSetting = c.setting;
        fresh.talk.inputFromUser = c.typed;
        // runTurn is called directly, past the send steps, so inputFromUser stays as the case set
        // it.
        fresh.turn.runTurn("a line.");
        // The other engine calls of the turn are filtered out. An empty list is a result of its
        // own here: no switch was touched.
        std::vector<std::string> learning;
        for (const std::string& n : fresh.engine().names())
            if (n.starts_with("Learning")) learning.push_back(n);
        EXPECT_EQ(learning, c.calls) << c.setting << " " << c.typed;
    }
}

// ---- Replies the user may correct ----

TEST_F(ChatTurnTest, TheReplaceListShiftsByReplyMode) {
    // One reply per line moves the list by one place, so after four lines "A" has dropped out and
    // B, C and D remain, oldest first.
    engine.replies = {"A", "B", "C", "D"};
    for (const char* line : {"one", "two", "three", "four"}) rig.type(line);
    EXPECT_EQ(turn.state().replaceLines, (std::array<std::string, 3>{"B", "C", "D"}));

    // With two exchanges the middle entry moves to the oldest place and the other two are filled
    // anew: X, Y, Z becomes Y, Q, "P Q". Both the old oldest and the old newest entry are gone.
    program.replyMode = zv::ReplyMode::Two;
    turn.state().replaceLines = {"X", "Y", "Z"};
    engine.replies = {"P", "Q"};
    rig.type("five");
    EXPECT_EQ(turn.state().replaceLines, (std::array<std::string, 3>{"Y", "Q", "P Q"}));

    program.replyMode = zv::ReplyMode::Random;
    // 0.1 is below 0.5, so the random mode makes one exchange, and the list moves as it does for a
    // single reply.
    services.randoms = {0.1};
    engine.replies = {"S"};
    rig.type("six");
    EXPECT_EQ(turn.state().replaceLines, (std::array<std::string, 3>{"Q", "P Q", "S"}));
}

TEST_F(ChatTurnTest, CorrectingTheOldestReplyRewritesOnlyThatWholeMemoryEntry) {
    // Three entries, two of which equal the old reply apart from letter case. Both are rewritten,
    // while the middle one, which merely contains the words, has to stay as it is.
    personality.memoryText = "Hi there.\r\n\r\nOh hi there. you\r\n\r\nHI THERE.\r\n\r\n";
    turn.state().replaceLines = {"Hi there.", "Middle.", "Newest."};
    turn.replaceReply(0, "Hello.");
    EXPECT_EQ(personality.memoryText, "Hello.\r\n\r\nOh hi there. you\r\n\r\nHello.\r\n\r\n");
    // Index 0 is the oldest reply and goes to the call with three times Prev; indexes 1 and 2 go
    // to the calls with two and one. A wrong pairing would correct a different reply in the engine
    // than the one ticked.
    EXPECT_EQ(engine.names(), std::vector<std::string>{"ReplacePrevPrevPrevOutMessage"});
    EXPECT_EQ(engine.argsOf("ReplacePrevPrevPrevOutMessage"), "\"Hello.\"");
    EXPECT_EQ(screen.doneShown, 1);
    EXPECT_FALSE(screen.replaceOpen);
}

// With a personality in the engine, the program's copy of the memory is the engine's after every
// turn (a typed line, a rule's answer, her idle talk) and every correction or deletion in the
// replace window: what she learnt is in it, and her replies are not added to it. Without one, the
// copy gains each reply and the oldest line's correction, as it always did.
TEST_F(ChatTurnTest, WithAPersonalityInTheEngineTheMemoryCopyIsTheEnginesWhenReadAfterEachTurnAndCorrection) {
    const std::string marker = "$MEMORY DISPATCH VERSION 3.07";
    struct Step {
        // A step is one action on a rig together with what the memory should be afterwards in both
        // situations. copyWithoutPersonality is empty where the result is not compared, as for the
        // rule's answer, whose text depends on a draw.
        const char* name;
        std::function<void(TurnRig&)> act;
        std::string engineMemory;  // what the engine hands out after the step
        std::string copyWithoutPersonality;
    };
    const std::string learnt = "Old.\r\n\r\nThe weather is nice.\r\n\r\n";
    const Step steps[] = {
        {"a typed line", [](TurnRig& r) { r.engine().replies = {"Old."}; r.type("the weather is nice"); },
         learnt, "Old.\r\n\r\nOld.\r\n\r\n"},
        {"a rule's answer", [](TurnRig& r) { r.type("hello"); }, learnt + "Hi.\r\n\r\n", ""},
        {"the oldest line corrected",
         [](TurnRig& r) {
             r.turn.state().replaceLines = {"Old.", "Middle.", "Newest."};
             r.turn.replaceReply(0, "New.");
         },
         "New.\r\n\r\nThe weather is nice.\r\n\r\n", "New.\r\n\r\n"},
        {"the newest line deleted",
         [](TurnRig& r) {
             r.turn.state().replaceLines = {"Old.", "Middle.", "Newest."};
             r.turn.deleteReply(2);
         },
         "Old.\r\n\r\n", "Old.\r\n\r\n"},
    };
    for (const Step& step : steps) {
        for (const bool held : {true, false}) {
            SCOPED_TRACE(std::string(step.name) + (held ? ", a personality in the engine" : ", none"));
            TurnRig fresh;
            fresh.personality.heldByEngine = held;
            fresh.personality.memoryText = "Old.\r\n\r\n";
            // The text is given with more line ends around the marker than the copy should have,
            // so that the reading has something to tidy.
            fresh.engine().outputs["GetMemoryString"] = step.engineMemory + "\r\n\r\n" + marker + "\r\n\r\n\r\n";
            step.act(fresh);
            // The turn itself never copies the memory out: that would make every turn as slow as
            // the memory is long. The copy is taken when it is read.
            EXPECT_FALSE(fresh.engine().called("GetMemoryString"));
            if (held) {
                // Reading the copy shrinks the line ends: the four before the marker, two of them
                // the memory's own, become two, and the three after it become one.
                EXPECT_EQ(zv::memoryCopy(fresh.engine(), fresh.personality), step.engineMemory + marker + "\r\n");
                EXPECT_TRUE(fresh.engine().called("GetMemoryString"));
            } else if (!step.copyWithoutPersonality.empty()) {
                // Without a personality in the engine the program's own text is the memory, and it
                // has to be right as soon as the step is done, with no call to the engine.
                EXPECT_EQ(fresh.personality.memoryText, step.copyWithoutPersonality);
                EXPECT_FALSE(fresh.engine().called("GetMemoryString"));
            }
        }
    }
}

TEST_F(ChatTurnTest, CorrectionsOfTheOtherLinesGoToTheEngineOnly) {
    // The memory holds exactly the text of the middle slot. It must stay although that reply is
    // corrected, since only the correction at index 0 rewrites the program's copy.
    const std::string memory = "Middle.\r\n\r\n";
    personality.memoryText = memory;
    turn.state().replaceLines = {"Oldest.", "Middle.", "Newest."};
    turn.replaceReply(1, "M2");
    turn.replaceReply(2, "N2");
    turn.replaceReply(2, "");       // an empty replacement line changes nothing
    turn.replaceReply(-1, "none");  // nothing ticked
    EXPECT_EQ(personality.memoryText, memory);
    // Two calls from four attempts: the empty text and the index -1 end before the engine is
    // reached. doneShown counts two for the same reason.
    EXPECT_EQ(engine.names(), (std::vector<std::string>{"ReplacePrevPrevOutMessage", "ReplacePrevOutMessage"}));
    EXPECT_EQ(screen.doneShown, 2);
}

TEST_F(ChatTurnTest, DeletingALineAsksTheEngineToForgetIt) {
    program.talkativeOn = true;
    turn.state().replaceLines = {"", "Middle.", ""};
    screen.replaceOpen = true;
    // An empty slot has nothing to forget, so the call returns false and the window stays open for
    // another choice.
    EXPECT_FALSE(turn.deleteReply(0));
    EXPECT_TRUE(screen.replaceOpen);
    EXPECT_TRUE(turn.deleteReply(1));
    // Deleting is a replacement by an empty text, sent through the same engine call as a
    // correction of that slot. replaceReply refuses an empty text, so deletion has to go its own
    // way.
    EXPECT_EQ(engine.argsOf("ReplacePrevPrevOutMessage"), "\"\"");
    EXPECT_FALSE(screen.replaceOpen);
    EXPECT_EQ(screen.doneShown, 1);
    // Leaving the window starts the idle-talk timer again, which happens because talkativeOn is
    // set above.
    EXPECT_TRUE(screen.idleTalkTimer);
    EXPECT_EQ(turn.state().replaceLines[1], "Middle.");  // the line stays until the next reply
}

TEST_F(ChatTurnTest, OpeningTheReplaceWindowHoldsIdleTalk) {
    // Both the setting and the running timer are needed: the first allows the timer to be started
    // again, and the second makes the stop visible.
    program.talkativeOn = true;
    screen.idleTalkTimer = true;
    turn.onReplaceClicked();
    EXPECT_TRUE(screen.replaceOpen);
    EXPECT_FALSE(screen.idleTalkTimer);
    EXPECT_TRUE(talk.userInterrupted);
    turn.leaveReplaceWindow();
    EXPECT_TRUE(screen.idleTalkTimer);

    TurnRig quiet;  // without idle talk the timer is never touched
    quiet.screen.idleTalkTimer = false;
    quiet.turn.onReplaceClicked();
    quiet.turn.leaveReplaceWindow();
    EXPECT_FALSE(quiet.screen.idleTalkTimer);
}

// ---- The trigger picture ----

TEST_F(ChatTurnTest, RomanceAndAdultWordsOpenOrCloseTheTriggerPicture) {
    // Builds the scene for a row of the table. A frame count of -1 stands for a scene without a
    // trigger sequence, where the alternative background is the only thing that can be shown.
    auto scene = [](bool love, bool ego, int frames) {
        SceneTriggers s;
        s.altPictureAvailable = true;
        s.love = love;
        s.ego = ego;
        s.triggerFrameCount = frames;
        s.altBackgroundPath = "/alt.png";
        return s;
    };
    // A matching reply opens the trigger if automatic triggering is on, start-up is done and there
    // are frames; without frames or before the end of start-up it sets the alternative background.
    // A reply that does not match closes the trigger, but in those same two situations it does
    // nothing. With automatic triggering off the trigger is closed even for a matching reply.
    struct Case {
        SceneTriggers scene;
        bool autoTrig, startupDone;
        std::string reply, event;
    } cases[] = {
        {scene(true, false, 3), true, true, "Take care.", "open trigger"},
        {scene(true, false, 3), true, true, "You are scared.", "open trigger"},
        {scene(false, true, 3), true, true, "hi there", "open trigger"},
        {scene(true, false, 3), true, true, "Nice day.", "close trigger"},
        {scene(true, false, 3), false, true, "Take care.", "close trigger"},
        {scene(true, false, -1), true, true, "A kiss.", "alt background /alt.png"},
        {scene(true, false, 3), true, false, "A kiss.", "alt background /alt.png"},
        {scene(true, false, -1), true, true, "Nice day.", ""},
        {scene(true, false, 3), true, false, "Nice day.", ""},
    };
    for (const Case& c : cases) {
        TurnRig fresh;
        fresh.screen.scene = c.scene;
        fresh.program.triggerWordsOn = c.autoTrig;
        fresh.program.startupDone = c.startupDone;
        fresh.engine().replies = {c.reply};
        // A typed line waits for her greeting: before it, the turn is run as such.
        if (c.startupDone) fresh.type("anything");
        else fresh.turn.runTurn("anything.");
        std::vector<std::string> trigger;
        // Keeps only the events of the picture, so that the rows do not depend on what else the
        // screen reports during a turn.
        for (const std::string& e : fresh.screen.events)
            if (e.find("trigger") != std::string::npos || e.starts_with("alt background")) trigger.push_back(e);
        EXPECT_EQ(trigger, c.event.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.event}) << c.reply;
    }
}

TEST_F(ChatTurnTest, IdeasAndTheManualSwitchInTheTriggerCheck) {
    SceneTriggers s;
    s.altPictureAvailable = true;
    s.triggerFrameCount = 2;
    // love and ego are left unset, so only the idea can open the picture.
    s.idea[3] = true;
    program.triggerWordsOn = true;
    program.ideaTexts[3] = "";  // an enabled idea without text is in every reply
    screen.scene = s;
    rig.type("anything");
    // Showing the reply is the last event of the turn; the trigger was handled before it.
    EXPECT_EQ(screen.events.back().substr(0, 4), "show");
    EXPECT_NE(std::find(screen.events.begin(), screen.events.end(), "open trigger"), screen.events.end());

    TurnRig manual;
    // With the manual picture on, the reply that opened the trigger above must neither open nor
    // close it. Both counts are added so that one check covers the two.
    s.manualPictureOn = true;
    manual.screen.scene = s;
    manual.program.triggerWordsOn = true;
    manual.type("anything");
    EXPECT_EQ(std::count(manual.screen.events.begin(), manual.screen.events.end(), "open trigger") +
                  std::count(manual.screen.events.begin(), manual.screen.events.end(), "close trigger"),
              0);
}

// ---- The chat log ----

TEST_F(ChatTurnTest, TheChatLogNamesWhoeverSpokeTheReplyWithTheTextShown) {
    // In self-talk the speaker changes with each reply, and the log has to name the one who spoke
    // it, not simply the character.
    program.selfTalkOn = true;
    program.talkativeOn = true;
    // After the typed line the user's voice has the floor; self-talk hands the reply to the character.
    engine.replies = {"Hi there."};
    rig.type("the sky");
    EXPECT_EQ(turn.state().chatLog, "Ann: the sky.\r\nZuva: Hi there.\r\n");
    // With the character's voice before it, the reply is the user's line, person-swapped as shown.
    talk.currentSpeaker = zv::Speaker::Character;
    // With talkativeOn left on, the typed line would give the floor back to the user and undo the
    // speaker set above. The reply would then be the character's again.
    program.talkativeOn = false;
    engine.replies = {"I love you"};
    rig.type("more");
    // The switched text also gets its full stop, and the log must repeat it in exactly this form
    // and not as the engine gave it.
    EXPECT_EQ(rig.lastShown(), "You love me.");
    EXPECT_TRUE(turn.state().chatLog.ends_with("Ann: more.\r\nAnn: You love me.\r\n")) << turn.state().chatLog;
}

TEST_F(ChatTurnTest, AUserLineOfAnEmptyNameBeginsWithTheColon) {
    // The name is put before the colon as it is, even when empty, so the line begins with ": " and
    // no substitute name is made up.
    program.userName = "";
    rig.type("x y");
    EXPECT_TRUE(turn.state().chatLog.starts_with(": x y.\r\n"));
}

// ---- Showing the reply ----

TEST_F(ChatTurnTest, InSelfTalkTheUsersTurnsAreSwitchedToTheUsersView) {
    program.selfTalkOn = true;
    talk.currentSpeaker = zv::Speaker::Character;
    engine.replies = {"I love you"};
    rig.type("the sky");
    EXPECT_EQ(talk.currentSpeaker, zv::Speaker::User);
    EXPECT_EQ(rig.lastShown(), "You love me.");
    // The memory keeps the text as it was shown, after the change of person.
    EXPECT_TRUE(personality.memoryText.ends_with("You love me.\r\n\r\n"));
    // The next reply is the character's again and passes unchanged.
    talk.currentReply = "I love you";
    // Called without a new exchange, so only the change of speaker and the display are under test.
    turn.speakReply();
    EXPECT_EQ(talk.currentSpeaker, zv::Speaker::Character);
    EXPECT_EQ(rig.lastShown(), "I love you");
}

// ---- The response-time limit ----

TEST_F(ChatTurnTest, TheTimeLimitForcesTheEngineToReturn) {
    program.replyTimeLimitSeconds = 5;
    int ticks = 0;
    // Stands in for the window's timer: each pass of the message pump gives one tick as long as
    // the response timer runs, so seconds are counted without a clock.
    services.onPump = [&] {
        if (screen.responseTimer) {
            ++ticks;
            turn.onResponseTimeTick();
        }
    };
    engine.searchRunning = 1;
    // A search that only ends when told to, pumping the queue as the engine does.
    engine.duringSearch = [&] {
        // Return has already called ForceReturn once, so the search waits for the count to rise
        // above its value at the start. The cap of 100 passes ends it if the limit never comes.
        const int before = engine.count("ForceReturn");
        for (int i = 0; i < 100 && engine.count("ForceReturn") == before; ++i) services.pumpMessages();
    };
    rig.type("think hard");
    // The fifth tick reaches the limit of 5 and tells the engine to return, which ends the search,
    // and no further tick is given after that.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(engine.count("ForceReturn"), 2);  // Enter, then the limit
    EXPECT_FALSE(screen.responseTimer);
}

TEST_F(ChatTurnTest, ReturnImmediatelyEndsTheWaitWhenNoSearchRuns) {
    // No search is reported as running. Among these cases the wait ends on the second tick only
    // for single replies with a limit of 3 or more; the modes that may take two exchanges wait on,
    // and so do the limits 1 and 2.
    struct Case {
        zv::ReplyMode mode;
        int16_t delay;
        bool stopsOnSecondTick;
    } cases[] = {{zv::ReplyMode::One, 3, true},  {zv::ReplyMode::One, 5, true},
                   {zv::ReplyMode::One, 2, false}, {zv::ReplyMode::One, 1, false},
                   {zv::ReplyMode::Two, 5, false}, {zv::ReplyMode::Random, 5, false}};
    for (const Case& c : cases) {
        TurnRig fresh;
        fresh.program.replyMode = c.mode;
        fresh.program.replyTimeLimitSeconds = c.delay;
        fresh.program.replyAsSoonAsReady = true;
        // Switched on by hand, because no line is entered here and the ticks are given directly.
        fresh.screen.responseTimer = true;
        fresh.turn.onResponseTimeTick();
        fresh.turn.onResponseTimeTick();
        EXPECT_EQ(!fresh.screen.responseTimer, c.stopsOnSecondTick) << zv::replyModeText(c.mode) << c.delay;
        EXPECT_EQ(fresh.talk.replyReady, c.stopsOnSecondTick) << zv::replyModeText(c.mode) << c.delay;
    }
}

TEST_F(ChatTurnTest, TheLimitRepeatsEveryDelayWhileTheTimerRuns) {
    program.replyTimeLimitSeconds = 2;
    // With a limit of 2, ticks 2, 4 and 6 each force a return, and the count starts again from 0
    // after each. Reaching the limit does not stop the timer by itself.
    for (int i = 0; i < 6; ++i) turn.onResponseTimeTick();
    EXPECT_EQ(engine.count("ForceReturn"), 3);
    EXPECT_EQ(talk.replyWaitSeconds, 0);
}

// ---- Idle talk ----

class IdleTalk : public ChatTurnTest {
protected:
    // Runs after the base fixture is built, so the references are already bound. The state set
    // here is that of a character who has just said one reply and may go on by herself.
    void SetUp() override {
        program.talkativeOn = true;
        program.secondsBetweenComments = "8";
        talk.currentReply = "I like you";
        talk.replyRounds = 1;
        screen.idleTalkTimer = true;
    }
    // Ticks the idle-talk timer until it starts the idle send; the number of ticks, or 0 when it never does.
    int ticksUntilTalk(int most = 30) {
        // A return of 0 cannot be mistaken for a tick, since counting starts at 1. The idle send
        // timer has to be off on entry, or the first tick would already look like the start of a
        // comment.
        for (int i = 1; i <= most; ++i) {
            turn.onIdleTalkTick();
            if (screen.idleSendTimer) return i;
        }
        return 0;
    }
};

TEST_F(IdleTalk, TheCharacterTalksOnTheNinthCountedTick) {
    // The seconds set must be exceeded and not just reached: with "8" the eighth tick still waits
    // and the ninth starts the comment.
    EXPECT_EQ(ticksUntilTalk(), 9);
    // The line of her idle turn is her own last reply with the persons switched by the engine; the
    // scripted engine marks that with switched(...).
    EXPECT_EQ(turn.state().idleTalkLine, "switched(I like you)");
    EXPECT_FALSE(talk.inputFromUser);
    EXPECT_FALSE(talk.userInterrupted);
    EXPECT_TRUE(screen.responseTimer);
    EXPECT_EQ(engine.argsOf("SwitchYouMe"), "buffer");
}

TEST_F(IdleTalk, EachHoldingReasonStopsTheCount) {
    // Each entry sets up one reason on a fresh rig. The default flags are queued 40 times because
    // the state has to last through the 20 ticks.
    const std::function<void(TurnRig&)> holds[] = {
        [](TurnRig& r) { r.engine().defaultFlags = std::deque<uint8_t>(40, 1); },
        [](TurnRig& r) { r.screen.news = true; },
        [](TurnRig& r) { r.talk.awaitingAnswer = true; },
        [](TurnRig& r) { r.screen.speaking = true; },
        [](TurnRig& r) { r.screen.options = true; },
        [](TurnRig& r) { r.talk.answeringTypedLine = true; },
        [](TurnRig& r) { r.screen.boxes[InputBox::Main] = "typing"; },
        [](TurnRig& r) {
            r.screen.chatVisible = true;
            r.screen.boxes[InputBox::Chat] = "typing";
        },
        [](TurnRig& r) { r.screen.boxes[InputBox::Fullscreen] = "typing"; },
    };
    for (std::size_t i = 0; i < std::size(holds); ++i) {
        TurnRig fresh;
        fresh.program.secondsBetweenComments = "8";
        holds[i](fresh);
        // Twenty ticks are more than twice what starts a comment, so a reason that merely delayed
        // the count would be noticed. idleSeconds must still be 0 afterwards, which means that
        // counting never began.
        for (int t = 0; t < 20; ++t) fresh.turn.onIdleTalkTick();
        EXPECT_EQ(fresh.talk.idleSeconds, 0) << "hold " << i;
        EXPECT_FALSE(fresh.screen.idleSendTimer) << "hold " << i;
    }
    // Default replies do not hold the character back in self-talk.
    TurnRig self;
    // The same flags as in the first entry, but with self-talk on; the comment starts after the
    // usual nine ticks.
    self.program.selfTalkOn = true;
    self.program.secondsBetweenComments = "8";
    self.engine().defaultFlags = std::deque<uint8_t>(40, 1);
    for (int t = 0; t < 9; ++t) self.turn.onIdleTalkTick();
    EXPECT_TRUE(self.screen.idleSendTimer);
}

// A typed line counts as being answered from its Return until its own turn ends, whatever other
// turn ends meanwhile: while it waits for the reply of a turn before it (a typed line's or her idle
// talk's), while it waits for her greeting, and while her idle comment, already on its way as Return
// went down, runs inside its own turn. Idle talk counts no idle second meanwhile, and the
// unattended close waits.
TEST_F(IdleTalk, ATypedLineHoldsIdleTalkUntilItsOwnTurnEnds) {
    enum class While { ATypedTurnBeforeIt, AnIdleTurnBeforeIt, HerGreeting, AnIdleCommentInItsOwnTurn };
    const std::pair<While, const char*> cases[] = {{While::ATypedTurnBeforeIt, "a typed turn before it"},
                                                   {While::AnIdleTurnBeforeIt, "an idle turn before it"},
                                                   {While::HerGreeting, "her greeting"},
                                                   {While::AnIdleCommentInItsOwnTurn, "an idle comment inside its own turn"}};
    for (const auto& [when, name] : cases) {
        SCOPED_TRACE(name);
        TurnRig r;
        r.program.talkativeOn = true;
        // With "0" a single tick is enough to start a comment, so one tick per check tells whether
        // idle talk is held.
        r.program.secondsBetweenComments = "0";
        r.talk.currentReply = "I like you";
        r.talk.replyRounds = 1;
        // Idle talk, ticked now, counts no second and sends nothing; the line counts as answered.
        const auto idleTalkHeld = [&r] {
            // Both values are reset first, so the answer speaks of this tick alone and not of what
            // an earlier turn left behind.
            r.talk.idleSeconds = 0;
            r.screen.idleSendTimer = false;
            r.turn.onIdleTalkTick();
            return r.talk.answeringTypedLine && r.talk.idleSeconds == 0 && !r.screen.idleSendTimer;
        };
        // The engine's pump runs `step` once, inside the next search.
        const auto duringTheNextSearch = [&r](std::function<void()> step) {
            r.engine().duringSearch = [&r, step] {
                const std::function<void()> once = step;  // this function goes as it is let go
                // Cleared before the step runs, because the step may start another turn, whose
                // search would otherwise call it a second time.
                r.engine().duringSearch = nullptr;
                once();
            };
        };
        // Stays empty until the check has been made. In the last case that happens inside a
        // callback, and an empty value would mean that the search never ran it.
        std::optional<bool> held;
        switch (when) {
            case While::ATypedTurnBeforeIt:
                duringTheNextSearch([&r] { ASSERT_TRUE(r.enter("waiting line")); });
                // The waiting line is entered during this line's search. When type returns, the
                // first turn has ended, and that end must not clear the mark of the line still
                // waiting.
                r.type("first line");
                held = idleTalkHeld();
                break;
            case While::AnIdleTurnBeforeIt:
                r.turn.state().idleTalkLine = "idle line";
                duringTheNextSearch([&r] { ASSERT_TRUE(r.enter("waiting line")); });
                r.turn.onIdleSendTick();
                held = idleTalkHeld();
                break;
            case While::HerGreeting:
                r.program.startupDone = false;
                r.program.userName = "User";
                // Entered before the greeting. The two ticks that follow would normally send it;
                // here they leave it waiting until the five greeting ticks have passed.
                ASSERT_TRUE(r.enter("Sam"));
                r.turn.onSendTick(InputBox::Main);
                r.turn.onSendTick(InputBox::Main);
                for (int tick = 0; tick < 5; ++tick) r.turn.onGreetingTick();
                ASSERT_TRUE(r.program.startupDone);
                held = idleTalkHeld();
                break;
            case While::AnIdleCommentInItsOwnTurn:
                r.turn.state().idleTalkLine = "idle line";
                // The comment was already on its way when Return went down, so its tick can still
                // arrive while the typed line is being answered.
                r.screen.idleSendTimer = true;
                ASSERT_TRUE(r.enter("typed line"));
                // The check is made after the idle tick has returned and while the typed line's
                // own turn still runs. The references captured here stay valid, because the search
                // runs within this round of the loop.
                duringTheNextSearch([&] {
                    r.turn.onIdleSendTick();
                    held = idleTalkHeld();
                });
                r.turn.onSendTick(InputBox::Main);
                r.turn.onSendTick(InputBox::Main);
                break;
        }
        ASSERT_TRUE(held.has_value());
        EXPECT_TRUE(*held);
        // Sends whatever is still waiting. Only after that may the mark be off, which shows that
        // it ends with the line's own turn and is not left on.
        for (int tick = 0; tick < 10 && r.screen.sendTimers[InputBox::Main]; ++tick) r.turn.onSendTick(InputBox::Main);
        EXPECT_TRUE(r.enteredLinesAllSent());
        EXPECT_FALSE(r.talk.answeringTypedLine);
    }
}

TEST_F(IdleTalk, YourTurnStopsIdleTalk) {
    // The words are found inside the reply and in capitals. They not only hold the count but
    // switch the idle-talk timer off, so it needs something else to start it again.
    talk.currentReply = "Now it's YOUR TURN.";
    EXPECT_EQ(ticksUntilTalk(), 0);
    EXPECT_FALSE(screen.idleTalkTimer);
}

TEST_F(IdleTalk, TheLineComesFromTheSecondReplyWhenThereIsOne) {
    // The second reply is used only when there were two rounds and it is not empty; otherwise the
    // line comes from the current reply. This keeps a second reply left from an earlier turn from
    // being taken up after a single exchange.
    struct Case {
        int rounds;
        std::string second, line;
    } cases[] = {{2, "Second.", "switched(Second.)"}, {2, "", "switched(I like you)"}, {0, "Second.", "switched(I like you)"}};
    for (const Case& c : cases) {
        TurnRig fresh;
        fresh.program.secondsBetweenComments = "0";
        fresh.talk.currentReply = "I like you";
        fresh.talk.replyRounds = c.rounds;
        fresh.talk.secondReply = c.second;
        fresh.turn.onIdleTalkTick();
        EXPECT_EQ(fresh.turn.state().idleTalkLine, c.line) << c.rounds << c.second;
    }
}

TEST_F(IdleTalk, ASwitchedLineLongerThanItsTenBlanksArrivesWhole) {
    // Makes the result three times as long as the text handed over. 300 letters and the ten blanks
    // added to them are 310 characters, so 930 must come back, far more than the ten blanks leave
    // room for.
    engine.switchPerson = [](const std::string& t) { return t + t + t; };
    talk.currentReply = std::string(300, 'w');
    program.secondsBetweenComments = "0";
    turn.onIdleTalkTick();
    EXPECT_EQ(turn.state().idleTalkLine.size(), 3 * 310u);
}

TEST_F(IdleTalk, TheIdleTurnDoesNotRunTheUserRulesOnTheOldLine) {
    // The user's last line is still there when she talks by herself. If the user rules ran on it,
    // the reply rule for "bye" would answer in place of the engine.
    talk.currentInput = "bye.";
    talk.lastInput = "bye";
    loadReplyRules(turn.state().replyRules, std::string("bye#The rule says bye.\r\n"));
    engine.replies = {"Engine idle reply."};
    ASSERT_EQ(ticksUntilTalk(), 9);
    turn.onIdleSendTick();
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"switched(I like you)"});
    EXPECT_EQ(rig.lastShown(), "Engine idle reply.");
    // Although the user rules are passed over, the sequencer is stepped as in a typed turn.
    EXPECT_EQ(screen.sequenceSteps, 1);  // the sequencer still counts the turn
    EXPECT_TRUE(engine.called("LearningDisable"));
    EXPECT_FALSE(engine.called("LearningEnable"));
    EXPECT_FALSE(screen.idleSendTimer);
    EXPECT_EQ(turn.state().idleSendTicks, 0);
}

TEST_F(IdleTalk, TicksDuringTheIdleTurnSendNothing) {
    ASSERT_EQ(ticksUntilTalk(), 9);
    // The search lets the same timer tick once more while its turn is under way. That inner tick
    // must not start a second exchange, and the single delivery shows that it did not.
    engine.duringSearch = [&] { turn.onIdleSendTick(); };  // the pump lets the send timer tick again
    turn.onIdleSendTick();
    EXPECT_EQ(engine.delivered.size(), 1u);
    // With no line to send, a tick only switches the timer off; the count of deliveries stays
    // where it was.
    turn.state().idleTalkLine.clear();
    screen.idleSendTimer = true;
    turn.onIdleSendTick();
    EXPECT_FALSE(screen.idleSendTimer);
    EXPECT_EQ(engine.delivered.size(), 1u);
}

TEST_F(IdleTalk, TheNextCommentComesWhenTheSecondsSinceTheReplyPassAgain) {
    engine.replies = {"R1.", "R2."};
    ASSERT_EQ(ticksUntilTalk(), 9);
    turn.onIdleSendTick();
    // The reply of the idle turn sets the seconds since the reply back to 0, and from there the
    // next comment needs its nine ticks again.
    EXPECT_EQ(talk.idleSecondsSinceReply, 0);
    screen.idleSendTimer = false;
    EXPECT_EQ(ticksUntilTalk(), 9);  // idleSeconds kept counting; the reply's seconds decide
}

TEST_F(IdleTalk, ThePauseButtonHoldsAndResumesIdleTalk) {
    // One button does both: the first click stops the timer and marks the pause, and the second
    // click starts the timer again.
    turn.onIdleTalkPauseClicked();
    EXPECT_TRUE(screen.paused);
    EXPECT_FALSE(screen.idleTalkTimer);
    EXPECT_TRUE(talk.idleTalkPaused);
    turn.onIdleTalkPauseClicked();
    EXPECT_FALSE(screen.paused);
    EXPECT_TRUE(screen.idleTalkTimer);

    // Without idle talk switched on the button changes neither the timer nor the display, however
    // often it is clicked.
    TurnRig quiet;
    quiet.turn.onIdleTalkPauseClicked();
    quiet.turn.onIdleTalkPauseClicked();
    EXPECT_FALSE(quiet.screen.idleTalkTimer);
    EXPECT_FALSE(quiet.screen.paused);
}

TEST_F(IdleTalk, ATypedLineStartsIdleTalkAgain) {
    // The timer is off, as it would be after she had passed the turn to the user; a typed line is
    // what brings it back.
    screen.idleTalkTimer = false;
    rig.type("back again");
    EXPECT_TRUE(screen.idleTalkTimer);
    EXPECT_EQ(talk.currentSpeaker, zv::Speaker::Character);
}

}  // namespace
}  // namespace zv::chat
