// Whole chat turns without a window: the input road, the rule chain, the engine exchange and what
// follows it, against a scripted engine, a set clock and set random numbers.
#include <gtest/gtest.h>

#include "chat/chat_text.h"
#include "chat_fakes.h"

namespace zv::chat {
namespace {

using chattest::TurnRig;

class ChatTurnTest : public ::testing::Test {
protected:
    TurnRig rig;
    Module1Vars& v = rig.v;
    chattest::FakeServices& services = rig.services;
    chattest::RecordingScreen& screen = rig.screen;
    ChatTurn& turn = rig.turn;
    chattest::ScriptedEngine& engine = rig.engine();

    ChatTurnTest() { zvtest::presenter().shown.clear(); }
    void withRandoms(std::initializer_list<double> values) { services.randoms.assign(values); }
};

TEST_F(ChatTurnTest, ATypedLineIsAnsweredByTheEngineShownLoggedAndRemembered) {
    v.MemoryText = "Old.\r\n\r\n";
    engine.replies = {"Nice to hear."};
    rig.type("the weather is nice");

    EXPECT_EQ(engine.delivered, std::vector<std::string>{"the weather is nice."});
    EXPECT_EQ(engine.names(), (std::vector<std::string>{"ForceReturn", "LearningEnable", "DeliverMessage",
                                                        "GetFinalOutMessage", "GetLastRelevance"}));
    EXPECT_EQ(v.OutMessage, "Nice to hear.");
    EXPECT_EQ(rig.lastShown(), "Nice to hear.");
    EXPECT_EQ(turn.state().chatLog, "Ann: the weather is nice.\r\nZuva: Nice to hear.\r\n");
    EXPECT_EQ(v.MemoryText, "Old.\r\n\r\nNice to hear.\r\n\r\n");
    EXPECT_EQ(v.PreviousReply, "Nice to hear.");
    EXPECT_EQ(v.LastEngineReply, "Nice to hear.");
    EXPECT_EQ(v.LastRelevance, "12.34");
    EXPECT_EQ(screen.relevances, std::vector<std::string>{"12.34"});
    EXPECT_EQ(turn.state().replaceLines[2], "Nice to hear.");
    EXPECT_EQ(screen.wordImages, std::vector<std::string>{"Nice to hear."});
    EXPECT_EQ(screen.sequenceSteps, 1);
    EXPECT_EQ(screen.sceneLoads, 1);
    EXPECT_EQ(screen.dreamSteps, 1);
    EXPECT_TRUE(screen.boxes[InputBox::Main].empty());
    EXPECT_FALSE(screen.responseTimer);
    EXPECT_FALSE(screen.thinking);
    EXPECT_FALSE(screen.sendTimers[InputBox::Main]);
    EXPECT_FALSE(v.UserTyped);
    EXPECT_TRUE(v.InputFromUser);
    EXPECT_EQ(v.ResponseSeconds, 0);
    EXPECT_GE(screen.unlocks, 1);
}

TEST_F(ChatTurnTest, TheSendTimerShowsTheIndicatorFirstAndSendsOnItsSecondTick) {
    screen.boxes[InputBox::Main] = "a line\n";
    turn.Text2_KeyUp(InputBox::Main, kEnterKey);
    EXPECT_TRUE(v.UserTyped);
    EXPECT_TRUE(screen.responseTimer);
    EXPECT_TRUE(screen.sendTimers[InputBox::Main]);
    turn.Timer25_Timer(InputBox::Main);
    EXPECT_TRUE(screen.thinking);
    EXPECT_TRUE(engine.delivered.empty());
    turn.Timer25_Timer(InputBox::Main);
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"a line."});
    EXPECT_FALSE(screen.sendTimers[InputBox::Main]);
}

TEST_F(ChatTurnTest, OtherKeysDoNotSendAndTheOptionsWindowBlocksEveryKey) {
    turn.Text2_KeyUp(InputBox::Main, 'A');
    EXPECT_FALSE(v.UserTyped);
    EXPECT_TRUE(services.messages.empty());
    screen.options = true;
    turn.Text2_KeyUp(InputBox::Main, 'A');
    turn.Text2_KeyUp(InputBox::Main, kEnterKey);
    EXPECT_EQ(services.messages, std::vector<std::string>(2, kCloseOptionsMessage));
    EXPECT_FALSE(v.UserTyped);
    EXPECT_FALSE(screen.sendTimers[InputBox::Main]);
    EXPECT_FALSE(engine.called("ForceReturn"));
}

TEST(SendStepCleaning, EndMarksAndDoubledMarks) {
    struct Case {
        std::string line, expected;
    } cases[] = {
        {"hi", "hi."},           {"What?", "What?"},       {"Wow!", "Wow!"},       {"Well,. ok", "Well. ok."},
        {" hello", "hello."},    {"  two", " two."},       {"see ./ that", "see . that."},
        {"odd /. end", "odd . end."}, {"", "."},            {"x.,y", "x.y."},
    };
    for (const Case& c : cases) EXPECT_EQ(cleanEndOfLine(c.line), c.expected) << "'" << c.line << "'";
}

