// The chat log's entries, its size limit, and the replies of turns run inside a spoken reply.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "../speech/speaking_fakes.h"
#include "controls/keys_pressed_here.h"
#include "chat/chat_log.h"
#include "chat_fakes.h"
#include "zv/greetings.h"

namespace zv::chat {
namespace {

TEST(ChatLogEntries, NameColonTextAndLineEnd) {
    EXPECT_EQ(chatLogEntry("Ann", "Hello."), "Ann: Hello.\r\n");
    EXPECT_EQ(chatLogEntry("", "Hi."), ": Hi.\r\n");
    EXPECT_EQ(chatLogFileText(""), "\r\n");
    EXPECT_EQ(chatLogFileText("Ann: a\r\n"), "Ann: a\r\n\r\n");
}

// A log of `entries` lines of the given length each (with their CR LF).
std::string logOf(int entries, std::size_t lineLength, char fill = 'x') {
    std::string log;
    for (int i = 0; i < entries; ++i) log += std::string(lineLength - 2, fill) + "\r\n";
    return log;
}

TEST(ChatLogLimit, ALogAtTheLimitIsLeftWhole) {
    std::string log = logOf(645, 100);
    ASSERT_EQ(log.size(), kChatLogLimit);
    appendReplyEntry(log, "Zuva: Hi.\r\n");
    EXPECT_EQ(log.size(), kChatLogLimit + 11);
    EXPECT_TRUE(log.starts_with(std::string(98, 'x')));
}

TEST(ChatLogLimit, AnOutgrownLogLosesItsOldestEntriesButNeverTheCurrentTurn) {
    std::string log = logOf(645, 100) + "Ann: this turn.\r\n";
    ASSERT_GT(log.size(), kChatLogLimit);
    appendReplyEntry(log, "Zuva: the reply.\r\n");
    EXPECT_LE(log.size(), kChatLogLimit);
    EXPECT_TRUE(log.ends_with("Ann: this turn.\r\nZuva: the reply.\r\n"));
    // Only whole entries went.
    EXPECT_TRUE(log.starts_with(std::string(98, 'x') + "\r\n"));
    EXPECT_EQ(log.size(), kChatLogLimit - 65);  // one old entry of 100 went: 64517 - 100 + 18
}

TEST(ChatLogLimit, AHugeUserLineStaysWhole) {
    std::string log = "Zuva: old.\r\nAnn: " + std::string(70000, 'y') + "\r\n";
    appendReplyEntry(log, "Zuva: new.\r\n");
    EXPECT_TRUE(log.starts_with("Ann: yyy"));
    EXPECT_TRUE(log.ends_with("\r\nZuva: new.\r\n"));
}

// ---- Turns inside a spoken reply ----

// Replies spoken by the speaking steps with a scripted speech engine: each waiting pass lets events
// run, as the program's speech does, and a line sent then runs a whole turn inside the turn whose
// reply is being spoken.
struct SpokenTurns {
    zv::ProgramState program;
    zv::PersonalityTexts personality;
    chattest::FakeServices services;
    struct Screen final : chattest::RecordingScreen {
        zv::speech::Speaking* speakingSteps = nullptr;
        void speakReply(const ReplyShown& onShown) override { speakingSteps->speakReply(onShown); }
    } screen;
    ChatTurn turn{program, personality, services, screen};
    speechtest::CallLog calls;
    zv::speech::SpeechState speechState;
    speechtest::ScriptedSpeech speech{calls};
    speechtest::RecordingSpeakingScreen speakingScreen{calls};
    speechtest::RecordingFace face{calls};
    speechtest::ScriptedScene scene{calls};
    speechtest::RecordingViews views{calls};
    zv::speech::Speaking speaking{{program, turn.conversation(), speechState, speech, speakingScreen, face, scene, views,
                                   {[](std::string&) {}, [](const std::string& text) { return text; }}}};
    std::deque<std::string> linesSentWhileWaiting;

