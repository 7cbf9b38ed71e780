/*
 * Checks the exported C interface that sets and reads the engine's values. Setters take a pointer
 * to a 16-bit number or a text, getters write into a buffer of the caller, and the tests compare
 * the result with the global engine values behind them. Most tests set several values before
 * reading any, so that a setter writing to a neighbour's place is noticed. The last test has C
 * code make the calls and then inspects the state it left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core.h"
#include "default_reply_exports.h"
#include "engine_values.h"
#include "zvcore.h"

// The function is compiled as C, so its name must be declared with C linkage for the linker to
// find it. It returns 0 on success.
extern "C" int zvInterfaceRoundTripFromC(void);

namespace {

class ValuesTest : public ::testing::Test {
protected:
    // The values are global. Some tests rely on the state after a reset, such as an independence
    // of 10 and idea values of 0.
    void SetUp() override { zv::resetEngineForTests(); }
};

using zvtest::TextGetter;
using zvtest::TextSetter;
using NumberSetter = void (*)(const int16_t*);

TEST_F(ValuesTest, EveryDefaultReplyKeepsItsOwnText) {
    const auto& replies = zvtest::defaultReplyExports();
    for (std::size_t i = 0; i < replies.size(); ++i) {
        // The last character is a single byte above 127, which shows that texts pass through byte
        // by byte, without conversion.
        const std::string text = "Reply number " + std::to_string(i) + " caf\xE9";
        replies[i].first(text.c_str());
    }
    // Reading starts only after the last text is set, so two exports sharing one place would show
    // up as a wrong number.
    for (std::size_t i = 0; i < replies.size(); ++i) {
        // The getter is not told the buffer's size, so the buffer must be large enough for the
        // text and its closing zero.
        char buffer[64];
        replies[i].second(buffer);
        EXPECT_EQ(std::string(buffer), "Reply number " + std::to_string(i) + " caf\xE9");
    }
    // The export list runs on from one array into the other: index 9 is the last ordinary reply
    // checked and index 10 the first question reply.
    EXPECT_EQ(zv::engineValues().defaultReplies[9], "Reply number 9 caf\xE9");
    EXPECT_EQ(zv::engineValues().defaultQuestionReplies[0], "Reply number 10 caf\xE9");
    SetDefaultReply3(nullptr);  // a missing text reads as empty
    // The buffer starts with a letter, so an empty result proves that the getter wrote the closing
    // zero itself.
    char buffer[8] = "x";
    GetDefaultReply3(buffer);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ValuesTest, TraitIdeaAndSearchNumbersLandInTheirOwnValues) {
    const zv::EngineValues& v = zv::engineValues();
    struct Case {
        NumberSetter setter;
        int16_t value;
        // The fields have different types, so each reader returns a double. A lambda converts to
        // this pointer only if its return type matches exactly, which is why fields of other types
        // need the explicit "-> double".
        double (*read)(const zv::EngineValues&);
    };
    const std::vector<Case> cases = {
        {SetLoveValue, 7, [](const zv::EngineValues& e) -> double { return e.love; }},
        {SetEgoValue, 3, [](const zv::EngineValues& e) -> double { return e.ego; }},
        {SetHornyValue, 9, [](const zv::EngineValues& e) -> double { return e.horny; }},
        {SetIdea1Value, 1, [](const zv::EngineValues& e) -> double { return e.ideaValues[0]; }},
        {SetIdea5Value, 5, [](const zv::EngineValues& e) -> double { return e.ideaValues[4]; }},
        {SetIdea10Value, 10, [](const zv::EngineValues& e) -> double { return e.ideaValues[9]; }},
        {ChangeMinimumRelevance, 12, [](const zv::EngineValues& e) -> double { return e.minimumRelevance; }},
        {ChangeMaximumRelevance, 90, [](const zv::EngineValues& e) -> double { return e.maximumRelevance; }},
        {ChangeSameWordValue, 4, [](const zv::EngineValues& e) { return e.sameWordValue; }},
        {ChangeRelatedWordValue, -2, [](const zv::EngineValues& e) -> double { return e.relatedWordValue; }},
        {ChangeQuestionFrequencyValue, 25, [](const zv::EngineValues& e) { return e.questionFrequencyValue; }},
        {ChangeScopeValue, 30, [](const zv::EngineValues& e) { return e.scopeValue; }},
        {ChangeTrivial1Value, 11, [](const zv::EngineValues& e) { return e.trivialValues[0]; }},
        {ChangeTrivial2Value, 22, [](const zv::EngineValues& e) { return e.trivialValues[1]; }},
        {ChangeTrivial3Value, 33, [](const zv::EngineValues& e) { return e.trivialValues[2]; }},
        {SetFractalRelType, 1, [](const zv::EngineValues& e) -> double { return e.fractalRelType; }},
        {SetWW3Multiplier, 6, [](const zv::EngineValues& e) -> double { return e.ww3Multiplier; }},
        {SetWW3MultiplierB, 8, [](const zv::EngineValues& e) -> double { return e.ww3MultiplierB; }},
    };
    for (const Case& c : cases) c.setter(&c.value);
    // All values are set before the first is read. Apart from the 1 used twice the numbers differ,
    // so a setter that hits another case's field is caught.
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].read(v), cases[i].value) << "case " << i;
    // The neighbours of a set value stay untouched.
    EXPECT_EQ(v.ideaValues[1], 0);
    ChangeScopeValue(nullptr);  // a missing number reads as 0
    EXPECT_EQ(v.scopeValue, 0);
}

TEST_F(ValuesTest, IdeaTextsAreStoredPerIdea) {
    const std::vector<TextSetter> setters = {SetIdea1Text, SetIdea2Text, SetIdea3Text, SetIdea4Text,
                                             SetIdea5Text, SetIdea6Text, SetIdea7Text, SetIdea8Text,
                                             SetIdea9Text, SetIdea10Text};
    // The text is a temporary that dies at the end of this statement, so the check below passes
    // only if the setter made a copy. Idea 1 is stored at index 0.
    for (std::size_t i = 0; i < setters.size(); ++i) setters[i](("idea " + std::to_string(i + 1)).c_str());
    for (std::size_t i = 0; i < setters.size(); ++i) {
        EXPECT_EQ(zv::engineValues().ideaTexts[i], "idea " + std::to_string(i + 1));
    }
}

TEST_F(ValuesTest, IndependenceReadsBackWhatWasSet) {
    EXPECT_EQ(GetIndependence(), 10);
    for (int16_t v = 0; v <= 20; ++v) {
        SetIndependence(&v);
        EXPECT_EQ(GetIndependence(), v);
    }
    struct Case {
        int16_t v;
        double a;
        double b;
    };
    // One number is split into two factors around the middle of 10. Below it A is the distance in
    // tenths, so 9 gives 0.1, and above it B is, so 15 gives 0.5. At 10 both are 0, and at most
    // one of them differs from 0.
    for (const Case& c : std::vector<Case>{{0, 1.0, 0}, {9, 0.1, 0}, {10, 0, 0}, {11, 0, 0.1}, {15, 0, 0.5}}) {
        SetIndependence(&c.v);
        EXPECT_DOUBLE_EQ(zv::engineValues().independenceFactorA, c.a) << c.v;
        EXPECT_DOUBLE_EQ(zv::engineValues().independenceFactorB, c.b) << c.v;
    }
}

TEST_F(ValuesTest, SwitchesTurnTheirOwnFlagOnAndOff) {
    const zv::EngineValues& v = zv::engineValues();
    SuggestibleOn();
    IdeasOnlyEnable();
    WordWeightsEnable();
    EXPECT_TRUE(v.suggestible);
    EXPECT_TRUE(v.ideasOnly);
    EXPECT_EQ(WordWeightsEnabled(), 1);
    // Both flags are on at this point, so turning one off shows that the other keeps its state.
    SuggestibleOff();
    EXPECT_FALSE(v.suggestible);
    EXPECT_TRUE(v.ideasOnly);
    IdeasOnlyDisable();
    WordWeightsDisable();
    EXPECT_FALSE(v.ideasOnly);
    EXPECT_EQ(WordWeightsEnabled(), 0);
}

TEST_F(ValuesTest, RetiredStatisticsWriteFixedTextsAndOldCallsChangeNothing) {
    const std::vector<std::pair<TextGetter, const char*>> getters = {
        {GetLastKorRelevance, "0"}, {GetKorMessage, ""}, {GetLastStats, ""}, {GetLastVals, ""}};
    for (const auto& [getter, expected] : getters) {
        // The word and its closing zero fill the eight bytes exactly. It must be gone afterwards,
        // even where the expected text is empty.
        char buffer[8] = "garbage";
        getter(buffer);
        EXPECT_STREQ(buffer, expected);
    }
    // A value other than the reset one is set first, so a call that reset or changed the engine
    // would be noticed.
    int16_t love = 4;
    SetLoveValue(&love);
    GoFig();
    MultiThreadEnable();
    MultiThreadDisable();
    EXPECT_EQ(zv::engineValues().love, 4);
    EXPECT_EQ(GetIndependence(), 10);
}

TEST_F(ValuesTest, ACProgramCanCallTheInterface) {
    // This must run first, as the checks below read the values the C code left in the same global
    // engine.
    EXPECT_EQ(zvInterfaceRoundTripFromC(), 0);
    EXPECT_EQ(zv::engineValues().botsName, "Zuva");
    EXPECT_EQ(zv::engineValues().love, 7);
    EXPECT_EQ(zv::engineValues().outMessageCallback, nullptr);
}

}  // namespace