TEST_F(ChatTurnTest, AnEmptyOrOneLetterLineStandsForThePreviousReply) {
    for (const std::string typed : {"", "k"}) {
        v.PreviousReply = "I like tea";
        engine.delivered.clear();
        rig.type(typed);
        ASSERT_EQ(engine.delivered.size(), 1u) << typed;
        EXPECT_EQ(engine.delivered[0], "I like tea.") << typed;
    }
}

TEST_F(ChatTurnTest, TheSpellingTableCorrectsTheLineBeforeEverythingElse) {
    loadSpellTable(turn.state().spelling, std::string("teh#the\r\nur#you are\r\n"));
    rig.type("TEH cat says ur ok");
    EXPECT_EQ(v.LastInput, "the cat says you are ok");
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"the cat says you are ok."});
    EXPECT_TRUE(turn.state().chatLog.starts_with("Ann: the cat says you are ok.\r\n"));
}

TEST_F(ChatTurnTest, TheDetachedChatWindowRunsTheSameRoad) {
    loadSpellTable(turn.state().spelling, std::string("teh#the\r\n"));
    rig.type("teh end", InputBox::Chat);
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"the end."});
    EXPECT_TRUE(screen.boxes[InputBox::Chat].empty());
    EXPECT_EQ(v.LastInput, "the end");
}

TEST_F(ChatTurnTest, FullScreenAndRoomBoxesSkipTheSpellingAndKeepLastInput) {
    loadSpellTable(turn.state().spelling, std::string("teh#the\r\n"));
    v.LastInput = "earlier";
    rig.type("  teh end", InputBox::Fullscreen);
    EXPECT_EQ(engine.delivered.back(), " teh end.");
    EXPECT_EQ(v.LastInput, "earlier");
    screen.options = true;  // the room's box does not ask about the Options window
    rig.type("teh room", InputBox::Room3D);
    EXPECT_EQ(engine.delivered.back(), "teh room.");
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(ChatTurnTest, TypingMarksTheUserAsInterruptingInTheMainBoxOnly) {
    v.IdleSeconds = 7;
    turn.Text2_Change(InputBox::Main, false);
    EXPECT_EQ(v.IdleSeconds, 0);
    EXPECT_TRUE(v.UserInterrupted);
    turn.Text2_Change(InputBox::Main, true);
    EXPECT_FALSE(v.UserInterrupted);

    v.IdleSeconds = 7;
    turn.Text2_Change(InputBox::Chat, true);
    EXPECT_EQ(v.IdleSeconds, 7);
    v.UserInterrupted = true;
    turn.Text2_Change(InputBox::Chat, false);
    EXPECT_EQ(v.IdleSeconds, 0);
    EXPECT_TRUE(v.UserInterrupted);
}

TEST_F(ChatTurnTest, TheUsersVoiceSpeaksTheLineBeforeItIsLoggedAndAnswered) {
    v.ChatWithUserVoice = true;
    rig.type("speak me");
    ASSERT_FALSE(screen.events.empty());
    EXPECT_EQ(screen.events.front(), "speak user line");
}

// ---- The small-talk rules ----

struct RuleCase {
    std::string line;
    std::vector<double> randoms;
    std::string reply;  // "" = the engine answers
};

TEST_F(ChatTurnTest, SmallTalkRulesAnswerWithTheirLiteralReplies) {
    const RuleCase cases[] = {
        {"hello there", {0}, "Hi babe."},
        {"Hey", {0.95}, "Hello, I hope you feel like talking."},
        {"history is fun", {0.15}, "Hello baby."},
        {"greets", {0.45}, "Hi baby."},
        {"bye now", {0}, "Please don't go."},
        {"Goodbye", {0.95}, "See you later."},
        {"I must go, cya", {0.35}, "We'll chat later."},
        {"talk to you later", {0.65}, "Do you have to go?"},
        {"Bye.", {}, ""},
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
        fresh.services.randoms.assign(c.randoms.begin(), c.randoms.end());
        fresh.type(c.line);
        if (c.reply.empty()) {
            EXPECT_EQ(fresh.engine().delivered.size(), 1u) << c.line;
        } else {
            EXPECT_TRUE(fresh.engine().delivered.empty()) << c.line;
            EXPECT_EQ(fresh.lastShown(), c.reply) << c.line;
        }
    }
}

TEST_F(ChatTurnTest, EveryEntryOfEachReplyListIsDrawnWithItsShare) {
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
            fresh.services.randoms = {(static_cast<double>(i) + 0.5) / static_cast<double>(n)};
            fresh.type(list.line);
            EXPECT_EQ(fresh.lastShown(), list.replies[i]) << list.line << " #" << i;
        }
    }
}

