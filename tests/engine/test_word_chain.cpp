/*
 * Tests of a sentence generator that is taught by example. NiallInput cuts a text into words and
 * counts which word follows which, NiallOutput walks those counts from the start symbol towards
 * the end symbol, and NiallRemove forgets them. The tests look either at the slot table or at the
 * sentences drawn. Both the table and the random seed carry over between calls, so the fixture
 * resets them before each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core.h"
#include "word_chain.h"
#include "zv/random.h"
#include "zvcore.h"

namespace {

using Successors = std::vector<std::pair<int32_t, int64_t>>;

// Slot 0 is the start symbol, learnt words are numbered from 1, and the end symbol has a slot of
// its own.
const zv::WordChainSlot& slot(int32_t index) { return zv::wordChain().slots[static_cast<std::size_t>(index)]; }

std::string generated() {
    char buffer[1000];
    // With no zero in the filling, the returned string ends only where NiallOutput wrote one.
    std::memset(buffer, 'Z', sizeof(buffer));
    NiallOutput(buffer);
    return buffer;
}

// The seed after which the next draw of this thread is exactly 32767 (so the unit draw is 1).
uint32_t seedForTopDraw() {
    // The generator steps by state * 214013 + 2531011 modulo 2^32, so the wanted state is undone
    // by subtracting the increment and multiplying by the multiplier's inverse. An odd number is
    // its own inverse modulo 8, and each round doubles the correct low bits: 3, 6, 12, 24, 48, so
    // five rounds cover all 32. In 0x7FFF0000 bits 16 to 30 are all ones, which is the draw 32767.
    const uint32_t multiplier = 214013u;
    uint32_t inverse = multiplier;
    for (int i = 0; i < 5; ++i) inverse *= 2u - multiplier * inverse;
    const uint32_t wanted = 0x7FFF0000u;
    return (wanted - 2531011u) * inverse;
}

class WordChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::resetEngineForTests();
        zv::reseedRandom(7);
    }
    // Removes any handler a test has installed, so that it cannot act in the next one.
    void TearDown() override { SetHostServices(nullptr); }
};

TEST_F(WordChainTest, LearningRecordsEachWordOnceAndTheChainFromStartToEnd) {
    NiallInput("The cat sat.");
    // The full stop became a trailing blank, which starts an empty last word.
    ASSERT_EQ(zv::wordChain().dictSize, 4);
    EXPECT_EQ(slot(1).word, "the");
    EXPECT_EQ(slot(2).word, "cat");
    EXPECT_EQ(slot(3).word, "sat");
    EXPECT_EQ(slot(4).word, "");
    EXPECT_EQ(slot(0).successors, (Successors{{1, 1}}));
    EXPECT_EQ(slot(1).successors, (Successors{{2, 1}}));
    EXPECT_EQ(slot(3).successors, (Successors{{4, 1}}));
    EXPECT_EQ(slot(4).successors, (Successors{{zv::kWordChainEndSlot, 1}}));
    EXPECT_EQ(slot(zv::kWordChainEndSlot).word, ".");
}

TEST_F(WordChainTest, CountsGrowPerSuccessorInTheOrderFirstSeen) {
    NiallInput("a b");
    NiallInput("a b");
    NiallInput("a c");
    EXPECT_EQ(slot(1).word, "a");
    EXPECT_EQ(slot(1).total, 3);
    // Each pair is a slot and a count: "b" in slot 2 followed twice and "c" in slot 3 once, which
    // makes the total of 3.
    EXPECT_EQ(slot(1).successors, (Successors{{2, 2}, {3, 1}}));
}

TEST_F(WordChainTest, SentencesAreLoweredStrippedAndCutAtFullStops) {
    NiallInput("Where is it?");
    EXPECT_EQ(zv::wordChain().dictSize, 3);
    EXPECT_EQ(slot(3).word, "it");

    zv::resetEngineForTests();
    NiallInput("hi. how are you");
    // Two pieces; the second starts with an empty word (the blank after the full stop).
    ASSERT_EQ(zv::wordChain().dictSize, 5);
    EXPECT_EQ(slot(1).word, "hi");
    EXPECT_EQ(slot(2).word, "");
    EXPECT_EQ(slot(3).word, "how");
    // Both pieces begin at the start symbol, so it leads to "hi" in slot 1 and to the empty word
    // in slot 2.
    EXPECT_EQ(slot(0).successors, (Successors{{1, 1}, {2, 1}}));

    zv::resetEngineForTests();
    // The literal is split after \xA3 because the digit 3 would otherwise be read as part of the
    // hex escape.
    NiallInput("It's 5 o'clock, \"really\" (\xA3" "3) @home!");
    std::vector<std::string> words;
    for (int32_t i = 1; i <= zv::wordChain().dictSize; ++i) words.push_back(slot(i).word);
    EXPECT_EQ(words, (std::vector<std::string>{"it's", "5", "o'clock,", "really", "3", "home"}));
}

// In a run of blanks only the last one separates, and the others stay with the word before it: "a
// b" gives "a " and "b". A blank at the very end also separates and leaves an empty last word.
TEST_F(WordChainTest, PieceWordsSplitOnlyAtABlankBeforeANonBlank) {
    struct Case {
        std::string piece;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {"", {""}},
        {"a b", {"a", "b"}},
        {" a", {"", "a"}},
        {"a ", {"a", ""}},
        {"a  b", {"a ", "b"}},
        {"  a", {" ", "a"}},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::wordChainPieceWords(c.piece), c.words) << "[" << c.piece << "]";
}

TEST_F(WordChainTest, AWalkReachingTheFirstLearntWordEndsEmpty) {
    NiallInput("i like tea");
    for (int i = 0; i < 20; ++i) EXPECT_EQ(generated(), "");
}

TEST_F(WordChainTest, GenerationFollowsLearntChainsToTheEndSymbol) {
    // The start symbol leads equally to "i", the first learnt word, which ends the walk empty, and
    // to "we". 200 draws leave practically no chance of missing either.
    NiallInput("i like tea");
    NiallInput("we like tea");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(generated());
    EXPECT_EQ(seen, (std::set<std::string>{"", "we like tea"}));
}

TEST_F(WordChainTest, ALowerCaseIIsWrittenAsCapital) {
    // "hello" takes the place of the first learnt word, so that the sentence under test can be
    // generated at all.
    NiallInput("hello");
    NiallInput("so i said");
    std::string sentence;
    for (int i = 0; i < 200 && sentence.empty(); ++i) sentence = generated();
    EXPECT_EQ(sentence, "so I said");
}

TEST_F(WordChainTest, SuccessorsAreChosenInProportionToTheirCounts) {
    NiallInput("hello");
    for (int i = 0; i < 3; ++i) NiallInput("go x");
    NiallInput("go y");
    int xs = 0;
    int ys = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string sentence = generated();
        if (sentence == "go x") ++xs;
        if (sentence == "go y") ++ys;
    }
    // Four of the five taught sentences start with "go", so about 3200 of the 4000 walks should
    // count. The wide tolerance of 0.05 is then more than six standard deviations.
    ASSERT_GT(xs + ys, 1000);
    const double share = static_cast<double>(xs) / (xs + ys);
    EXPECT_NEAR(share, 0.75, 0.05);
}

TEST_F(WordChainTest, WalksWithoutSuccessorsOrPastEveryCountEnd) {
    // Nothing learnt, and everything forgotten: the start symbol has no successor.
    EXPECT_EQ(generated(), "");
    NiallInput("hello");
    NiallInput("we go");
    NiallRemove();
    EXPECT_EQ(zv::wordChain().maxWords, 0);
    EXPECT_EQ(generated(), "");

    // A draw of exactly 1 lies past every count; the walk takes the last successor and goes on.
    NiallInput("hello");
    NiallInput("we go");
    // The start symbol's last successor is "we", and from there each word has a single successor,
    // so the top draw must give the whole sentence.
    zv::reseedRandom(seedForTopDraw());
    EXPECT_EQ(generated(), "we go");
}

TEST_F(WordChainTest, ForgettingKeepsTheLastSentence) {
    NiallInput("hello");
    NiallInput("we go");
    std::string sentence;
    for (int i = 0; i < 100 && sentence.empty(); ++i) sentence = generated();
    ASSERT_EQ(sentence, "we go");
    NiallRemove();
    EXPECT_EQ(zv::wordChain().dictSize, 0);
    EXPECT_EQ(zv::wordChain().outputText, "we go");
}

TEST_F(WordChainTest, OutputIsCutTo799CharactersAndAZero) {
    NiallInput("hello");
    std::string longSentence;
    // All words differ, so there is one path through them, and it yields roughly 3090 characters,
    // well over the limit.
    for (int i = 0; i < 400; ++i) longSentence += "word" + std::to_string(i) + " ";
    NiallInput(longSentence.c_str());
    char buffer[1000];
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::memset(buffer, 'Z', sizeof(buffer));
        NiallOutput(buffer);
        if (buffer[0] != '\0') break;
    }
    ASSERT_GT(zv::wordChain().outputText.size(), 799u);
    EXPECT_EQ(std::strlen(buffer), 799u);
    // The zero stands at index 799, so this byte is the first one that must stay untouched.
    EXPECT_EQ(buffer[800], 'Z');
    EXPECT_EQ(std::string(buffer, 799), zv::wordChain().outputText.substr(0, 799));
}

TEST_F(WordChainTest, TheSizeTestRunsOncePerPieceAndTheTableNeverOverflows) {
    std::string many;
    for (int i = 0; i < 3500; ++i) many += "w" + std::to_string(i) + " ";
    NiallInput(many.c_str());
    // One piece may pass the end symbol's slot...
    EXPECT_EQ(zv::wordChain().dictSize, 3501);
    // ...and once the dictionary is full, later pieces are not learnt.
    NiallInput("brand new words");
    EXPECT_EQ(zv::wordChain().dictSize, 3501);
    EXPECT_EQ(slot(zv::kWordChainEndSlot).word, ".");

    // A long piece that meets the end of the table keeps the words that fit.
    zv::resetEngineForTests();
    std::string first;
    // No blank follows the last word here, so exactly 2000 words are learnt. That is few enough
    // for the next piece to be accepted and to run into the table's end.
    for (int i = 0; i < 2000; ++i) first += (i ? " a" : "a") + std::to_string(i);
    NiallInput(first.c_str());
    ASSERT_EQ(zv::wordChain().dictSize, 2000);
    std::string huge;
    for (int i = 0; i < 12000; ++i) huge += "h" + std::to_string(i) + " ";
    NiallInput(huge.c_str());
    EXPECT_EQ(zv::wordChain().dictSize, zv::kWordChainSlots - 1);
    EXPECT_EQ(slot(zv::kWordChainSlots - 1).word, "h7999");
    // The last word that fits is still linked to the end symbol, so the shortened chain remains
    // complete.
    EXPECT_EQ(slot(zv::kWordChainSlots - 1).successors, (Successors{{zv::kWordChainEndSlot, 1}}));
}

TEST_F(WordChainTest, AHandlerThatForgetsDuringTheWalkEndsIt) {
    NiallInput("hello");
    NiallInput("we go far away");
    ZvHostServices services{};
    // The handler empties the chain while NiallOutput is still walking it.
    services.pump = [](void*) { NiallRemove(); };
    SetHostServices(&services);
    EXPECT_EQ(generated(), "");
}

}  // namespace
