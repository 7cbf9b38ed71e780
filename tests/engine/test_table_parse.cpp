/*
 * Exercises two table builders: the token table, which counts lower-case words, and the pair
 * parse, which finds words that share sentences and turns them into relations. StartDT3Parse runs
 * a pair parse over a memory text closed by the marker that memoryFile writes; the outcome is read
 * through parseResult and zv::pairParse(). Pairs found by one parse carry over into the next, so
 * the fixture resets the engine before each test and some loops reset it again. A running parse
 * calls the host's pump, through which the last two tests stop it or start another from inside.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core.h"
#include "personality_files.h"
#include "related_words.h"
#include "statement_search.h"
#include "table_parse.h"
#include "word_split.h"
#include "zv/text.h"
#include "zv/files.h"
#include "zvcore.h"

namespace fs = std::filesystem;

namespace {

// Statements are set apart by blank lines, and the marker line closes the text; without that line
// the pair parse yields nothing.
std::string memoryFile(const std::vector<std::string>& statements) {
    std::string text;
    for (const std::string& s : statements) text += s + "\r\n\r\n";
    return text + "\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n";
}

std::string parseResult() {
    std::string result(static_cast<std::size_t>(GetDT3ParseResultLength()), '\0');
    // One byte more than the reported length, which does not count the closing NUL.
    std::vector<char> buffer(result.size() + 1);
    GetDT3ParseResult(buffer.data());
    return buffer.data();
}

// Stands behind the service callbacks as their context: it collects the message texts and holds an
// action to run from inside a parse.
struct Host {
    std::vector<std::string> messages;
    std::function<void()> onPump;
};

class TableParseTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::resetEngineForTests();
        // An array rather than a pointer to a literal, because mkdtemp writes the chosen name over
        // the X characters.
        char pattern[] = "/tmp/zv-tables-XXXXXX";
        folder_ = mkdtemp(pattern);
        ZvHostServices services{};
        services.context = &host_;
        // The lambdas capture nothing, so they can serve as plain function pointers; the Host
        // reaches them through ctx instead.
        services.messageBox = [](void* ctx, const char* text, const char*, uint32_t) {
            static_cast<Host*>(ctx)->messages.emplace_back(text);
        };
        services.pump = [](void* ctx) {
            auto* host = static_cast<Host*>(ctx);
            if (host->onPump) {
                // Taken out and cleared before the call, so the action runs once even if the parse
                // pumps again or the action itself starts a parse that pumps.
                auto once = std::move(host->onPump);
                host->onPump = nullptr;
                once();
            }
        };
        SetHostServices(&services);
    }
    void TearDown() override {
        // The services point at host_, so they are withdrawn before the fixture is destroyed.
        SetHostServices(nullptr);
        fs::remove_all(folder_);
    }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
    Host host_;
};

TEST_F(TableParseTest, TokenTableCountsLowerCaseWordsInByteOrder) {
    struct Case {
        std::string words;
        std::string table;
    };
    // A word counts only if it consists of small letters and hyphens, so "Bird", "x1" and a word
    // with an accented capital are left out, while "---" and "dog-" count. A hyphen sorts before
    // the letters, and an accented small letter is accepted.
    const std::vector<Case> cases = {
        {"cat-dog cat-dog Bird dog-", "cat-dog 2\r\r\ndog- 1\r\r\n"},
        {"---\r\nzebra\tapple  apple\r\n", "--- 1\r\r\napple 2\r\r\nzebra 1\r\r\n"},
        {"caf\xE9 x1 ok \xC9t\xE9", "caf\xE9 1\r\r\nok 1\r\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::tokenCountTable(c.words), c.table) << c.words;
}

// A NUL inside a word of the input file is dropped, not kept as a byte that keeps the word out.
TEST_F(TableParseTest, TokenTableFileCountsWordsAcrossANulByte) {
    // The text has thirteen characters, so a length of 14 also takes in the literal's closing NUL.
    // One NUL thus splits the first "sun" and another follows the last; both words must still be
    // counted as "sun", giving 2.
    ASSERT_TRUE(zv::writeFileAtomic(path("words.txt"), std::string("su\0n moon\rsun", 14)));
    ASSERT_TRUE(zv::writeTokenCountTable(path("words.txt"), path("table.txt")));
    std::string table;
    ASSERT_TRUE(zv::readWholeFile(path("table.txt"), table));
    EXPECT_EQ(table, "moon 1\r\r\nsun 2\r\r\n");
}

TEST_F(TableParseTest, ParseWW3MapWritesTheTableFileAndAnEmptyOneForAMissingInput) {
    ASSERT_TRUE(zv::writeFileAtomic(path("pairs.txt"), "sun-moon sun-moon star"));
    ParseWW3Map(path("pairs.txt").c_str(), path("out.dt3").c_str());
    std::string written;
    ASSERT_TRUE(zv::readWholeFile(path("out.dt3"), written));
    EXPECT_EQ(written, "star 1\r\r\nsun-moon 2\r\r\n");

    // Written over the table of the first call, so the empty result shows that the old content was
    // replaced rather than left in place.
    ParseWW3Map(path("missing.txt").c_str(), path("out.dt3").c_str());
    ASSERT_TRUE(zv::readWholeFile(path("out.dt3"), written));
    EXPECT_EQ(written, "");
}

TEST_F(TableParseTest, PairsMustShareMoreSentencesThanTheMinimum) {
    const std::string memory = memoryFile({"cats like dogs.", "cats chase dogs.", "birds sing.", "fish swim."});
    // "cats" and "dogs" share two sentences. The count must exceed the minimum, so 2 rejects the
    // pair and 1 below accepts it; "like" shares only one sentence with either word and stays out
    // both times.
    const int16_t two = 2;
    StartDT3Parse(memory.c_str(), "", &two);
    EXPECT_EQ(parseResult(), "");

    const int16_t one = 1;
    StartDT3Parse(memory.c_str(), "", &one);
    const std::string result = parseResult();
    EXPECT_NE(result.find("%cats{|dogs|"), std::string::npos) << result;
    EXPECT_NE(result.find("%dogs{|cats|"), std::string::npos) << result;
    EXPECT_EQ(result.find("like"), std::string::npos) << result;
    EXPECT_EQ(GetDT3ParseResultLength(), static_cast<int32_t>(result.size()));
    // The pair stands once in the pair text, in the order it was met, although the result above
    // holds a relation in both directions.
    EXPECT_EQ(zv::pairParse().pairText, "cats-dogs- 2\r\n");
}

TEST_F(TableParseTest, SkipWordsAreLikePatternsOfThisParseOnly) {
    const std::string memory = memoryFile({"cats like dogs.", "cats chase dogs.", "birds sing.", "fish swim."});
    const int16_t one = 1;
    // "ca*" takes out "cats", the one partner "dogs" has above the minimum. The next parse is
    // given another list and finds the pair again, so the pattern did not outlast its parse.
    StartDT3Parse(memory.c_str(), "the\r\nca*\r\nand\r\n", &one);
    EXPECT_EQ(parseResult(), "");
    StartDT3Parse(memory.c_str(), "the\r\n", &one);
    EXPECT_NE(parseResult().find("%cats{|dogs|"), std::string::npos);
}

// The pair parse as its rules read, with no index: each pair of words of each sentence is looked
// for in the pair text and counted over every sentence.
struct ParseAsRead {
    // Both texts keep growing from one run to the next, as the engine's own do until it is reset.
    std::string pairText;
    std::string result;

    void run(const std::string& memoryText, const std::string& skipList, int16_t minCount) {
        const std::string work = zv::preparePairParseText(memoryText);
        std::vector<std::string> skip(500);
        zv::splitLineList(skipList, skip);
        auto skipped = [&](const std::string& word) {
            for (const std::string& pattern : skip) {
                // The list has 500 slots, and the first empty one marks the end of the patterns in
                // use.
                if (pattern.empty()) break;
                if (zv::isLike(word, pattern)) return true;
            }
            return false;
        };
        std::vector<std::string> sentences;
        // The cursor starts at the length of the text, and an empty entry ends the walk. The
        // sentences are gathered first because each pair is counted over all of them, including
        // later ones.
        double cursor = static_cast<double>(work.size());
        for (std::string t; !(t = zv::entryAtCursor(work, cursor)).empty();) sentences.push_back(t);
        for (const std::string& raw : sentences) {
            std::string sentence = zv::trimSpaces(raw);
            // Drops a space that stands before another space or a punctuation mark. The index
            // stays put after an erase, so a whole run shrinks: "dogs   ." becomes "dogs.".
            for (std::size_t i = 0; i + 1 < sentence.size();) {
                if (sentence[i] == ' ' && std::string(" ,.?!").find(sentence[i + 1]) != std::string::npos) {
                    sentence.erase(i, 1);
                } else {
                    ++i;
                }
            }
            std::string lowered = zv::lowerCase(sentence);
            lowered.erase(std::remove(lowered.begin(), lowered.end(), '.'), lowered.end());
            zv::WordList list(1001);
            zv::splitWordsForTable(lowered, list);
            const std::vector<std::string> words = list.words();
            for (std::size_t i = 0; i < words.size(); ++i) {
                if (skipped(words[i])) continue;
                for (std::size_t j = 0; j < words.size(); ++j) {
                    const std::string& a = words[i];
                    const std::string& b = words[j];
                    if (j == i || skipped(b)) continue;
                    // A pair already listed in either order is passed over. The search is for
                    // plain text, so a longer word hides one that ends it: once "cat-dog-" is
                    // listed, "at-dog-" is found inside it and "at" with "dog" is not added.
                    if (pairText.find(a + "-" + b + "-") != std::string::npos ||
                        pairText.find(b + "-" + a + "-") != std::string::npos) {
                        continue;
                    }
                    int together = 0;
                    for (const std::string& t : sentences) {
                        // Counts in the sentences as they were cut, before lower-casing, and by
                        // substring: "at" is found in "cat", but "sun" is not found in "Sun".
                        if (t.find(a) != std::string::npos && t.find(b) != std::string::npos) ++together;
                    }
                    // A rejected pair is not noted anywhere, so it is counted afresh whenever its
                    // words meet again.
                    if (together <= minCount) continue;
                    pairText += a + "-" + b + "- " + std::to_string(together) + "\r\n";
                    zv::addParsedRelation(result, a + "=" + b);
                }
            }
        }
    }
};

TEST_F(TableParseTest, PairsAndRelationsAreThoseOfTheRulesReadStraight) {
    // Words that end or hold others ("at" in "cat"), pattern characters, repeated words, and
    // texts whose words hold characters of the pair and relation lines themselves.
    const std::vector<std::string> vocabulary = {"cat", "at", "cats", "dog", "do", "hotdog", "a*b", "#1x", "sun",
                                                 "Sun", "'em'", "moon", "x'y", "r&b", "big", "at"};
    const std::vector<std::string> unusual = {"50%", "{x}", "a|b", "x=y", "t\tab"};
    std::mt19937 random(31);
    for (int round = 0; round < 40; ++round) {
        // Reset once per round and not per run: the second run must build on the pairs the first
        // left behind, just as expected does.
        zv::resetEngineForTests();
        ParseAsRead expected;
        // Rounds 3, 7, 11 and so on mix in the words holding line characters; the other rounds
        // keep to the plain vocabulary.
        const bool withUnusual = round % 4 == 3;
        for (int run = 0; run < 2; ++run) {
            std::vector<std::string> statements;
            for (int n = 2 + static_cast<int>(random() % 12); n > 0; --n) {
                std::string statement;
                for (int w = 1 + static_cast<int>(random() % 6); w > 0; --w) {
                    const bool odd = withUnusual && random() % 8 == 0;
                    statement += (odd ? unusual[random() % unusual.size()] : vocabulary[random() % vocabulary.size()]) + " ";
                }
                // About a third of the statements get a full stop in the middle, so that one
                // statement yields more than one sentence.
                statement += random() % 3 == 0 ? "and more. so on" : ".";
                statements.push_back(statement);
            }
            const std::string memory = memoryFile(statements);
            const std::string skip = round % 2 ? "do\r\nb*\r\n" : "";
            // Either 0, where one shared sentence is enough, or 1, where two are needed.
            const int16_t minCount = static_cast<int16_t>(random() % 2);
            StartDT3Parse(memory.c_str(), skip.c_str(), &minCount);
            expected.run(memory, skip, minCount);
            ASSERT_EQ(zv::pairParse().pairText, expected.pairText) << "round " << round << " run " << run;
            ASSERT_EQ(parseResult(), expected.result) << "round " << round << " run " << run;
        }
    }
}

// 64 KB of words once took twenty seconds: every pair walked the whole text and the pair text. The
// bench times that figure in a release build; here a debug build must still be quick with texts of
// many short sentences and of one long one (whose words pair with every other).
TEST_F(TableParseTest, PairsCostAtMostTheSquaresOfTheirSentences) {
    std::mt19937 random(5);
    auto word = [&] {
        std::string w = "w";  // digits are dropped by the preparation: letters only
        // Writes n in base 26 with letters as digits, lowest first: 0 leaves "w" and 27 gives
        // "wbb". Different numbers give different words, so there are at most 3000.
        for (unsigned n = random() % 3000; n > 0; n /= 26) w += static_cast<char>('a' + n % 26);
        return w;
    };
    std::string sentences;
    while (sentences.size() < (16u << 10)) sentences += word() + (random() % 12 == 0 ? ". " : " ");
    std::string oneLongSentence;
    for (int i = 0; i < 300; ++i) oneLongSentence += word() + " ";
    // Counting every pair row by row costs, over the sentences, a few times the square of the words
    // each holds; a cost that grew with the square of the whole text would be tens of times more.
    // The work is counted, so the machine does not decide.
    auto squaresOfSentenceLengths = [](const std::string& text) {
        uint64_t sum = 0;
        uint64_t words = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ' && i > 0 && text[i - 1] != ' ') ++words;
            if (text[i] == '.') {
                sum += words * words;
                words = 0;
            }
        }
        return sum + words * words;
    };
    // The walk takes the sentences that stand before a sentence end.
    for (const std::string& text : {sentences, oneLongSentence + ". The end."}) {
        zv::resetEngineForTests();
        const std::string memory = memoryFile({text});
        // With a minimum of 0 one shared sentence makes a pair, which gives the parse the most
        // pairs to list.
        const int16_t zero = 0;
        StartDT3Parse(memory.c_str(), "", &zero);
        // Without this a parse that found next to nothing would meet the step limit below and
        // prove nothing.
        EXPECT_GT(GetDT3ParseResultLength(), 10000);
        EXPECT_LE(zv::pairParse().countingSteps, 8 * squaresOfSentenceLengths(text)) << text.size();
    }
}

// Words that stand in every sentence pair with a number of words that grows with the text; reading
// each such pair's count from the sentence lists of both words once cost the square of the text.
// The work is counted rather than timed, so a busy machine cannot decide: twice the text may take
// at most 2.75 times the steps (twice is linear, four times the square).
TEST_F(TableParseTest, ThePairParseCountsSharedSentencesInProportionToItsText) {
    auto memoryOfSize = [](std::size_t bytes) {
        std::mt19937 random(11);
        // The vocabulary grows with the text, 819 words for 32 KB and 1638 for 64 KB, so a random
        // word stays about equally frequent at both sizes. Only "The" and "day", which stand in
        // every sentence, meet more partners as the text grows.
        const unsigned vocabulary = static_cast<unsigned>(bytes / 40);
        auto word = [&] {
            std::string w = "w";
            for (unsigned n = random() % vocabulary; n > 0; n /= 26) w += static_cast<char>('a' + n % 26);
            return w;
        };
        std::string text;
        while (text.size() < bytes) text += "The day " + word() + " " + word() + " " + word() + " " + word() + ". ";
        return memoryFile({text});
    };
    auto stepsFor = [&](std::size_t bytes) {
        // Pairs left from the smaller text would be passed over in the larger one and spoil the
        // comparison of steps.
        zv::resetEngineForTests();
        const std::string memory = memoryOfSize(bytes);
        const int16_t zero = 0;
        StartDT3Parse(memory.c_str(), "", &zero);
        EXPECT_GT(GetDT3ParseResultLength(), 0);
        return zv::pairParse().countingSteps;
    };
    const uint64_t half = stepsFor(32 << 10);
    const uint64_t whole = stepsFor(64 << 10);
    ASSERT_GT(half, 0u);
    // The factor 2.75 in whole numbers: whole may be at most 11/4 of half.
    EXPECT_LE(4 * whole, 11 * half) << whole << " steps on 64 KB, " << half << " on 32 KB";
}

TEST_F(TableParseTest, AMemoryWithoutTheMarkerYieldsNothing) {
    const int16_t zero = 0;
    StartDT3Parse("Cats like dogs.\r\n\r\nCats chase dogs.\r\n\r\n", "", &zero);
    EXPECT_EQ(parseResult(), "");
    EXPECT_EQ(zv::preparePairParseText("no marker"), "");
}

TEST_F(TableParseTest, PreparationCutsSentencesAndDropsNoise) {
    const std::string prepared = zv::preparePairParseText(
        memoryFile({"I have 3 cats, [really]. They \"purr\"!  Well-known?", "Dogs -- bark."}));
    // Digits, commas, quotes and brackets go, and each sentence end is followed by a blank line. A
    // single hyphen closes up, giving "Wellknown", while the double one between spaces leaves
    // three spaces. The last sentence ends in two carriage returns instead of a blank line.
    EXPECT_EQ(prepared, "I have cats really.\r\n\r\nThey purr!\r\n\r\nWellknown?\r\n\r\nDogs   bark.\r\r");
}

std::vector<std::string> manySentences() {
    std::vector<std::string> statements;
    // All alike, so any two different words of the sentence share 300 sentences, far above the
    // minimum of 0 used with this text.
    for (int i = 0; i < 300; ++i) statements.push_back("cats like dogs and birds like fish.");
    return statements;
}

TEST_F(TableParseTest, AStopFromAnotherThreadEndsTheParseAtItsNextSentence) {
    const std::string memory = memoryFile(manySentences());
    bool stoppedInTime = false;
    int32_t progressSeen = 0;
    // Runs on the parsing thread inside StartDT3Parse, so the parse stands still until this
    // returns.
    host_.onPump = [&] {
        std::promise<int32_t> seen;
        std::future<int32_t> answer = seen.get_future();
        std::thread other([&seen] {
            StopDT3Parse();
            seen.set_value(GetDT3LeftToGo());
        });
        // The wait has a limit because a stop that waited for the parse would hold up both threads
        // for good: the parse cannot go on before the pump returns. With the limit this shows as a
        // failed test.
        stoppedInTime = answer.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        if (stoppedInTime) {
            progressSeen = answer.get();
            other.join();
        } else {
            other.detach();
        }
    };
    const int16_t zero = 0;
    StartDT3Parse(memory.c_str(), "", &zero);
    ASSERT_TRUE(stoppedInTime) << "the stop waited for the running parse";
    // Text was still left when the stop came, so the empty result below comes from the stop and
    // not from a parse that had already ended.
    EXPECT_GT(progressSeen, 0);
    EXPECT_EQ(GetDT3LeftToGo(), 0);
    EXPECT_EQ(parseResult(), "");
    EXPECT_FALSE(zv::pairParserRunning());

    // Without the stop the same text yields pairs.
    StartDT3Parse(memory.c_str(), "", &zero);
    EXPECT_NE(parseResult().find("%cats{|"), std::string::npos);
}

TEST_F(TableParseTest, ASecondStartWhileRunningIsToldAndChangesNothing) {
    const std::string memory = memoryFile(manySentences());
    std::string secondResult = "not called";
    // Tries a second start from both sides while the first parse is held in the pump: once on the
    // parsing thread itself and once on another thread.
    host_.onPump = [&] {
        const int16_t zero = 0;
        StartDT3Parse(memoryFile({"Owls hoot at owls."}).c_str(), "", &zero);
        std::thread other([&] { StartDT3Parse("x", "", &zero); });
        // Joined before going on, so the two messages are added one after the other and the parse
        // does not resume in between.
        other.join();
        StopDT3Parse();
    };
    const int16_t zero = 0;
    StartDT3Parse(memory.c_str(), "", &zero);
    ASSERT_EQ(host_.messages.size(), 2u);
    // The figure is the full length of the prepared text, since the first pump comes before any of
    // it is counted as done.
    const std::string expected =
        "DT3 Parser already active. " + std::to_string(zv::preparePairParseText(memory).size()) + " left to go.";
    EXPECT_EQ(host_.messages[0], expected);
    EXPECT_EQ(host_.messages[1], expected);
    // The words of the refused memory must not turn up in the result of the running parse.
    EXPECT_EQ(parseResult().find("owls"), std::string::npos);
}

}  // namespace