TEST_F(ChatTurnTest, NameRulesLearnTheUsersName) {
    struct Case {
        std::string previousReply, line;
        std::vector<double> randoms;
        std::string name, reply;
    } cases[] = {
        {"", "My name is Bob", {0}, "Bob", "Hi Bob. Where have you been?"},
        {"", "my name is ann", {0.1}, "Ann", "Hi Ann. I am glad you are here."},
        {"", "You are speaking to Carl", {0.99}, "Carl", "Hi Carl. I am so excited to be talking with you Carl"},
        {"", "It is me Dan", {0.3}, "Dan", "Hi Dan. Its about time."},
        {"", "My name is J.R. Smith.", {0}, "J", "Hi J. Where have you been?"},
        {kFirstTimeQuestion, "Hello.", {0}, "Hello", "Hi Hello. Where have you been?"},
        {kFirstTimeQuestion, "Bob!", {0}, "Bob!", "Hi Bob!. Where have you been?"},
        {kFirstTimeQuestion, "...bob", {0}, "bob", "Hi bob. Where have you been?"},
    };
    for (const Case& c : cases) {
        TurnRig fresh;
        fresh.v.PreviousReply = c.previousReply;
        fresh.services.randoms.assign(c.randoms.begin(), c.randoms.end());
        fresh.type(c.line);
        EXPECT_EQ(fresh.v.UserName, c.name) << c.line;
        EXPECT_EQ(fresh.screen.enteredNames, std::vector<std::string>{c.name}) << c.line;
        EXPECT_EQ(fresh.lastShown(), c.reply) << c.line;
        EXPECT_TRUE(fresh.v.AwaitingAnswer) << c.line;
        EXPECT_TRUE(fresh.engine().delivered.empty()) << c.line;
    }
}

TEST_F(ChatTurnTest, ANameThatIsNoValidPatternNeverRaisesAnError) {
    v.UserName = "[Ann";
    rig.type("My name is [Ann");  // the stored name, taken as a pattern, matches nothing
    EXPECT_EQ(rig.lastShown().rfind("Hi [Ann.", 0), 0u);
    rig.type("It is [Ann.");
    EXPECT_FALSE(rig.lastShown().empty());
    EXPECT_TRUE(zvtest::presenter().shown.empty());
}

TEST_F(ChatTurnTest, TheRuleChainRunsInItsOrder) {
    loadISayRules(turn.state().isay, std::string("bye#ISay wins.\r\n"));
    rig.type("bye bye");
    EXPECT_EQ(rig.lastShown(), "ISay wins.");
    EXPECT_EQ(screen.sequenceSteps, 0);  // the first answer ends the chain before the sequencer

    TurnRig first;
    first.v.PreviousReply = kFirstTimeQuestion;
    first.type("Hello");  // the name rule comes before the greetings
    EXPECT_EQ(first.v.UserName, "Hello");
    EXPECT_EQ(first.screen.sequenceSteps, 1);
}

TEST_F(ChatTurnTest, ARuleAnswerSkipsTheEngineAndItsFollowersButIsShownAndRemembered) {
    v.ReplyRounds = 2;
    v.SecondReply = "Kept.";
    v.LastEngineReply = "Engine said this.";
    turn.state().replaceLines = {"a", "b", "c"};
    withRandoms({0});
    rig.type("hello");
    EXPECT_TRUE(engine.delivered.empty());
    EXPECT_FALSE(engine.called("GetFinalOutMessage"));
    EXPECT_EQ(v.OutMessage, "Hi babe.");
    EXPECT_EQ(v.MemoryText, "Hi babe.\r\n\r\n");
    EXPECT_EQ(v.ReplyRounds, 2);
    EXPECT_EQ(v.SecondReply, "Kept.");
    EXPECT_EQ(v.LastEngineReply, "Engine said this.");
    EXPECT_EQ(v.PreviousReply, "Engine said this.");
    EXPECT_EQ(turn.state().chatLog, "Ann: hello.\r\n");
    EXPECT_EQ(turn.state().replaceLines, (std::array<std::string, 3>{"a", "b", "c"}));
    EXPECT_TRUE(screen.wordImages.empty());
    EXPECT_EQ(screen.dreamSteps, 1);
}

TEST_F(ChatTurnTest, ISayRulesMatchTheCorrectedLineWithoutItsEndMark) {
    loadISayRules(turn.state().isay, std::string("the end#Fin.\r\nend.#Never.\r\n"));
    loadSpellTable(turn.state().spelling, std::string("teh#the\r\n"));
    rig.type("teh END");
    EXPECT_EQ(rig.lastShown(), "Fin.");
    EXPECT_EQ(turn.state().isay.LastISayAnswer, "Fin.");
}

