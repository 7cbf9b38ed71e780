#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core.h"
#include "person_switch.h"
#include "zvcore.h"

namespace {

// A small part-of-speech list in the stored layout: the first line is never looked up (no CR LF
// before it) and the last line has no codes (no CR LF after it).
const std::string kDictionary =
    "first\xD7V\r\n"
    "and\xD7" "C\r\n"
    "went\xD7V\r\n"
    "say\xD7t\r\n"
    "kick\xD7t\r\n"
    "kiss\xD7t\r\n"
    "blue\xD7" "A\r\n"
    "have\xD7Vt\r\n"
    "can\xD7V\r\n"
    "will\xD7V\r\n"
    "ever\xD7v\r\n"
    "last\xD7P";

class PersonSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        zv::resetEngineForTests();
        zv::dictionaryState().dictionaryString = kDictionary;
    }
};

struct Case {
    const char* text;
    const char* expected;
};

std::string switched(const char* text) {
    std::string t = text;
    zv::switchPerson(t);
    return t;
}

std::string switchedCased(const char* text) {
    std::string t = text;
    zv::switchPersonCased(t);
    return t;
}

TEST_F(PersonSwitch, SwitchesFirstAndSecondPerson) {
    const std::vector<Case> cases{
        {"I love you", "you love me"},
        {"are you happy", "am I happy"},
        {"are you happy?", "am I happy?"},
        {"i am tired", "you are tired"},
        {"5 am", "5 am"},
        {"why? are you sure", "why? are me sure"},  // after a question "are you" is kept
        {"really? 5 am you say", "really? 5 are me say"},
        {"am i late", "am you late"},  // a leading "am" is left alone
        {"my dog likes me", "your dog likes you"},
        {"he said 'i am' ok", "he said 'i am' ok"},
        {"she said \"i love you\" to me", "she said \"i love you\" to you"},
        {"i'm sure", "You are sure"},
        {"i was there", "you were there"},
        {"i think you are nice", "you think I am nice"},
        {"that is yours, not mine", "that is mine, not yours"},
        {"i've seen yourself", "you've seen myself"},
        {"you've got it", "I've got it"},
        {"you're my friend", "I am your friend"},
        {"i hurt myself.", "you hurt yourself."},
        {"HELLO, I AM HERE!", "hello, you are here"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(switched(c.text), c.expected) << c.text;
}

TEST_F(PersonSwitch, DecidesBetweenIAndMeForYou) {
    const std::vector<Case> cases{
        {"loving you", "loving me"},
        {"something you want", "something I want"},
        {"you hope so", "I hope so"},
        {"then you left", "then I left"},
        {"talk to you", "talk to me"},
        {"you sometimes", "me sometimes"},
        {"you and me", "you and I"},  // "me and you" after the switch, then the phrase repair
        {"say you went", "say I went"},  // next word a verb
        {"say you often", "say me often"},  // previous word a transitive verb
        {"kicks you now", "kicks me now"},  // plural s dropped for the lookup
        {"blue you now", "blue me now"},
        {"first you now", "first I now"},  // the first line is never looked up
        {"last you now", "last I now"},  // a last line without CR LF has no codes
        {"you went", "I went"},
    };
    for (const Case& c : cases) EXPECT_EQ(switched(c.text), c.expected) << c.text;
}

// A question's opening auxiliary asks about the subject: the "you" right behind it is "I". Anywhere
// else the same verbs keep "you" an object, and "are you" and "do you" keep their own rules.
TEST_F(PersonSwitch, YouAfterAQuestionsOpeningAuxiliaryIsTheSubject) {
    const std::vector<Case> cases{
        {"have you ever been to the beach?", "have I ever been to the beach?"},
        {"can you ever forgive me", "can I ever forgive you"},
        {"will you ever come back?", "will I ever come back?"},
        {"what have you ever done?", "what have I ever done?"},
        {"do you ever swim?", "do I ever swim?"},
        {"are you ever sad?", "am I ever sad?"},
        // "you" as an object stays "me".
        {"i love you", "you love me"},
        {"i have you now", "you have me now"},
        {"i will kick you ever", "you will kick me ever"},
        {"she can have you ever", "she can have me ever"},
        // One lead word or an address before the auxiliary still opens the question.
        {"so, have you ever ridden a horse?", "so, have I ever ridden a horse?"},
        {"and have you ever been skiing?", "and have I ever been skiing?"},
        {"zuva, have you ever seen snow?", "zuva, have I ever seen snow?"},
        {"so what have you ever done?", "so what have I ever done?"},
        {"well, can you ever forgive me", "well, can I ever forgive you"},
        // Lead words and an address together, as people open a question.
        {"hey zuva, have you ever seen snow?", "hey zuva, have I ever seen snow?"},
        {"well, zuva, what have you done?", "well, zuva, what have I done?"},
        {"oh, and have you ever been skiing?", "oh, and have I ever been skiing?"},
        {"so i have you now", "so you have me now"},
        // Two words that are neither keep the auxiliary a verb of the statement.
        {"they said have you ever", "they said have me ever"},
        {"the cat, have you ever", "the cat, have me ever"},
    };
    for (const Case& c : cases) EXPECT_EQ(switched(c.text), c.expected) << c.text;
    const std::vector<Case> cased{
        {"Have you ever seen the ocean?", "have I ever seen the ocean?"},
        {"What can you ever say?", "what can I ever say?"},
        {"I have you now", "you have me now"},
        {"So, have you ever ridden a horse?", "so, have I ever ridden a horse?"},
        {"Zuva, have you ever seen snow?", "zuva, have I ever seen snow?"},
        {"And Have you ever been skiing?", "and Have I ever been skiing?"},
    };
    for (const Case& c : cased) EXPECT_EQ(switchedCased(c.text), c.expected) << c.text;
}

TEST_F(PersonSwitch, DictionaryCodesFollowTheStoredLayout) {
    const std::vector<Case> cases{
        {"and", "C"}, {"say", "t"}, {"first", ""}, {"last", ""}, {"Say", ""}, {"sa", ""}, {"nope", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::dictionaryCodes(c.text), c.expected) << c.text;
    zv::dictionaryState().dictionaryString = "x\r\nsay\xD7t\r\nsay\xD7Vi\r\n";
    EXPECT_EQ(zv::dictionaryCodes("say"), "Vi");  // the last line of a word counts
    zv::dictionaryState().dictionaryString = "x\rsay\xD7t\rsay\xD7Vi\r";
    EXPECT_EQ(zv::dictionaryCodes("say"), "");  // lines joined by CR alone are never found
}

TEST_F(PersonSwitch, CasedSwitchKeepsCapitalsAndSwitchesQuotedWords) {
    const std::vector<Case> cases{
        {"I think you are nice", "you think I am nice"},
        {"you know it", "I know it"},
        {"You are my friend", "I am your friend"},
        {"I'm happy", "you are happy"},
        {"i'm happy", "you are happy"},
        {"I am happy", "you are happy"},
        {"Today I'm happy", "today you are happy"},
        {"He said \"I am\" ok", "he said \"you are\" ok"},
        {"Mine is yours", "yours is mine"},
        {"I love you.", "you love me."},
        // Contractions of "I" and "you" change person too.
        {"I think I'll go to bed early", "you think you'll go to bed early"},
        {"I'd like that and I've seen it", "you'd like that and you've seen it"},
        {"You'll see, you'd love it, you've got time", "I'll see, I'd love it, I've got time"},
        {"it is 3.5 now", "it is 3.5 now"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(switchedCased(c.text), c.expected) << c.text;
}

TEST_F(PersonSwitch, KeepsOnlyTheFirst99Words) {
    std::string text;
    for (int i = 0; i < 120; ++i) text += "w" + std::to_string(i) + " ";
    for (auto fn : {zv::switchPerson, zv::switchPersonCased}) {
        std::string t = text;
        fn(t);
        EXPECT_EQ(t.rfind("w98"), t.size() - 3);
        EXPECT_EQ(t.find("w99"), std::string::npos);
    }
}

// Megabytes of words: walking the text again at each word would take hours, one walk a moment.
TEST_F(PersonSwitch, HugeOrPunctuationOnlyInputEnds) {
    const std::string huge(4 * 1024 * 1024, 'i');
    std::string spaced;
    for (int i = 0; i < 500000; ++i) spaced += "i. you ";
    const std::string punctuation = "?!.,()\"'?!.,()\"''\"";
    for (auto fn : {zv::switchPerson, zv::switchPersonCased}) {
        std::string t = huge;
        fn(t);
        EXPECT_EQ(t.size(), huge.size());
        t = spaced;
        fn(t);
        EXPECT_LT(t.size(), 1000u);
        t = punctuation;
        fn(t);
        EXPECT_EQ(t.find_first_not_of("?.,()\"' "), std::string::npos) << t;
    }
}

TEST_F(PersonSwitch, FinishingStepsGiveCapitalAndFullStop) {
    const std::vector<Case> cases{
        {"hello", "Hello."},   {"why?", "Why?"},   {"is it? yes", "Is it? yes"},
        {"wow!", "Wow!."},     {"done.", "Done."}, {"ok  ", "Ok."},
        {"", ""},              {"5 cats", "5 cats."}, {"   ", ""},
    };
    for (const Case& c : cases) {
        std::string t = c.text;
        zv::finishSentence(t);
        EXPECT_EQ(t, c.expected) << c.text;
    }
}

TEST_F(PersonSwitch, RandomTextsKeepAtMost99WordsAndBoundedGrowth) {
    static const std::vector<std::string> pieces{
        "i", "you", "You", "I", "'", "\"", ".", "!", "?", ",", "(", ")", " ", "  ", "am", "are", "me",
        "and", "i'm", "I'm", "you're", "3.5", "...", "5", "with", "loving", "mine", "\xD7", "\r\n"};
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = static_cast<int>(rng() % 300);
        for (int i = 0; i < length; ++i) {
            text += rng() % 10 == 0 ? std::string(1, static_cast<char>(1 + rng() % 255))
                                    : pieces[rng() % pieces.size()];
        }
        const std::string one = zv::switchYouMe(text);
        // A word at most triples ("i" -> "you"), a bracket gains spaces, a full stop may follow.
        ASSERT_LE(one.size(), 3 * text.size() + 2) << "[" << text << "]";
        std::string cased = text;
        zv::switchPersonCased(cased);
        ASSERT_LE(cased.size(), 3 * text.size() + 2) << "[" << text << "]";
    }
}

// The caller's buffer gets the switched text and its terminating zero, and nothing after that.
std::string callSwitchYouMe(const std::string& text, std::size_t room) {
    std::vector<char> buffer(text.size() + room + 1, '#');
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    SwitchYouMe(buffer.data());
    const std::string result(buffer.data());
    const std::size_t written = result.size() + 1;
    for (std::size_t i = std::max(written, text.size() + 1); i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], '#') << "byte " << i << " written behind the result";
    }
    return result;
}

TEST_F(PersonSwitch, SwitchYouMeExportWritesOverTheCallersText) {
    LoadDictionary(kDictionary.c_str());
    const std::vector<Case> cases{
        {"I love you", "You love me."},
        {"are you happy?", "Am I happy?"},
        {"i i i i", "You you you you."},  // longer than the text it replaces
        {"(i)(i)", "( you ) ( you )."},
        {"say you often", "Say me often."},
        {"", ""},
        {"!!!", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(callSwitchYouMe(c.text, 64), c.expected) << c.text;

    LoadDictionary("");
    EXPECT_EQ(callSwitchYouMe("say you often", 64), "Say I often.");
    SwitchYouMe(nullptr);  // no buffer: nothing to do
}

}  // namespace
