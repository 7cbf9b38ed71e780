// Random and hostile lines delivered to a loaded engine: every turn must return, leave the engine
// idle and give a reply that fits the program's buffer.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "memory.h"
#include "reply_turn.h"
#include "reply_test_support.h"

namespace {

using namespace replytest;

class ReplyFuzzTest : public ReplyTest {
protected:
    void SetUp() override {
        ReplyTest::SetUp();
        SetTrivs1("the\r\na\r\nis\r\nof\r\n");
        LoadDT2("%cat{|x|kitten|[pet|'ice cream'|*|\r\n%dog{|#|pup?|\r\n%'big dog'{|wolf|\r\n\r\n");
        LoadDT3("\r\ncat-milk 4\r\ndog-bone 5\r\ncat-[ 3\r\n");
        WordWeightsEnable();
        SetMemoryType("shrt");
        LearningEnable();
        setNumber(ChangeSameWordValue, 10);
        setNumber(ChangeRelatedWordValue, 5);
        setNumber(ChangeMinimumRelevance, 1);
        setNumber(ChangeQuestionFrequencyValue, 30);
        setNumber(SetWW3MultiplierB, 2);
        setNumber(SetLoveValue, 5);
        setNumber(SetEgoValue, 5);
        setNumber(SetHornyValue, 5);
        SetIdea1Text("music");
        setNumber(SetIdea1Value, 3);
        LoadMemory(memoryOf({"My cat likes milk.", "[Do you like [brackets]?", "Stars * and # signs.",
                             "I like tea. #[12]#", "#[3]# at the start.", "you you you you", "cats=animals",
                             "The dog is not a wolf.", "Let us talk about music and songs.", "?", "!", "a",
                             "\xE9t\xE9 \xE0 Paris, tr\xE8s chaud.", "end of the memory"})
                       .c_str());
    }

    // Delivers a line and checks that the engine came back idle with a reply the buffer holds.
    void deliver(const std::string& line) {
        DeliverMessage(line.c_str());
        EXPECT_EQ(IsJEMActive(), 0) << line.substr(0, 60);
        EXPECT_FALSE(zv::stopRequested());
        std::vector<char> buffer(900, 'Z');
        GetFinalOutMessage(buffer.data());
        EXPECT_EQ(buffer[800], 'Z');
        GetRawOutMessage(buffer.data());
        EXPECT_EQ(buffer[800], 'Z');
    }
};

TEST_F(ReplyFuzzTest, HostileLinesAlwaysReturn) {
    const std::vector<std::string> lines = {
        "", " ", "  ", ".", "..", "?", "!", "[", "]", "[!", "[a-", "[!a-]", "*", "**", "#", "#[", "]#", "#[]#",
        "=", "a=b", "x = y", "%", "%cat{|", "{|", "|", "'", "''", "\"", "\"\"", ",.", ".,", "./", "/.",
        "\r\n", "\r\r\n\n", "\t", "you", "I", "me", "my", "you you you you you", "i i i i", "is not", "isn't",
        "i don't want to talk about it", "lets talk about", "talk about", "do you think?", "why?", "what?",
        "yes", "no.", "ok", "It ", "ask something", "ask a question", "cat", "cats dogs kitten pup wolf",
        "big dog", "ice cream", std::string(5000, 'a'), std::string(100000, 'x'), std::string(3000, ' '),
        std::string(2000, '?'), std::string(1000, '['), std::string(500, '*') + "cat", "\xFF\xFE\x80\x81",
        "caf\xE9 cr\xE8me br\xFBl\xE9" "e", "music", "I like music", "sex", "kiss me", "you and me",
    };
    for (const std::string& line : lines) deliver(line);
    // Some lines were learnt; the memory text is still one the program can save.
    EXPECT_EQ(GetMemoryLength(), static_cast<int32_t>(zv::memory().text.size()) + 39);
}

TEST_F(ReplyFuzzTest, RandomLinesAlwaysReturn) {
    std::mt19937 random(20240601);
    const std::vector<std::string> pieces = {"cat", "dog", "you", "I", "me", "my", "is", "not", "the", "?",
                                             "!", ".", ",", "[", "]", "*", "#", "=", "'", "\"", "talk",
                                             "about", "music", "love", "sex", "#[", "]#", "-", "/", "a"};
    for (int i = 0; i < 300; ++i) {
        std::string line;
        const int parts = static_cast<int>(random() % 12);
        for (int p = 0; p < parts; ++p) {
            if (random() % 4 == 0) {
                line += static_cast<char>(1 + random() % 255);  // any byte but the terminating zero
            } else {
                line += pieces[random() % pieces.size()];
                if (random() % 2) line += ' ';
            }
        }
        deliver(line);
    }
}

TEST_F(ReplyFuzzTest, ALargeMemoryThatMatchesNothingStillAnswers) {
    std::string memory;
    for (int i = 0; i < 300; ++i) memory += "Why is statement number " + std::to_string(i) + " a question?\r\n\r\n";
    LoadMemory(memory.c_str());
    // Every statement is a question and so is the line: the walk is relaxed and the turn ends.
    deliver("why is that?");
    deliver("zzzz qqqq");
}

}  // namespace