TEST_F(ChatTurnTest, TheGreetingFollowsTheTimeOfDay) {
    struct Case {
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
        fresh.v.StartupDone = false;
        fresh.services.seconds = c.seconds;
        for (int tick = 0; tick < 5; ++tick) fresh.turn.Timer11_Timer();
        EXPECT_EQ(fresh.lastShown(), c.greeting) << c.seconds;
        EXPECT_EQ(fresh.v.PreviousReply, c.greeting);
        EXPECT_TRUE(fresh.v.PendingReply.empty());
        EXPECT_TRUE(fresh.v.AwaitingAnswer);
    }
}

TEST_F(ChatTurnTest, TheStartUpGreetingAsksForTheNameWhileItIsUser) {
    v.UserName = "User";
    v.StartupDone = false;
    screen.mainVisible = false;
    turn.Timer11_Timer();  // not shown yet: nothing counts
    screen.mainVisible = true;
    for (int tick = 0; tick < 4; ++tick) turn.Timer11_Timer();
    EXPECT_TRUE(screen.shownReplies.empty());
    turn.Timer11_Timer();
    EXPECT_EQ(rig.lastShown(), kFirstTimeQuestion);
    EXPECT_TRUE(v.AwaitingAnswer);
    EXPECT_TRUE(v.StartupDone);
    EXPECT_EQ(screen.introSounds, 1);
    EXPECT_FALSE(screen.greetingTimer);
    EXPECT_TRUE(engine.calls.empty());  // the greeting asks no engine
    EXPECT_TRUE(turn.state().chatLog.empty());
    EXPECT_TRUE(v.MemoryText.empty());
    // The next line is taken as the name.
    rig.type("Mia");
    EXPECT_EQ(v.UserName, "Mia");
}

// ---- Words the character does not know, and teaching ----

TEST_F(ChatTurnTest, TheNewWordQuestionAsksAboutTheFirstUnknownToken) {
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
        fresh.v.TeachingOn = true;
        fresh.v.MemoryText = c.memory;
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
        std::string line, related;
    } cases[] = {
        {"forest=woods", "%forest{|woods|\r\n%woods{|forest|\r\n\r\n"},
        {"forest = woods", ""},
        {"Is a cat=dog?", ""},
        {"I think cat=dog.", "%'i think cat'{|dog|\r\n%dog{|'i think cat'|\r\n\r\n"},
        {"a=b=c.", "%a{|b=c|\r\n%b=c{|a|\r\n\r\n"},
        {"Love Relates To heart.", "%love{|heart|\r\n%heart{|love|\r\n\r\n"},
        {"x relates to y=z", "%x{|y=z|\r\n%y=z{|x|\r\n\r\n"},
    };
    for (const Case& c : cases) {
        TurnRig fresh;
        fresh.type(c.line);
        EXPECT_EQ(fresh.v.RelatedWordsText, c.related) << c.line;
        EXPECT_EQ(fresh.engine().delivered.size(), 1u) << c.line;  // the engine still hears the line
    }
}

TEST_F(ChatTurnTest, RepeatedTeachingLeavesOneEmptyLineAndAGreetingTeachesNothing) {
    v.RelatedWordsText = "%sun{|moon|\r\n";
    rig.type("forest=woods");
    rig.type("forest=woods");
    rig.type("sun=star");
    EXPECT_EQ(v.RelatedWordsText, "%sun{|moon|star|\r\n%forest{|woods|\r\n%woods{|forest|\r\n%star{|sun|\r\n\r\n");
    withRandoms({0});
    rig.type("hi=hello");
    EXPECT_EQ(v.RelatedWordsText.find("hello"), std::string::npos);
}

// ---- Reply modes ----

TEST_F(ChatTurnTest, ReplyModeTwoJoinsTwoExchanges) {
    v.ReplyMode = "2";
    engine.replies = {"Hello there.", "Nice day."};
    rig.type("good day");
    EXPECT_EQ(engine.delivered, (std::vector<std::string>{"good day.", "Hello there."}));
    EXPECT_EQ(v.OutMessage, "Hello there. Nice day.");
    EXPECT_EQ(v.SecondReply, "Nice day.");
    EXPECT_EQ(v.ReplyRounds, 2);
    EXPECT_EQ(turn.state().replaceLines, (std::array<std::string, 3>{"", "Nice day.", "Hello there. Nice day."}));
}

TEST_F(ChatTurnTest, ReplyModeTwoKeepsTheFirstReplyWhenAnExchangeFallsBackToADefault) {
    struct Case {
        std::deque<uint8_t> flags;
        std::size_t exchanges;
    } cases[] = {{{1}, 1}, {{0, 1}, 2}};
    for (const Case& c : cases) {
        TurnRig fresh;
        fresh.v.ReplyMode = "2";
        fresh.v.SecondReply = "Earlier.";
        fresh.engine().replies = {"First.", "Second."};
        fresh.engine().defaultFlags = c.flags;
        fresh.type("anything");
        EXPECT_EQ(fresh.engine().delivered.size(), c.exchanges);
        EXPECT_EQ(fresh.v.OutMessage, "First.");
        EXPECT_EQ(fresh.v.SecondReply, "Earlier.");
    }
}