    SpokenTurns() {
        chattest::setChatDefaults(program, turn.conversation());
        program.characterVoice = {zv::speech::kVisemeInterface, 1, 4};
        screen.turn = &turn;
        screen.program = &program;
        screen.speakingSteps = &speaking;
        // Each pass of a wait lets events run: the next line typed goes, the send timer ticks.
        speakingScreen.duringWait = [this] {
            speech.pass();
            scene.step();
            if (!linesSentWhileWaiting.empty()) {
                enter(linesSentWhileWaiting.front());
                linesSentWhileWaiting.pop_front();
            }
            if (screen.sendTimers[InputBox::Main]) turn.onSendTick(InputBox::Main);
        };
    }
    // The line typed into the main window's box and Return pressed, which takes it as it goes down.
    void enter(const std::string& line) {
        if (turn.onLineEntered(InputBox::Main, line)) screen.boxes[InputBox::Main].clear();
    }
    // The line entered; the send timer ticks until no line waits.
    void send(const std::string& line) {
        enter(line);
        while (screen.sendTimers[InputBox::Main]) turn.onSendTick(InputBox::Main);
    }
};

// Each turn logs the reply it showed, under the name of whose line it was, where it appeared: a
// line sent while a reply is spoken follows that reply; one sent while the character still gets
// ready to talk waits until her reply is shown, so each line is followed by its own reply. The
// memory copy keeps each reply once.
TEST(ChatLogOfTurnsInsideASpokenReply, EachTurnLogsItsOwnReplyInTheOrderShown) {
    using TalkPosition = zv::speech::TalkingScene::TalkPosition;
    struct Case {
        const char* name;
        TalkPosition talkPosition;
        std::deque<std::string> sentWhileWaiting;
        std::string log;
    };
    const Case cases[] = {
        {"three quick lines", TalkPosition::Anywhere, {"Line two", "Line three"},
         "Ann: Line one.\r\nZuva: Reply one.\r\nAnn: Line two.\r\nZuva: Reply two.\r\n"
         "Ann: Line three.\r\nZuva: Reply three.\r\n"},
        {"a line sent before the reply is shown", TalkPosition::Start, {"Line two"},
         "Ann: Line one.\r\nZuva: Reply one.\r\nAnn: Line two.\r\nZuva: Reply two.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpokenTurns rig;
        rig.scene.position = c.talkPosition;
        rig.services.engineDouble.replies = {"Reply one.", "Reply two.", "Reply three."};
        rig.linesSentWhileWaiting = c.sentWhileWaiting;
        rig.send("Line one");
        EXPECT_TRUE(rig.linesSentWhileWaiting.empty()) << "every line was typed inside a reply";
        EXPECT_EQ(rig.turn.state().chatLog, c.log);
        const std::string& memory = rig.personality.memoryText;
        const std::vector<std::string> replies = {"Reply one.", "Reply two.", "Reply three."};
        for (std::size_t turn = 0; turn < replies.size(); ++turn) {
            const std::size_t expected = turn <= c.sentWhileWaiting.size() ? 1 : 0;  // one turn a line
            std::size_t times = 0;
            for (std::size_t at = memory.find(replies[turn]); at != std::string::npos; at = memory.find(replies[turn], at + 1))
                ++times;
            EXPECT_EQ(times, expected) << replies[turn] << " in the memory copy:\n" << memory;
        }
    }
}


// At the first start the character asks for a name. A line typed while she gets ready to say
// hello to that name is the user's first line of talk: it goes to the engine and leaves the name
// as it was given.
TEST(ChatLogOfTurnsInsideASpokenReply, ALineSentWhileTheNameIsGreetedIsNotASecondName) {
    SpokenTurns rig;
    rig.scene.position = zv::speech::TalkingScene::TalkPosition::Start;
    rig.turn.conversation().previousReply = zv::kFirstTalkQuestion;
    rig.services.engineDouble.replies = {"Pizza is good."};
    rig.linesSentWhileWaiting = {"I love pizza"};
    rig.send("Sam");
    EXPECT_TRUE(rig.linesSentWhileWaiting.empty()) << "the line was typed inside the greeting";
    EXPECT_EQ(rig.program.userName, "Sam");
    EXPECT_EQ(rig.screen.enteredNames, std::vector<std::string>{"Sam"});
    EXPECT_EQ(rig.services.engineDouble.delivered, std::vector<std::string>{"I love pizza."});
    // The line waits for the name rule's hello to be shown, then has its own turn.
    EXPECT_TRUE(rig.turn.state().chatLog.ends_with("Zuva: Hi Sam. Where have you been?\r\nSam: I love pizza.\r\nZuva: Pizza is good.\r\n"))
        << rig.turn.state().chatLog;
}

}  // namespace
}  // namespace zv::chat
