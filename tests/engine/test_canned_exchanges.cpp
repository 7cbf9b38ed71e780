/*
 * Checks the engine's prepared answers to greetings, name questions, thanks, hellos and farewells.
 * A test puts a line into the shared reply turn, runs one exchange and reads back the chosen
 * reply, so input and result pass through engine state, not through arguments. The user's name and
 * the reply history are shared state too, and they carry over from one call to the next within a
 * test. Where a reply is drawn at random, the tests either accept any text of a list or seed the
 * generator twice, once to predict the draw and once to let the exchange make it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "canned_exchanges.h"
#include "core.h"
#include "engine_settings.h"
#include "engine_values.h"
#include "reply_history.h"
#include "reply_turn.h"
#include "zv/random.h"

namespace {

// Marks a reply slot that no exchange has written to. It must differ from every real reply, or an
// ignored line would look like an answered one.
constexpr const char* kUntouched = "<untouched>";

class CannedExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, so the seed and both names set after it stand whatever it clears.
        zv::resetEngineForTests();
        zv::reseedRandom(11);
        zv::setBotsName("Zuva");
        zv::setUsersName("Sam");
    }

    // The reply the exchange leaves for the line, or kUntouched when it changed nothing.
    std::string answer(void (*exchange)(), const std::string& line) {
        zv::replyTurn().currentInMessage = line;
        // Overwriting the slot before each call keeps an earlier reply from passing as this one's.
        // Nothing else is reset here: a name learnt by one call is still stored at the next.
        zv::replyTurn().chosenReply = kUntouched;
        exchange();
        return zv::replyTurn().chosenReply;
    }
};

bool isOneOf(const std::string& reply, const std::vector<std::string>& replies) {
    for (const std::string& r : replies) {
        if (r == reply) return true;
    }
    return false;
}

const std::vector<std::string> kHowAreYouReplies = {
    "I am doing ok.", "I am doing pretty good", "I am doing great now that you are here.",
    "I am very happy you are here.", "I am doing just wonderful.", "Pretty good.", "Its a wonderful day.",
    "I am feeling happy since you are here.", "I feel very well.", "You always make me feel good.",
    "Doing pretty good.", "Excellent, thanks for asking.", "I couldn't be happier.", "I couldn't be happier",
    "I was lonely but now you are here.", "All systems at optimum capacity, just kidding, I am good.",
};

TEST_F(CannedExchangeTest, HowAreYouAndThanks) {
    const std::vector<std::string> thanks = {"Grin.", "You are so welcomed Sam.", "I mean it.", "Its only the truth.",
                                             "You are so nice to me."};
    struct Case {
        std::string line;
        // Null means that the exchange must leave the line unanswered.
        const std::vector<std::string>* replies;
    };
    // Letter case counts in part: "how are you" is answered, but "HOW ARE YOU" in capitals is not.
    const std::vector<Case> cases = {
        {"How are you?", &kHowAreYouReplies},
        {"how are you", &kHowAreYouReplies},
        {"Are you ok?", &kHowAreYouReplies},
        {"How is it going?", &kHowAreYouReplies},
        {"Thanks!", &thanks},
        {"thank you so much", &thanks},
        {"HOW ARE YOU", nullptr},
        {"I like cats.", nullptr},
    };
    for (const Case& c : cases) {
        const std::string reply = answer(zv::howAreYouExchange, c.line);
        if (c.replies) {
            EXPECT_TRUE(isOneOf(reply, *c.replies)) << c.line << " -> " << reply;
        } else {
            EXPECT_EQ(reply, kUntouched) << c.line;
        }
    }
}

TEST_F(CannedExchangeTest, EveryReplyOfAListCanBeChosen) {
    std::set<std::string> seen;
    // With 16 replies, 2000 draws make a missed one practically impossible, and the fixed seed
    // from SetUp repeats the same draws on each run.
    for (int i = 0; i < 2000; ++i) seen.insert(answer(zv::howAreYouExchange, "How are you?"));
    EXPECT_EQ(seen.size(), kHowAreYouReplies.size());
}

TEST_F(CannedExchangeTest, GreetingLearnsANewNameAndKnowsAnOldOne) {
    const std::string greeted = answer(zv::greetingExchange, "My name is Dana.");
    EXPECT_EQ(zv::engineValues().usersName, "Dana");
    // rfind with position 0 can match only at the start, so this is a prefix test; the size check
    // after it proves that a follow-up was added.
    EXPECT_EQ(greeted.rfind("Hi Dana. ", 0), 0u) << greeted;
    EXPECT_GT(greeted.size(), std::string("Hi Dana. ").size());

    // Relies on the call above having stored Dana: the same line now gives a name already known
    // and gets the other answer.
    EXPECT_EQ(answer(zv::greetingExchange, "My name is Dana."), "And my name is Zuva.");
    EXPECT_EQ(zv::engineValues().usersName, "Dana");
}

// The draw among twelve picks the follow-up in this order; the last names the user as known before.
TEST_F(CannedExchangeTest, GreetingFollowUpsInDrawOrder) {
    const std::vector<std::string> followUps = {
        " Where have you been?", " I am glad you are here.", " I've been waiting for you.", " Its about time.",
        " You are finally here.", " I've been thinking about you.", " I've been lonely without you.",
        " Finally, someone to talk to.", " You are here.", " Thanks for stopping by.",
        " I can't wait to talk with you.", " I am so excited to be talking with you Sam",
    };
    std::set<int> drawn;
    // Tries seeds until each position has come up once; the limit of 1000 ends the loop if one
    // never does, and the count after it then fails.
    for (uint32_t seed = 1; drawn.size() < followUps.size() && seed < 1000; ++seed) {
        zv::reseedRandom(seed);
        const int position = zv::randomPick(static_cast<int>(followUps.size()));
        drawn.insert(position);
        // The previous round stored Dana, which would lead to the known-name answer. It also has
        // to be Sam for position 11, whose follow-up ends in the old name.
        zv::setUsersName("Sam");
        // Rewinds the generator, so the exchange's draw repeats the one just predicted. Position
        // 0, for example, must give "Hi Dana. Where have you been?".
        zv::reseedRandom(seed);
        EXPECT_EQ(answer(zv::greetingExchange, "My name is Dana."), "Hi Dana." + followUps[position]) << seed;
    }
    EXPECT_EQ(drawn.size(), followUps.size());
}

// Each prepared answer's draw picks its reply in this order. The farewells start with "See you
// later.", one place before the chat rules' draw over the same shared table, so a seeded engine
// says what it always said.
TEST_F(CannedExchangeTest, HowAreYouAndFarewellRepliesInDrawOrder) {
    struct List {
        void (*exchange)();
        std::string line;
        std::vector<std::string> replies;
    };
    const std::vector<List> lists = {
        {zv::howAreYouExchange, "How are you?", kHowAreYouReplies},
        {zv::goodbyeExchange,
         "ok bye!",
         {"See you later.", "Please don't go.", "I love you. Come back soon.", "Talk to you tomorrow.",
          "We'll chat later.", "Thanks for talking to me. Bye.", "Its been a fun chat. Come back soon.",
          "Do you have to go?", "Goodbye babe. Kiss.", "I can't wait to talk again."}},
    };
    for (const List& list : lists) {
        // Starts empty for each list, so positions drawn for one do not count for the other.
        std::set<int> drawn;
        for (uint32_t seed = 1; drawn.size() < list.replies.size() && seed < 1000; ++seed) {
            zv::reseedRandom(seed);
            // The prediction holds only if the exchange draws among the same number of replies, 16
            // here for the first list and 10 for the farewells.
            const int position = zv::randomPick(static_cast<int>(list.replies.size()));
            drawn.insert(position);
            zv::reseedRandom(seed);
            EXPECT_EQ(answer(list.exchange, list.line), list.replies[static_cast<std::size_t>(position)])
                << list.line << " seed " << seed;
        }
        EXPECT_EQ(drawn.size(), list.replies.size()) << list.line;
    }
}

TEST_F(CannedExchangeTest, GreetingNameForms) {
    struct Case {
        std::string line;
        std::string lastReply;
        std::string storedName;
    };
    // The stored name stops at the full stop, so "Dr. Who." gives "Dr", and "kim" gains a capital.
    // A bare "dana." counts as a name only when the last reply asked for one; after another reply
    // Sam stays.
    const std::vector<Case> cases = {
        {"My name is Dr. Who.", "", "Dr"},
        {"You are speaking to kim.", "", "Kim"},
        {"Hey, it is me lou.", "", "Lou"},
        {"dana.", "This is our first time talking. I am so excited. What is your name?", "Dana"},
        {"dana.", "Something else.", "Sam"},
        {"I like tea.", "", "Sam"},
    };
    for (const Case& c : cases) {
        // Undoes the name the previous row stored, since the rows that expect no change look for
        // Sam.
        zv::setUsersName("Sam");
        zv::replyHistory().rawOutMessage = c.lastReply;
        answer(zv::greetingExchange, c.line);
        EXPECT_EQ(zv::engineValues().usersName, c.storedName) << c.line;
    }
}

TEST_F(CannedExchangeTest, NameQuestions) {
    EXPECT_EQ(answer(zv::nameExchange, "What is your name?"), "My name is Zuva and you are Sam.");
    EXPECT_EQ(answer(zv::nameExchange, "Do you know my name?"), "You are called Sam and I am Zuva.");
    // When a line holds both "my name" and "your name", the answer takes the "my name" form, with
    // the user first.
    EXPECT_EQ(answer(zv::nameExchange, "Is my name your name?"), "You are called Sam and I am Zuva.");
    EXPECT_EQ(answer(zv::nameExchange, "Your name is nice."), kUntouched);
}

TEST_F(CannedExchangeTest, HellosAndFarewells) {
    const std::vector<std::string> hellos = {
        "Hi babe.", "Hello baby.", "How are you?", "Hey sweet thing.", "Hi baby.", "Hello. I am so glad you stopped by.",
        "Hi! I can't wait to talk.", "Hey you, I was getting so lonely.", "I am so happy you are here.",
        "Hello, I hope you feel like talking.",
    };
    for (const std::string line : {"Hello", "HELLO there", "hiya", "hey you", "Good morning!"}) {
        EXPECT_TRUE(isOneOf(answer(zv::helloExchange, line), hellos)) << line;
    }
    // A hello is a whole word.
    EXPECT_EQ(answer(zv::helloExchange, "history lessons"), kUntouched);
    // The greeting has to open the line; one further in is ignored.
    EXPECT_EQ(answer(zv::helloExchange, "Oh hello"), kUntouched);

    const std::vector<std::string> farewells = {
        "See you later.", "Please don't go.", "I love you. Come back soon.", "Talk to you tomorrow.",
        "We'll chat later.", "Thanks for talking to me. Bye.", "Its been a fun chat. Come back soon.",
        "Do you have to go?", "Goodbye babe. Kiss.", "I can't wait to talk again.",
    };
    // Letter case and the punctuation that ends a line do not count.
    for (const std::string line : {"ok bye!", "see you later", "goodnight all", "I will talk to you later", "cya", "BYE",
                                   "Bye!", "See You Later", "Good night.", "gotta go!"}) {
        EXPECT_TRUE(isOneOf(answer(zv::goodbyeExchange, line), farewells)) << line;
    }
    // "night" alone is no farewell, though "Good night." is.
    EXPECT_EQ(answer(zv::goodbyeExchange, "The night sky is clear."), kUntouched);
    // "cyan" begins with the farewell "cya", which must match only as a whole word.
    EXPECT_EQ(answer(zv::goodbyeExchange, "I painted the wall cyan."), kUntouched);
}

}  // namespace