TEST_F(ChatTurnTest, ReplyModeRTakesOneOrTwoExchangesByTheDraw) {
    for (double draw : {0.2, 0.7}) {
        TurnRig fresh;
        fresh.v.ReplyMode = "R";
        fresh.services.randoms = {draw};
        fresh.type("anything");
        EXPECT_EQ(fresh.engine().delivered.size(), draw < 0.5 ? 1u : 2u);
        EXPECT_EQ(fresh.v.ReplyRounds, draw < 0.5 ? 1 : 2);
    }
}

TEST_F(ChatTurnTest, AnUnknownReplyModeAsksNothingAndSaysTheLastReplyAgain) {
    v.ReplyMode = "";
    v.OutMessage = "Said before.";
    rig.type("anything");
    EXPECT_TRUE(engine.delivered.empty());
    EXPECT_EQ(rig.lastShown(), "Said before.");
    EXPECT_EQ(v.MemoryText, "Said before.\r\n\r\n");
}

TEST_F(ChatTurnTest, ReplyBuffersHoldTheEnginesLongestReplyWhole) {
    const std::string longest(kReplyBufferSize - 1, 'r');
    engine.replies = {longest};
    rig.type("anything");
    EXPECT_EQ(v.OutMessage, longest);
}

// ---- The learning switch ----

TEST_F(ChatTurnTest, TheLearningSwitchFollowsTheSettingAndIdleTalkNeverLearns) {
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
        fresh.v.LearningSetting = c.setting;
        fresh.v.InputFromUser = c.typed;
        fresh.turn.CPPEngineStart("a line.");
        std::vector<std::string> learning;
        for (const std::string& n : fresh.engine().names())
            if (n.starts_with("Learning")) learning.push_back(n);
        EXPECT_EQ(learning, c.calls) << c.setting << " " << c.typed;
    }
}

// ---- Replies the user may correct ----

TEST_F(ChatTurnTest, TheReplaceListShiftsByReplyMode) {
    engine.replies = {"A", "B", "C", "D"};
    for (const char* line : {"one", "two", "three", "four"}) rig.type(line);
    EXPECT_EQ(turn.state().replaceLines, (std::array<std::string, 3>{"B", "C", "D"}));

    v.ReplyMode = "2";
    turn.state().replaceLines = {"X", "Y", "Z"};
    engine.replies = {"P", "Q"};
    rig.type("five");
    EXPECT_EQ(turn.state().replaceLines, (std::array<std::string, 3>{"Y", "Q", "P Q"}));

    v.ReplyMode = "R";
    services.randoms = {0.1};
    engine.replies = {"S"};
    rig.type("six");
    EXPECT_EQ(turn.state().replaceLines, (std::array<std::string, 3>{"Q", "P Q", "S"}));
}

TEST_F(ChatTurnTest, CorrectingTheOldestReplyRewritesOnlyThatWholeMemoryEntry) {
    v.MemoryText = "Hi there.\r\n\r\nOh hi there. you\r\n\r\nHI THERE.\r\n\r\n";
    turn.state().replaceLines = {"Hi there.", "Middle.", "Newest."};
    turn.ReplaceDoIt(0, "Hello.");
    EXPECT_EQ(v.MemoryText, "Hello.\r\n\r\nOh hi there. you\r\n\r\nHello.\r\n\r\n");
    EXPECT_EQ(engine.names(), std::vector<std::string>{"ReplacePrevPrevPrevOutMessage"});
    EXPECT_EQ(engine.argsOf("ReplacePrevPrevPrevOutMessage"), "\"Hello.\"");
    EXPECT_EQ(screen.doneShown, 1);
    EXPECT_FALSE(screen.replaceOpen);
}

TEST_F(ChatTurnTest, CorrectionsOfTheOtherLinesGoToTheEngineOnly) {
    const std::string memory = "Middle.\r\n\r\n";
    v.MemoryText = memory;
    turn.state().replaceLines = {"Oldest.", "Middle.", "Newest."};
    turn.ReplaceDoIt(1, "M2");
    turn.ReplaceDoIt(2, "N2");
    turn.ReplaceDoIt(2, "");       // an empty replacement line changes nothing
    turn.ReplaceDoIt(-1, "none");  // nothing ticked
    EXPECT_EQ(v.MemoryText, memory);
    EXPECT_EQ(engine.names(), (std::vector<std::string>{"ReplacePrevPrevOutMessage", "ReplacePrevOutMessage"}));
    EXPECT_EQ(screen.doneShown, 2);
}

