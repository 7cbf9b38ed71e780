#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine_values.h"
#include "memory.h"
#include "reply_history.h"
#include "reply_road.h"
#include "reply_selection.h"
#include "reply_test_support.h"
#include "statement_scan.h"
#include "statement_search.h"
#include "word_class.h"
#include "word_weights.h"

namespace {

using namespace replytest;

class StatementScanTest : public ReplyTest {
protected:
    void SetUp() override {
        ReplyTest::SetUp();
        // Every statement that passes the filters becomes a candidate.
        settings.minimumScore = 0;
        settings.sameWordValue = 10;
        settings.relatedWordValue = 5;
        zv::engineValues().suggestible = true;
    }

    void load(std::initializer_list<std::string> statements) { LoadMemory(memoryOf(statements).c_str()); }

    int32_t scan(const std::string& searchText) {
        zv::scanStatements(searchText, settings);
        return zv::searchState().candidateCount;
    }

    // Score of each candidate of the last scan, by text.
    static std::map<std::string, double> scores() {
        std::map<std::string, double> byText;
        const zv::SearchState& s = zv::searchState();
        for (int32_t rank = 0; rank < s.candidateCount; ++rank) byText[zv::candidateAtRank(rank)] = s.candidateScores[rank];
        return byText;
    }

    static std::vector<std::string> ranking() {
        std::vector<std::string> texts;
        for (int32_t rank = 0; rank < zv::searchState().candidateCount; ++rank) texts.push_back(zv::candidateAtRank(rank));
        return texts;
    }

