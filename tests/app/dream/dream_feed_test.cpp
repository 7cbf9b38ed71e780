// The dream feed's rules with a recording learner and a fake window side: where a turn puts the
// cursor, which entries the ticks teach, when a sentence comes and how it is fixed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "3d/dream/dream_feed.h"

using namespace zv::dream;

namespace {

// Drives a DreamFeed by hand, with a learner that records what it is taught and a host that keeps
// the timer, memory text, sentence box and frame count in plain fields. No real timer runs: a test
// fills host.memory, calls onTurnEnded, then calls onTick as often as it needs and reads the
// recorders. A turn empties the learner and places the cursor; ticks walk the memory from there,
// teach entries and at set counts ask for a sentence. The last tests call the text fixes and the
// memory walk directly, without the feed.
class RecordingLearner : public DreamEngine {
public:
    std::string raw;
    std::string nextSentence = "you are my dream";
    std::vector<std::string> taught;
    int forgets = 0;
    int sentencesAsked = 0;
    std::function<void()> whileMakingSentence;

    std::string rawReply() override { return raw; }
    void forgetLearnt() override {
        ++forgets;
        taught.clear();
    }
    void teach(const std::string& text) override { taught.push_back(text); }
    std::string sentence() override {
        ++sentencesAsked;
        // Runs in the middle of a sentence request, which lets a test call back into the feed
        // while it is still waiting for the answer.
        if (whileMakingSentence) whileMakingSentence();
        return nextSentence;
    }
};

class FakeHost : public DreamHost {
public:
    bool visible = true;
    bool timerOn = false;
    int timerStarts = 0;
    std::string memory;
    std::string name = "Visitor";
    std::string box;
    std::string text;
    int frames = 0;

    bool dreamViewVisible() override { return visible; }
    void setTimer(bool on) override {
        timerOn = on;
        // Only switching on is counted, so a test can tell whether a later turn started the timer
        // again.
        if (on) ++timerStarts;
    }
    const std::string& memoryText() override { return memory; }
    std::string userName() override { return name; }
    void setSentenceBox(const std::string& t) override { box = t; }
    std::string sentenceBox() override { return box; }
    void setDreamText(const std::string& t) override { text = t; }
    std::string dreamText() override { return text; }
    void drawDreamFrame() override { ++frames; }
};

// Entries "entry N" padded to 20 characters, each followed by CR LF CR LF.
std::string entry(int n) {
    std::string e = "entry " + std::to_string(n);
    // The fixed length makes positions computable: with the four separator characters an entry
    // takes 24, so entry n starts at position 24 * (n - 1) + 1, counted from 1.
    e.resize(20, '.');
    return e;
}
std::string memoryOf(int entries) {
    std::string memory;
    for (int i = 1; i <= entries; ++i) memory += entry(i) + "\r\n\r\n";
    return memory;
}

class DreamFeedTest : public testing::Test {
protected:
    RecordingLearner learner;
    FakeHost host;
    // The feed is built from the learner and the host, so both must stay declared before it;
    // members are initialised in that order.
    DreamFeed feed{learner, host};