TEST_F(ChatTurnTest, DeletingALineAsksTheEngineToForgetIt) {
    v.AutoTalkMode = true;
    turn.state().replaceLines = {"", "Middle.", ""};
    screen.replaceOpen = true;
    EXPECT_FALSE(turn.ReplaceDelete(0));
    EXPECT_TRUE(screen.replaceOpen);
    EXPECT_TRUE(turn.ReplaceDelete(1));
    EXPECT_EQ(engine.argsOf("ReplacePrevPrevOutMessage"), "\"\"");
    EXPECT_FALSE(screen.replaceOpen);
    EXPECT_EQ(screen.doneShown, 1);
    EXPECT_TRUE(screen.idleTalkTimer);
    EXPECT_EQ(turn.state().replaceLines[1], "Middle.");  // the line stays until the next reply
}

TEST_F(ChatTurnTest, OpeningTheReplaceWindowHoldsIdleTalk) {
    v.AutoTalkMode = true;
    screen.idleTalkTimer = true;
    turn.Image5_Click();
    EXPECT_TRUE(screen.replaceOpen);
    EXPECT_FALSE(screen.idleTalkTimer);
    EXPECT_TRUE(v.UserInterrupted);
    turn.ReplaceExit();
    EXPECT_TRUE(screen.idleTalkTimer);

    TurnRig quiet;  // without idle talk the timer is never touched
    quiet.screen.idleTalkTimer = false;
    quiet.turn.Image5_Click();
    quiet.turn.ReplaceExit();
    EXPECT_FALSE(quiet.screen.idleTalkTimer);
}

// ---- The trigger picture ----

TEST_F(ChatTurnTest, RomanceAndAdultWordsOpenOrCloseTheTriggerPicture) {
    auto scene = [](bool love, bool ego, int frames) {
        SceneTriggers s;
        s.altPictureAvailable = true;
        s.love = love;
        s.ego = ego;
        s.triggerFrameCount = frames;
        s.altBackgroundPath = "/alt.png";
        return s;
    };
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
        fresh.v.AutoTrig = c.autoTrig;
        fresh.v.StartupDone = c.startupDone;
        fresh.engine().replies = {c.reply};
        fresh.type("anything");
        std::vector<std::string> trigger;
        for (const std::string& e : fresh.screen.events)
            if (e.find("trigger") != std::string::npos || e.starts_with("alt background")) trigger.push_back(e);
        EXPECT_EQ(trigger, c.event.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.event}) << c.reply;
    }
}

TEST_F(ChatTurnTest, IdeasAndTheManualSwitchInTheTriggerCheck) {
    SceneTriggers s;
    s.altPictureAvailable = true;
    s.triggerFrameCount = 2;
    s.idea[3] = true;
    v.AutoTrig = true;
    v.IdeaText[3] = "";  // an enabled idea without text is in every reply
    screen.scene = s;
    rig.type("anything");
    EXPECT_EQ(screen.events.back().substr(0, 4), "show");
    EXPECT_NE(std::find(screen.events.begin(), screen.events.end(), "open trigger"), screen.events.end());

    TurnRig manual;
    s.manualPictureOn = true;
    manual.screen.scene = s;
    manual.v.AutoTrig = true;
    manual.type("anything");
    EXPECT_EQ(std::count(manual.screen.events.begin(), manual.screen.events.end(), "open trigger") +
                  std::count(manual.screen.events.begin(), manual.screen.events.end(), "close trigger"),
              0);
}

// ---- The chat log ----

TEST_F(ChatTurnTest, TheChatLogNamesTheUserWhenTheReplyIsTheUsersLine) {
    v.SelfTalkMode = true;
    v.AutoTalkMode = true;
    engine.replies = {"Hi there."};
    rig.type("the sky");
    EXPECT_EQ(turn.state().chatLog, "Ann: the sky.\r\nAnn: Hi there.\r\n");
}

TEST_F(ChatTurnTest, AUserLineOfAnEmptyNameBeginsWithTheColon) {
    v.UserName = "";
    rig.type("x y");
    EXPECT_TRUE(turn.state().chatLog.starts_with(": x y.\r\n"));
}

// ---- Showing the reply ----

TEST_F(ChatTurnTest, InSelfTalkTheUsersTurnsAreSwitchedToTheUsersView) {
    v.SelfTalkMode = true;
    v.CurrentSpeaker = "Zuva";
    engine.replies = {"I love you"};
    rig.type("the sky");
    EXPECT_EQ(v.CurrentSpeaker, "User");
    EXPECT_EQ(rig.lastShown(), "You love me.");
    EXPECT_TRUE(v.MemoryText.ends_with("You love me.\r\n\r\n"));
    // The next reply is the character's again and passes unchanged.
    v.OutMessage = "I love you";
    turn.SpeakOutMessage();
    EXPECT_EQ(v.CurrentSpeaker, "Zuva");
    EXPECT_EQ(rig.lastShown(), "I love you");
}