    zv::ScanSettings settings;
};

TEST_F(StatementScanTest, MeAndYouPredicatesFollowTheOrderOfTheFirstWords) {
    struct Case {
        std::string text;
        bool you, me, meFirst, youFirst;
    };
    const std::vector<Case> cases = {
        {"you are nice", true, false, false, false},
        {"You are nice", true, false, false, false},
        {"I like you", true, true, true, false},
        {"you like me too", true, true, false, true},
        {"You like my cat", true, true, false, true},
        // The me-position is the first "my", found after "I": "my" comes after "you".
        {"I think you like my cat", true, true, false, true},
        {"Is it raining", false, true, false, false},  // a capital I anywhere counts
        {"tell me.", false, true, false, false},
        {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zv::hasYouWord(c.text), c.you) << c.text;
        EXPECT_EQ(zv::hasMeWord(c.text), c.me) << c.text;
        EXPECT_EQ(zv::meBeforeYou(c.text), c.meFirst) << c.text;
        EXPECT_EQ(zv::youBeforeMe(c.text), c.youFirst) << c.text;
    }
}

TEST_F(StatementScanTest, SimplifiedSearchTextKeepsWhatTheLineIsAbout) {
    zv::replyHistory().prevInMessage = "I love music.";
    struct Case {
        std::string text;
        std::string simplified;
    };
    const std::vector<Case> cases = {
        {"the sky is not blue", "blue"},
        {"the sky isn't blue", "blue"},
        {"the sky isnt blue", "blue"},
        {"i don't want to talk about it", "I love music."},
        {"we should not talk", "I love music."},
        {"so you know. cats", "so  cats"},
        {"cats are nice", "cats are nice"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        zv::simplifySearchText(text);
        EXPECT_EQ(text, c.simplified) << c.text;
    }
}

TEST_F(StatementScanTest, KeywordAndSameWordTermsAddUp) {
    // Cell 1 of a keyword row is never matched; "wet" and "storm" are.
    LoadDT2("%rain{|x|wet|storm|\r\n\r\n");
    load({"The storm was wet today.", "Wet rain.", "wet storms here.", "It rains a lot in rainy places.", "end"});
    scan("rain");
    const std::map<std::string, double> s = scores();
    // 5 + 100 + 6 for " wet ", 5 + 100 + 10 for " storm ".
    EXPECT_EQ(s.at("The storm was wet today."), 226);
    // "Wet" has a capital: only the related-word value; no subject, so "rain" adds nothing.
    EXPECT_EQ(s.at("Wet rain."), 5);
    // A keyword at the very start earns no 100, and "storms" goes on with a letter.
    EXPECT_EQ(s.at("wet storms here."), 5 + 5 + 10);
    // No keyword; the search word "rain" stands in the lowered statement.
    EXPECT_EQ(s.at("It rains a lot in rainy places."), 10);
}

TEST_F(StatementScanTest, HalfTheSameWordValueForTheFirstFiveCharacters) {
    load({"We love swimming in lakes.", "We had a swimsuit in lakes.", "Nothing at all here today.", "end"});
    scan("swimmer");
    const std::map<std::string, double> s = scores();
    EXPECT_EQ(s.at("We love swimming in lakes."), 5);  // "swimm"
    EXPECT_EQ(s.at("We had a swimsuit in lakes."), 0);
    EXPECT_EQ(s.at("Nothing at all here today."), 0);
}

TEST_F(StatementScanTest, TrivialWordsEarnNoRelatedOrSameWordValue) {
    SetTrivs1("wet\r\n");
    LoadDT2("%rain{|x|wet|\r\n\r\n");
    load({"The storm was wet today.", "Wet paint here today.", "Rain is here for a while.", "end"});
    scan("rain wet");
    const std::map<std::string, double> s = scores();
    EXPECT_EQ(s.at("The storm was wet today."), 100 + 6);
    EXPECT_EQ(s.at("Wet paint here today."), 0);
    EXPECT_EQ(s.at("Rain is here for a while."), 10);
}

TEST_F(StatementScanTest, WordWeightsCountOnlyForStatementsWithASubject) {
    LoadDT3("\r\nrain-umbrella 7\r\nrain-coat 3\r\n");
    WordWeightsEnable();
    zv::engineValues().ww3MultiplierB = 2;
    load({"Take your umbrella and coat along.", "umbrella", "Umbrella", "end"});
    scan("rain");
    const std::map<std::string, double> s = scores();
    EXPECT_EQ(s.at("Take your umbrella and coat along."), 2 * 7 + 2 * 3);
    EXPECT_EQ(s.at("umbrella"), 14);  // one lower-case word is its own subject
    EXPECT_EQ(s.at("Umbrella"), 0);   // a capitalised single word has none
}

TEST_F(StatementScanTest, ScoreAboveTheDecisiveLimitEndsTheScanAtOnce) {
    LoadDT3("\r\nrain-umbrella 1000\r\n");
    WordWeightsEnable();
    zv::engineValues().ww3MultiplierB = 200;
    load({"A calm day at home.", "Bring an umbrella with you.", "Another calm day at home.", "end"});
    scan("rain");
    const zv::SearchState& s = zv::searchState();
    ASSERT_EQ(s.candidateCount, 2);
    EXPECT_EQ(zv::candidateAtRank(0), "Bring an umbrella with you.");
    EXPECT_EQ(s.candidateScores[0], 200000);
    // The statement after it was never scanned.
    EXPECT_EQ(s.candidateTexts[2], "");
}

TEST_F(StatementScanTest, TheLastEntryAndTeachingLinesAreNeverCandidates) {
    load({"cats are fine pets.", "cats=animals", "cats purr a lot.", "cats are the last."});
    scan("cats");
    EXPECT_EQ(ranking(), (std::vector<std::string>{"cats are fine pets.", "cats purr a lot."}));
}

TEST_F(StatementScanTest, EqualScoresKeepTheOrderOfTheWalk) {
    load({"alpha one", "beta cats two", "gamma three", "delta cats four", "end"});
    scan("cats");
    EXPECT_EQ(ranking(), (std::vector<std::string>{"beta cats two", "delta cats four", "alpha one", "gamma three"}));
}

TEST_F(StatementScanTest, FiltersFollowTheTurnsSwitchesAndTheFormOfTheExchange) {
    struct Case {
        std::string name;
        std::string searchText;
        std::string statement;
        std::function<void()> arrange;
        bool candidate;
    };
    zv::EngineValues& v = zv::engineValues();
    zv::BehaveSwitches& suppress = zv::selectionState().suppress;
    zv::WordClassFlags& in = zv::wordClassFlags();
    const std::vector<Case> cases = {
        {"horny held back", "hello", "I like sex a lot.", [&] { suppress.horny = 1; }, false},
        {"horny may show", "hello", "I like sex a lot.", [&] { suppress.horny = 0; }, true},
        {"libido behaves", "hello", "I like sex a lot.", [&] { v.libidoBehave = true; }, false},
        {"libido answers naughty lines", "hello", "I like sex a lot.", [&] { v.libidoBehave = true; in.inMessageNaughty = true; }, true},
        {"not suggestible", "hello", "Am I late?", [&] { v.suggestible = false; }, false},
        {"suggestible", "hello", "Am I late?", [] {}, true},
        {"me, question and you, me first", "hello", "Am I your friend?", [] {}, false},
        {"Do I questions", "hello", "Do I know him?", [] {}, false},
        {"question with me first meets you first", "I like you?", "You and I dance.", [] {}, false},
        {"you without me meets me", "you are nice", "I am nice.", [] {}, false},
        {"question answered with a question", "why?", "Who knows?", [] {}, false},
        {"you and me, you first, meets me first", "you like me a lot", "I like you.", [] {}, false},
        {"you and me, me first, meets you first", "I like you", "You like me.", [] {}, false},
        {"you and me, me first, meets me first", "I like you", "I like you too.", [] {}, true},
        {"do you questions", "do you dance", "Do you sing?", [] {}, false},
        {"ego held back", "hello", "My cat sleeps.", [&] { suppress.ego = 1; }, false},
        {"horny at ten wants naughty answers", "hello", "Cats sleep.", [&] { v.horny = 10; in.inMessageNaughty = true; }, false},
        {"love held back", "hello", "A kiss for you.", [&] { suppress.love = 1; }, false},
        {"love held back, capital", "hello", "Kiss the frog.", [&] { suppress.love = 1; }, true},
        {"idea held back", "hello", "Boats float.", [&] { v.ideaTexts[2] = "Boats"; suppress.ideas[2] = 1; }, false},
        {"one-character idea", "hello", "Boats float.", [&] { v.ideaTexts[2] = "B"; suppress.ideas[2] = 1; }, true},
        {"ideas only, on an idea", "hello", "Boats float.", [&] { v.ideasOnly = true; v.ideaTexts[0] = "float"; }, true},
        {"ideas only, off the ideas", "hello", "Cars drive.", [&] { v.ideasOnly = true; v.ideaTexts[0] = "float"; }, false},
    };
    for (const Case& c : cases) {
        zv::resetEngineForTests();
        zv::engineValues().suggestible = true;
        load({c.statement, "end"});
        c.arrange();
        EXPECT_EQ(scan(c.searchText), c.candidate ? 1 : 0) << c.name;
    }
}

TEST_F(StatementScanTest, AskedForAQuestionOnlyThreeStatementsComeFirst) {
    load({"One a.", "Two b.", "Three c.", "Four d.", "Five e?", "end"});
    zv::searchState().askQuestion = true;
    scan("hello");
    EXPECT_EQ(ranking(), (std::vector<std::string>{"One a.", "Two b.", "Three c.", "Five e?"}));
}

TEST_F(StatementScanTest, OneCandidateInASmallMemoryMakesWayForTheLastTwoStatements) {
    load({"I like tea.", "Cats purr all day long.", "Dogs bark."});
    settings.minimumScore = 1;
    EXPECT_EQ(scan("cats"), 1);
    const zv::SearchState& s = zv::searchState();
    EXPECT_EQ(zv::candidateAtRank(0), "Dogs bark.");
    EXPECT_EQ(s.candidateScores[0], 100.0);
    EXPECT_EQ(zv::candidateAtRank(1), "Cats purr all day long.");
    EXPECT_EQ(s.candidateScores[1], 99.0);
}

TEST_F(StatementScanTest, EmptySearchTextFindsNothingAndLeavesTheRanking) {
    load({"Cats purr.", "Dogs bark.", "end"});
    scan("cats");
    const std::vector<std::string> before = ranking();
    EXPECT_EQ(scan("..."), 0);
    EXPECT_EQ(zv::candidateAtRank(0), before.at(0));
}

// A memory of more than 500 characters whose strict walk finds fewer than two candidates walks
// once more with the exchange rules relaxed, and the scan returns without being stopped.
TEST_F(StatementScanTest, RelaxedWalkFindsWhatTheStrictRulesRefused) {
    std::initializer_list<std::string> statements = {
        "What is your favourite colour in the whole wide world?",
        "Who painted the picture that hangs above the fireplace?",
        "Why do the birds sing so loudly early in the morning?",
        "Where did you put the keys to the old garden shed?",
        "When will the long and rainy winter finally be over?",
        "How many stars can you count on a clear summer night?",
        "Which road leads to the little village by the river?",
        "Do you remember the name of the first song you learned?",
        "Can you tell me a story about a dragon and a knight?",
        "What is the colour of the sky just before the storm?",
        "The last line is never read by the scan at all."};
    LoadMemory(memoryOf(statements).c_str());
    ASSERT_GT(zv::memory().text.size(), 500u);
    // A question is not answered with a question: the strict walk refuses every statement.
    EXPECT_EQ(scan("what is my name?"), 2);
    EXPECT_EQ(ranking(), (std::vector<std::string>{"What is your favourite colour in the whole wide world?",
                                                   "Who painted the picture that hangs above the fireplace?"}));
}

TEST_F(StatementScanTest, RelaxedWalkThatAlsoFailsLeavesTheLastTwoStatements) {
    std::vector<std::string> statements;
    for (int i = 0; i < 12; ++i) statements.push_back("I want some sex number " + std::to_string(i) + " right here now.");
    statements.push_back("Quiet evening at home.");
    statements.push_back("Last statement of all.");
    std::string text;
    for (const std::string& s : statements) text += s + "\r\n\r\n";
    LoadMemory(text.c_str());
    ASSERT_GT(zv::memory().text.size(), 500u);
    zv::selectionState().suppress.horny = 1;  // held back in both walks
    settings.minimumScore = 1;
    EXPECT_EQ(scan("evening"), 1);
    EXPECT_EQ(zv::candidateAtRank(0), "Last statement of all.");
    EXPECT_EQ(zv::candidateAtRank(1), "Quiet evening at home.");
}

TEST_F(StatementScanTest, StopRequestEndsTheWalkWithTheStandIns) {
    load({"cats one.", "cats two.", "cats three.", "end"});
    zv::requestStop();
    EXPECT_EQ(scan("cats"), 0);
    EXPECT_EQ(zv::candidateAtRank(0), "end");
    EXPECT_EQ(zv::candidateAtRank(1), "cats three.");
}

TEST_F(StatementScanTest, StatementListChangedWithoutALoadIsPreparedAgain) {
    load({"cats one.", "dogs two.", "end"});
    zv::memory().entries = {"birds fly.", "birds sing.", "fish swim.", "end"};
    scan("birds");
    EXPECT_EQ(ranking(), (std::vector<std::string>{"birds fly.", "birds sing.", "fish swim."}));
}

// The prepared scan (facts worked out at load, word index, subjects on demand) must rank exactly
// as a scan that works every statement out afresh.
TEST_F(StatementScanTest, PreparedScanRanksExactlyAsTheStraightforwardOne) {
    LoadDT2("%cat{|x|kitten|pet|'ice cream'|\r\n%dog{|x|puppy|hound|bone|\r\n%music{|x|song|guitar|\r\n\r\n");
    LoadDT3("\r\ncat-milk 4\r\ncat-mouse 6\r\ndog-bone 5\r\nmusic-piano 3\r\n");
    WordWeightsEnable();
    SetTrivs1("the\r\na\r\nis\r\n");
    const std::vector<std::string> memory = {
        "My cat likes milk and the mouse.",     "The kitten is a pet.",
        "A puppy chews a bone.",                "Do you like dogs?",
        "I play the guitar and the piano.",     "Songs of the sea are sad.",
        "Why do cats purr?",                    "cats",
        "Cats",                                 "You love my kitten.",
        "Music means everything to me.",        "John's dog is brown.",
        "The hound was running home.",          "What is the biggest song?",
        "ice cream is cold.",                   "I like sex and kisses.",
        "A cat=pet line.",                      "Is it you over there?",
        "We could talk about music.",           "Do I know you?",
        "   spaced   out   words   ",           "#[3]# starts here.",
        "I like tea. #[12]#",                   "The mouse ran to the hound.",
        "end of memory"};
    std::string text;
    for (const std::string& s : memory) text += s + "\r\n\r\n";
    const std::vector<std::string> lines = {"cats", "my dog likes bones", "I like music?", "you and me",
                                            "play a song", "ice cream", "kit", "o", "ng", "i am a cat and a dog"};
    const std::string pairs = "\r\ncat-milk 4\r\ncats-mouse 6\r\ndog-bone 5\r\nmusic-piano 3\r\n";
    LoadWW3(zv::scrambleText(pairs).c_str());
    struct Profile {
        int16_t fractal;
        zv::BehaveSwitches suppress;
        bool askQuestion;
    };
    zv::BehaveSwitches allHeldBack;
    allHeldBack.horny = allHeldBack.ego = allHeldBack.love = 1;
    const std::vector<Profile> profiles = {{0, {}, false}, {1, {}, false}, {0, allHeldBack, true}, {1, allHeldBack, false}};
    for (const Profile& profile : profiles) {
        for (const std::string& line : lines) {
            std::vector<std::vector<std::string>> rankings;
            std::vector<std::vector<double>> scoreLists;
            for (bool prepared : {true, false}) {
                LoadMemory(text.c_str());
                zv::EngineValues& v = zv::engineValues();
                v.fractalRelType = profile.fractal;
                v.ww3Multiplier = 3;
                v.ww3MultiplierB = 2;
                zv::selectionState().suppress = profile.suppress;
                zv::searchState().askQuestion = profile.askQuestion;
                zv::setScanUsesPreparedIndexForTests(prepared);
                settings.minimumScore = 1;
                scan(line);
                rankings.push_back(ranking());
                const zv::SearchState& s = zv::searchState();
                scoreLists.emplace_back(s.candidateScores.begin(), s.candidateScores.begin() + s.candidateCount);
            }
            EXPECT_FALSE(rankings[0].empty()) << line;
            EXPECT_EQ(rankings[0], rankings[1]) << line << " fractal " << profile.fractal;
            EXPECT_EQ(scoreLists[0], scoreLists[1]) << line << " fractal " << profile.fractal;
        }
    }
    zv::setScanUsesPreparedIndexForTests(true);
}

// A memory this large is prepared beside the load; the scan right after the load waits for it.
TEST_F(StatementScanTest, LargeMemoryPreparedBesideTheLoadRanksAsTheStraightforwardScan) {
    const std::vector<std::string> words = {"cat", "dog", "rain", "music", "tea", "garden", "Love", "you",
                                            "I", "my", "me", "kiss", "sex", "?", "=", "the", "sky", "blue"};
    std::string text;
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % static_cast<uint32_t>(words.size());
    };
    for (int i = 0; i < 21000; ++i) {
        std::string statement = "Statement";
        for (int w = 0; w < 6; ++w) statement += " " + words[next()];
        text += statement + ".\r\n\r\n";
    }
    LoadDT2("%cat{|x|kitten|dog|\r\n%rain{|x|sky|blue|\r\n\r\n");
    std::vector<std::vector<std::string>> rankings;
    for (bool prepared : {true, false}) {
        zv::setScanUsesPreparedIndexForTests(prepared);
        LoadMemory(text.c_str());
        zv::selectionState().suppress.love = 1;
        settings.minimumScore = 10;
        scan("cats and rain");
        rankings.push_back(ranking());
    }
    zv::setScanUsesPreparedIndexForTests(true);
    EXPECT_GT(rankings[0].size(), 100u);
    EXPECT_EQ(rankings[0], rankings[1]);
}

}  // namespace
