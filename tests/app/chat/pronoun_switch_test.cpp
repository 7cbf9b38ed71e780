// Turning a reply into the user's line: the token table, the "you" decision and the tidy steps.
#include <gtest/gtest.h>

#include "chat/pronoun_switch.h"

namespace zv::chat {
namespace {

// A part-of-speech list in the stored form: word, 0xD7, codes; lines joined by CR LF.
const std::string kList = std::string("head\xd7N\r\n") + "told\xd7t\r\n" + "saw\xd7t\r\n" + "go\xd7V\r\n" +
                          "of\xd7P\r\n" + "like\xd7Vt\r\n" + "have\xd7Vt\r\n" + "run\xd7Vi";

// The text is taken by value because switchPersons edits its argument in place. Tests can
// therefore pass literals and const table rows and compare the returned copy. A test that needs
// another word list passes its own instead of kList.
std::string switched(std::string text, const std::string& list = kList) {
    switchPersons(text, list);
    return text;
}

TEST(PronounSwitch, TheTableOfReplies) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"I love you.", "you love me."},
        {"I think you are nice.", "you think I am nice."},
        {"Are you happy?", "am I happy?"},
        {"You are here.", "I am here."},
        {"I'm glad.", "You are glad."},
        {"you're sweet", "I am sweet"},
        {"Tell me about yourself.", "Tell you about myself."},
        {"your car and mine", "my car and yours"},
        {"Is that yours?", "Is that mine?"},
        {"I love you just because you can.", "you love me just because I can."},
        {"don't tell me", "don't tell you"},
        {"I'll tell you.", "I'll tell me."},
        {"You sometimes lie.", "me sometimes lie."},
        {"Am I right?", "Am you right?"},
        {"5 am is early", "5 am is early"},
        {"something you said", "something I said"},
        {"She said \"I love you\" to me.", "She said \"I love you\" to you."},
        {"it's 'my' car", "it's 'my' car"},
        {"the dogs' bone is mine", "the dogs 'bone is mine"},
        {"(like this)", "( like this )"},
        {"I told you.", "you told me."},
        {"I saw you go.", "you saw I go."},
        {"Thinking of you.", "Thinking of me."},
        {"YOU and MY", "YOU and MY"},
        {"I was there and you were not.", "you were there and I was not."},
        // After an auxiliary that opens a question "you" is its subject, also behind one lead word
        // or an address; elsewhere the verb keeps it an object.
        {"Have you ever ridden a horse?", "Have I ever ridden a horse?"},
        {"So, have you ever ridden a horse?", "So, have I ever ridden a horse?"},
        {"Zuva, have you ever seen snow?", "Zuva, have I ever seen snow?"},
        {"and have you ever been skiing?", "and have I ever been skiing?"},
        {"Hey Zuva, have you ever seen snow?", "Hey Zuva, have I ever seen snow?"},
        {"Well, Zuva, what have you done?", "Well, Zuva, what have I done?"},
        {"What have you done?", "What have I done?"},
        {"I have you now.", "you have me now."},
        {"They say have you ever", "They say have me ever"},
    };
    for (const Case& c : cases) EXPECT_EQ(switched(c.text), c.expected) << c.text;
}

// Both inputs also stand in the table above, where kList yields "you told me." and "Thinking of
// me.". Only the list differs here, so the choice of "me" in those rows comes from the
// part-of-speech lookup.
TEST(PronounSwitch, WithoutAListTheLastStepSaysI) {
    EXPECT_EQ(switched("I told you.", ""), "you told I.");
    EXPECT_EQ(switched("Thinking of you.", ""), "Thinking of I.");
}

TEST(PronounSwitch, EmptyAndBlankTexts) {
    EXPECT_EQ(switched(""), "");
    EXPECT_EQ(switched("    "), "");
}

// kList holds "like" but not "likes", so the verb is found only once its final s is dropped.
TEST(PronounSwitch, AVerbWithAnSLosesItForTheLookupButKissKeepsIt) {
    EXPECT_EQ(switched("She likes you."), "She likes me.");  // "like" is a verb; "." gives no verb after
    // "run" is listed as Vi, so a verb follows "you" and makes it the subject, hence "I".
    EXPECT_EQ(switched("She likes you run."), "She likes I run.");
}

TEST(PronounSwitch, PartOfSpeechLookupTakesTheLastLineAndTheUnendedLastLine) {
    // The last literal is split because a hex escape takes in every hex digit that follows, and
    // "A" is one. Written together, \xd7A would be a single escape too large for a char.
    const std::string list = std::string("x\r\n") + "Dog\xd7N\r\n" + "dog\xd7V\r\n" + "cat\xd7" "A";
    // Case is ignored on both sides, so "Dog" and "dog" both fit and the later line's V wins over
    // N.
    EXPECT_EQ(partOfSpeechCodes(list, "DOG"), "V");
    EXPECT_EQ(partOfSpeechCodes(list, "cat"), "A");
    EXPECT_EQ(partOfSpeechCodes(list, "x"), "");  // the first line follows no line break
    EXPECT_EQ(partOfSpeechCodes(list, "bird"), "");
}

TEST(PronounSwitch, SpacesAndQuotationMarksAreTidied) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"  a  b , c .  ", "a b, c."},
        {"say \" hi \" now", "say \"hi\" now"},
        {"it ' s", "it 's"},
        {"love I just here", "love I just here"},
    };
    for (const Case& c : cases) {
        // The function tidies in place and the rows are const, so each run needs its own copy.
        std::string t = c.text;
        removeUnwantedSpaces(t);
        EXPECT_EQ(t, c.expected) << c.text;
    }
    std::string odd = "You LOVE I JUST came";
    // The phrase is matched in any letter case but written back in lower case. "LOVE I JUST"
    // becomes "love me just", while "You" and "came" stay as typed.
    mendMisswitchedPhrase(odd);
    EXPECT_EQ(odd, "You love me just came");
}

}  // namespace
}  // namespace zv::chat