// ---- The response-time limit ----

TEST_F(ChatTurnTest, TheTimeLimitForcesTheEngineToReturn) {
    v.MessageDelay = 5;
    int ticks = 0;
    services.onPump = [&] {
        if (screen.responseTimer) {
            ++ticks;
            turn.ResponseTimeTimer_Timer();
        }
    };
    engine.searchRunning = 1;
    // A search that only ends when told to, pumping the queue as the engine does.
    engine.duringSearch = [&] {
        const int before = engine.count("ForceReturn");
        for (int i = 0; i < 100 && engine.count("ForceReturn") == before; ++i) services.pumpMessages();
    };
    rig.type("think hard");
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(engine.count("ForceReturn"), 2);  // Enter, then the limit
    EXPECT_FALSE(screen.responseTimer);
}

TEST_F(ChatTurnTest, ReturnImmediatelyEndsTheWaitWhenNoSearchRuns) {
    struct Case {
        std::string mode;
        int16_t delay;
        bool stopsOnSecondTick;
    } cases[] = {{"1", 3, true}, {"1", 5, true}, {"1", 2, false}, {"1", 1, false}, {"2", 5, false}, {"R", 5, false}};
    for (const Case& c : cases) {
        TurnRig fresh;
        fresh.v.ReplyMode = c.mode;
        fresh.v.MessageDelay = c.delay;
        fresh.v.ReturnImmediately = true;
        fresh.screen.responseTimer = true;
        fresh.turn.ResponseTimeTimer_Timer();
        fresh.turn.ResponseTimeTimer_Timer();
        EXPECT_EQ(!fresh.screen.responseTimer, c.stopsOnSecondTick) << c.mode << c.delay;
        EXPECT_EQ(fresh.v.ReplyReady, c.stopsOnSecondTick) << c.mode << c.delay;
    }
}

TEST_F(ChatTurnTest, TheLimitRepeatsEveryDelayWhileTheTimerRuns) {
    v.MessageDelay = 2;
    for (int i = 0; i < 6; ++i) turn.ResponseTimeTimer_Timer();
    EXPECT_EQ(engine.count("ForceReturn"), 3);
    EXPECT_EQ(v.ResponseSeconds, 0);
}

// ---- Idle talk ----

class IdleTalk : public ChatTurnTest {
protected:
    void SetUp() override {
        v.AutoTalkMode = true;
        v.SecsBetweenComments = "8";
        v.OutMessage = "I like you";
        v.ReplyRounds = 1;
        screen.idleTalkTimer = true;
    }
    // Ticks Timer3 until it starts the idle send; the number of ticks, or 0 when it never does.
    int ticksUntilTalk(int most = 30) {
        for (int i = 1; i <= most; ++i) {
            turn.Timer3_Timer();
            if (screen.idleSendTimer) return i;
        }
        return 0;
    }
};

TEST_F(IdleTalk, TheCharacterTalksOnTheNinthCountedTick) {
    EXPECT_EQ(ticksUntilTalk(), 9);
    EXPECT_EQ(turn.state().IdleTalkLine, "switched(I like you)");
    EXPECT_FALSE(v.InputFromUser);
    EXPECT_FALSE(v.UserInterrupted);
    EXPECT_TRUE(screen.responseTimer);
    EXPECT_EQ(engine.argsOf("SwitchYouMe"), "buffer");
}

TEST_F(IdleTalk, EachHoldingReasonStopsTheCount) {
    const std::function<void(TurnRig&)> holds[] = {
        [](TurnRig& r) { r.engine().defaultFlags = std::deque<uint8_t>(40, 1); },
        [](TurnRig& r) { r.screen.news = true; },
        [](TurnRig& r) { r.v.AwaitingAnswer = true; },
        [](TurnRig& r) { r.screen.speaking = true; },
        [](TurnRig& r) { r.screen.options = true; },
        [](TurnRig& r) { r.v.UserTyped = true; },
        [](TurnRig& r) { r.screen.boxes[InputBox::Main] = "typing"; },
        [](TurnRig& r) {
            r.screen.chatVisible = true;
            r.screen.boxes[InputBox::Chat] = "typing";
        },
        [](TurnRig& r) { r.screen.boxes[InputBox::Fullscreen] = "typing"; },
    };
    for (std::size_t i = 0; i < std::size(holds); ++i) {
        TurnRig fresh;
        fresh.v.SecsBetweenComments = "8";
        holds[i](fresh);
        for (int t = 0; t < 20; ++t) fresh.turn.Timer3_Timer();
        EXPECT_EQ(fresh.v.IdleSeconds, 0) << "hold " << i;
        EXPECT_FALSE(fresh.screen.idleSendTimer) << "hold " << i;
    }
    // Default replies do not hold the character back in self-talk.
    TurnRig self;
    self.v.SelfTalkMode = true;
    self.v.SecsBetweenComments = "8";
    self.engine().defaultFlags = std::deque<uint8_t>(40, 1);
    for (int t = 0; t < 9; ++t) self.turn.Timer3_Timer();
    EXPECT_TRUE(self.screen.idleSendTimer);
}