    void ticks(int n) {
        for (int i = 0; i < n; ++i) feed.onTick();
    }
};

TEST_F(DreamFeedTest, ATurnPutsTheCursorFiftyBeforeTheRawReplyAndTheWalkGoesRound) {
    host.memory = memoryOf(7);
    learner.raw = entry(5);  // at position 97
    feed.onTurnEnded();
    EXPECT_EQ(feed.state().memoryCursor, 47u);
    EXPECT_EQ(learner.forgets, 1);
    EXPECT_TRUE(host.timerOn);
    ticks(8);
    // From 47 the next separator is at 69, so the first entry taught is the fourth, starting at
    // 73, one before the reply itself. After the seventh entry there is nothing more to find and
    // the walk restarts at the fourth.
    const std::vector<std::string> expected = {entry(4), entry(5), entry(6), entry(7),
                                               entry(4), entry(5), entry(6), entry(7)};
    EXPECT_EQ(learner.taught, expected);
}

TEST_F(DreamFeedTest, ARawReplyNearTheStartOrMissingStartsFromTheFourthEntry) {
    host.memory = memoryOf(7);
    // Entry 2 starts at position 25, and fifty before that would lie ahead of the text, so the
    // cursor becomes 1, the same as for a reply that is not found. Each turn empties the learner,
    // which is why one entry is expected in both rounds.
    for (const std::string& raw : {entry(2), std::string("never said")}) {
        learner.raw = raw;
        feed.onTurnEnded();
        EXPECT_EQ(feed.state().memoryCursor, 1u) << raw;
        ticks(1);
        ASSERT_EQ(learner.taught.size(), 1u);
        EXPECT_EQ(learner.taught[0], entry(4));
    }
}

// The restart skips three entries, which here leaves just one to teach, so each tick ends up on it
// again.
TEST_F(DreamFeedTest, FourEntriesTeachTheFourthOverAndOver) {
    host.memory = memoryOf(4);
    learner.raw = "missing";
    feed.onTurnEnded();
    ticks(3);
    EXPECT_EQ(learner.taught, (std::vector<std::string>{entry(4), entry(4), entry(4)}));
}

TEST_F(DreamFeedTest, FewerThanFourEntriesTeachNothingAndTheTickEnds) {
    host.memory = memoryOf(3);
    feed.onTurnEnded();
    // Thirty ticks would be past the first sentence at the twenty-sixth, so this also shows that
    // ticks with nothing to teach bring no sentence.
    ticks(30);
    EXPECT_TRUE(learner.taught.empty());
    EXPECT_EQ(learner.sentencesAsked, 0);
}

// The cut has a fixed length and does not look for the counter's start. A one-digit counter with
// its space is exactly six characters; two digits leave the space, three leave the space and a
// "#". A text shorter than six that ends like a counter becomes empty.
TEST_F(DreamFeedTest, UsageCountersAreCutBySixCharacters) {
    struct Case {
        std::string entry;
        std::string taught;
    };
    const Case cases[] = {
        {"i like tea #[3]#", "i like tea"},
        {"i like tea #[12]#", "i like tea "},
        {"i like tea #[123]#", "i like tea #"},
        {"#[1]", ""},
        {"no counter here", "no counter here"},
    };
    for (const Case& c : cases) EXPECT_EQ(withoutUsageCounter(c.entry), c.taught) << c.entry;
}

TEST_F(DreamFeedTest, TheFirstSentenceComesAtTheTwentySixthTickThenEveryTwentyFifth) {
    host.memory = memoryOf(7);
    feed.onTurnEnded();
    ticks(25);
    EXPECT_EQ(learner.sentencesAsked, 0);
    ticks(1);
    EXPECT_EQ(learner.sentencesAsked, 1);
    EXPECT_EQ(host.frames, 1);
    ticks(24);
    EXPECT_EQ(learner.sentencesAsked, 1);
    ticks(1);
    // All 51 ticks have taught an entry, the 26th and 51st included.
    EXPECT_EQ(learner.sentencesAsked, 2);
    // The output tick teaches too.
    EXPECT_EQ(learner.taught.size(), 51u);
}

TEST_F(DreamFeedTest, ATurnDoesNotResetTheCount) {
    host.memory = memoryOf(7);
    feed.onTurnEnded();
    ticks(20);
    feed.onTurnEnded();
    // 20 ticks before the turn and 6 after it make the 26 a first sentence needs.
    ticks(6);
    EXPECT_EQ(learner.sentencesAsked, 1);
    // Built only from what was taught since the turn emptied the learner.
    EXPECT_EQ(learner.taught.size(), 6u);
}

TEST_F(DreamFeedTest, TheSentenceIsFixedAndShownButTheRawOneStaysInTheBox) {
    host.memory = memoryOf(7);
    learner.nextSentence = "you said your name to yourself";
    feed.onTurnEnded();
    ticks(26);
    EXPECT_EQ(host.box, "you said your name to yourself");
    // The shown text has the user's name in place of each form of "you" and a closing full stop;
    // the box keeps the learner's words.
    EXPECT_EQ(host.text, "Visitor said Visitor's name to Visitor.");
}

TEST_F(DreamFeedTest, AShortSentenceKeepsThePreviousDreamButStillDraws) {
    host.memory = memoryOf(7);
    host.text = "Earlier dream.";
    learner.nextSentence = "hi";
    feed.onTurnEnded();
    ticks(26);
    EXPECT_EQ(host.text, "Earlier dream.");
    EXPECT_EQ(host.frames, 1);
}

// Hiding stops the drawing but not the count, so a sentence is still asked for at tick 26. A turn
// that ends while hidden must neither empty the learner, move the cursor nor start the timer.
TEST_F(DreamFeedTest, AHiddenViewKeepsTickingWithoutDrawingAndTurnsLeaveTheLearner) {
    host.memory = memoryOf(7);
    feed.onTurnEnded();
    host.visible = false;
    ticks(26);
    EXPECT_EQ(learner.sentencesAsked, 1);
    EXPECT_EQ(host.frames, 0);
    const std::size_t cursor = feed.state().memoryCursor;
    feed.onTurnEnded();
    EXPECT_EQ(learner.forgets, 1);
    EXPECT_EQ(feed.state().memoryCursor, cursor);
    EXPECT_EQ(host.timerStarts, 1);
}

// The learner may let other events run while it makes a sentence, so the feed can be entered again
// from inside its own tick. The busy flag must turn such calls away: otherwise the nested turn
// would empty the learner while the sentence is being built from it.
TEST_F(DreamFeedTest, NothingInterruptsASentenceBeingMade) {
    host.memory = memoryOf(7);
    feed.onTurnEnded();
    std::size_t taughtMeanwhile = 0;
    learner.whileMakingSentence = [&] {
        // Events the learner lets run: a tick and a whole turn.
        const std::size_t before = learner.taught.size();
        const std::size_t cursor = feed.state().memoryCursor;
        feed.onTick();
        feed.onTurnEnded();
        taughtMeanwhile = learner.taught.size() - before;
        EXPECT_EQ(feed.state().memoryCursor, cursor);
        EXPECT_TRUE(feed.state().busy);
    };
    ticks(26);
    EXPECT_EQ(taughtMeanwhile, 0u);
    EXPECT_EQ(learner.forgets, 1);
    // The flag must drop again once the sentence is done, or later ticks and turns would be
    // ignored.
    EXPECT_FALSE(feed.state().busy);
}

// The replacement ignores case and word boundaries, so "young" becomes the name plus "ng". An
// empty name simply removes the word, and "your" leaves only "'s".
TEST(DreamTextFixes, YouBecomesTheUsersName) {
    struct Case {
        const char* text;
        const char* name;
        const char* fixed;
    };
    const Case cases[] = {
        {"you said your name to yourself", "Visitor", "Visitor said Visitor's name to Visitor"},
        {"young", "Visitor", "Visitorng"},
        {"YOU and Your", "Ann", "Ann and Ann's"},
        {"you know your way", "", " know 's way"},
    };
    for (const Case& c : cases) EXPECT_EQ(changeYouForUser(c.text, c.name), c.fixed) << c.text;
}

TEST(DreamTextFixes, QuestionWordsTurnFullStopsAndIAreBecomesIAm) {
    struct Case {
        const char* text;
        const char* fixed;
    };
    const Case cases[] = {
        {"Dr. who is here", "Dr? who is here"},
        {"show me. now", "show me? now"},
        {"WHY. not", "WHY? not"},
        {"somehow. yes", "somehow. yes"},  // "how" needs its space
        {"I are fine", "I am fine"},
        {"i are fine", "i are fine"},
        {"I are fine and i ARE here", "I am fine and I am here"},
        {"plain. text", "plain. text"},
    };
    for (const Case& c : cases) EXPECT_EQ(finalDreamFixes(c.text), c.fixed) << c.text;
}

// The cursor counts from 1. From 2 the first separator is at 6, so "second" starts at 10. The
// separator after it is followed by one more line break, which is stepped over so that "third"
// does not begin with it.
TEST(DreamMemoryWalk, StepsOverExtraLineBreaksAndNeedsASeparatorAfterTheLastEntry) {
    const std::string memory = "first\r\n\r\nsecond\r\n\r\n\r\nthird\r\n\r\nlast";
    std::size_t cursor = 2;
    EXPECT_EQ(nextMemoryEntry(memory, cursor), "second");
    EXPECT_EQ(cursor, 10u);
    EXPECT_EQ(nextMemoryEntry(memory, cursor), "third");
    // "last" has no separator after it.
    const std::size_t before = cursor;
    // An empty result means nothing was found, and the cursor must then stay where it was.
    EXPECT_EQ(nextMemoryEntry(memory, cursor), "");
    EXPECT_EQ(cursor, before);
    std::size_t atStart = 1;
    EXPECT_EQ(nextMemoryEntry(memory, atStart), "");
    EXPECT_EQ(restartCursor(""), 2u);
}

}  // namespace