TEST_F(IdleTalk, YourTurnStopsIdleTalk) {
    v.OutMessage = "Now it's YOUR TURN.";
    EXPECT_EQ(ticksUntilTalk(), 0);
    EXPECT_FALSE(screen.idleTalkTimer);
}

TEST_F(IdleTalk, TheLineComesFromTheSecondReplyWhenThereIsOne) {
    struct Case {
        int rounds;
        std::string second, line;
    } cases[] = {{2, "Second.", "switched(Second.)"}, {2, "", "switched(I like you)"}, {0, "Second.", "switched(I like you)"}};
    for (const Case& c : cases) {
        TurnRig fresh;
        fresh.v.SecsBetweenComments = "0";
        fresh.v.OutMessage = "I like you";
        fresh.v.ReplyRounds = c.rounds;
        fresh.v.SecondReply = c.second;
        fresh.turn.Timer3_Timer();
        EXPECT_EQ(fresh.turn.state().IdleTalkLine, c.line) << c.rounds << c.second;
    }
}

TEST_F(IdleTalk, ASwitchedLineLongerThanItsTenBlanksArrivesWhole) {
    engine.switchPerson = [](const std::string& t) { return t + t + t; };
    v.OutMessage = std::string(300, 'w');
    v.SecsBetweenComments = "0";
    turn.Timer3_Timer();
    EXPECT_EQ(turn.state().IdleTalkLine.size(), 3 * 310u);
}

TEST_F(IdleTalk, TheIdleTurnDoesNotRunTheUserRulesOnTheOldLine) {
    v.InMessage = "bye.";
    v.LastInput = "bye";
    loadISayRules(turn.state().isay, std::string("bye#ISay bye.\r\n"));
    engine.replies = {"Engine idle reply."};
    ASSERT_EQ(ticksUntilTalk(), 9);
    turn.Timer26_Timer();
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"switched(I like you)"});
    EXPECT_EQ(rig.lastShown(), "Engine idle reply.");
    EXPECT_EQ(screen.sequenceSteps, 1);  // the sequencer still counts the turn
    EXPECT_TRUE(engine.called("LearningDisable"));
    EXPECT_FALSE(engine.called("LearningEnable"));
    EXPECT_FALSE(screen.idleSendTimer);
    EXPECT_EQ(turn.state().idleSendTicks, 0);
}

TEST_F(IdleTalk, TicksDuringTheIdleTurnSendNothing) {
    ASSERT_EQ(ticksUntilTalk(), 9);
    engine.duringSearch = [&] { turn.Timer26_Timer(); };  // the pump lets the send timer tick again
    turn.Timer26_Timer();
    EXPECT_EQ(engine.delivered.size(), 1u);
    turn.state().IdleTalkLine.clear();
    screen.idleSendTimer = true;
    turn.Timer26_Timer();
    EXPECT_FALSE(screen.idleSendTimer);
    EXPECT_EQ(engine.delivered.size(), 1u);
}

TEST_F(IdleTalk, TheNextCommentComesWhenTheSecondsSinceTheReplyPassAgain) {
    engine.replies = {"R1.", "R2."};
    ASSERT_EQ(ticksUntilTalk(), 9);
    turn.Timer26_Timer();
    EXPECT_EQ(v.IdleSecondsSinceReply, 0);
    screen.idleSendTimer = false;
    EXPECT_EQ(ticksUntilTalk(), 9);  // IdleSeconds kept counting; the reply's seconds decide
}

TEST_F(IdleTalk, ThePauseButtonHoldsAndResumesIdleTalk) {
    turn.Image7_Click();
    EXPECT_TRUE(screen.paused);
    EXPECT_FALSE(screen.idleTalkTimer);
    EXPECT_TRUE(v.AutoTalkButtonOn);
    turn.Image7_Click();
    EXPECT_FALSE(screen.paused);
    EXPECT_TRUE(screen.idleTalkTimer);

    TurnRig quiet;
    quiet.turn.Image7_Click();
    quiet.turn.Image7_Click();
    EXPECT_FALSE(quiet.screen.idleTalkTimer);
    EXPECT_FALSE(quiet.screen.paused);
}

TEST_F(IdleTalk, ATypedLineStartsIdleTalkAgain) {
    screen.idleTalkTimer = false;
    rig.type("back again");
    EXPECT_TRUE(screen.idleTalkTimer);
    EXPECT_EQ(v.CurrentSpeaker, "Zuva");
}

}  // namespace
}  // namespace zv::chat
