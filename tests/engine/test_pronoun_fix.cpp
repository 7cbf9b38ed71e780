/*
 * Checks three text repairs for replies: fixing pronoun phrases in place, swapping first and
 * second person, and mending word pairs and capitals, the last also through the FixPronouns
 * export. Most tests run a table of inputs and exact outputs, since spacing, capitals and word
 * borders matter as much as the words. Several expected outputs are ungrammatical; they pin down
 * what each step does on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core.h"
#include "pronoun_fix.h"
#include "zvcore.h"

namespace {

struct PronounCase {
    const char* text;
    const char* expected;
};

class PronounFix : public ::testing::Test {
protected:
    void SetUp() override { zv::resetEngineForTests(); }
};

// Spelling counts: "me and you" and "Me and You" are replaced, "Me and you" is not. A word runs on
// through letters and apostrophes, so "young" and "you're" do not count as "you". An "am" behind
// "you and I" becomes "are".
TEST_F(PronounFix, RepairsPhrasesOnlyWhenWrittenExactlyAndAsWholeWords) {
    const std::vector<PronounCase> cases{
        {"Me and you are friends", "Me and you are friends"},
        {"she saw me and you", "she saw you and I"},
        {"me and you, Me and You", "you and I, you and I"},
        {"I and you", "you and I"},
        {"they saw you and I am happy", "they saw you and I are happy"},
        {"thank you I.", "thank you me."},
        {"hi. it was I.", "hi. it was me."},  // "hi." is not "I."
        {"he came and young", "he came and young"},
        {"she saw me and you're late", "she saw me and you're late"},
        {"", ""},
    };
    for (const PronounCase& c : cases) {
        std::string t = c.text;
        zv::repairPronounPhrases(t);
        EXPECT_EQ(t, c.expected) << c.text;
    }
}

TEST_F(PronounFix, SwapsPronounsWithoutContext) {
    const std::vector<PronounCase> cases{
        {"I'm happy", "you am happy"},
        {"You've got my book", "me have got your book"},
        {"I think you're right.", "you think I am right."},
        {"Yours is mine", "mine is yours"},
        {"Me and My dog", "you and your dog"},
        {"I've seen Myself", "you have seen yourself"},
        {"Hello there, I'm \"fine\" !", "hello there, you am \"fine\""},
        {"I'll go if you'd come, you'll see I'd stay", "you'll go if I'd come, I'll see you'd stay"},
        {"", ""},
    };
    for (const PronounCase& c : cases) {
        std::string t = c.text;
        zv::swapPronouns(t);
        EXPECT_EQ(t, c.expected) << c.text;
    }
}

// Two million words: a swap that moved the rest of the text at each word would not end for hours.
TEST_F(PronounFix, SwapKeepsAtMost999WordsOfAHugeText) {
    std::string text;
    for (int i = 0; i < 2000000; ++i) text += "me ";
    zv::swapPronouns(text);
    // 999 words of three letters with 998 spaces between them make 3995 characters, which is 999
    // times 4 less the space that does not follow the last word.
    EXPECT_EQ(text.size(), 999u * 4 - 1);  // "you" 999 times with single spaces
    EXPECT_EQ(text.substr(0, 8), "you you ");
}

TEST_F(PronounFix, GrammarPairsRepairTheReply) {
    const std::vector<PronounCase> cases{
        {"I are here. you was right", "I am here. You were right"},
        {"Yes. sure. why? no", "Yes. Sure. why? No"},
        {"Am I?", "Am me?"},
        {"Am you ready", "Are you ready"},
        {"come with I", "come with me"},
        {"give I a hug", "give me a hug"},
        {"why don't me", "why don't I"},
        {"i'm here", "I'm here"},
        {"so. Me too", "so. I too"},
        {"you were a star", "you were a star"},  // "was a", then "you was" back to "were"
        {"ok! fine! good", "ok! Fine! good"},  // only the first letter after "! " decides
        {"end. ", "end. "},
        {". lower", ". lower"},  // a separator at the very start decides nothing
        {"Yes. \xE9mile is here", "Yes. \xC9mile is here"},  // a small letter beyond a to z has its capital too
        {"Yes. \xDFo", "Yes. \xDFo"},  // sharp s has none
        {"", ""},
    };
    for (const PronounCase& c : cases) EXPECT_EQ(zv::fixGrammarPairs(c.text), c.expected) << c.text;
}

// The pairs must not match inside longer words: "Some are" contains "me are", "were always"
// contains "were a", and "give Ice" contains "give I".
TEST_F(PronounFix, GrammarPairsLeaveLongerWordsAlone) {
    const std::vector<PronounCase> cases{
        {"Some are here", "Some are here"},
        {"They were always kind", "They were always kind"},
        {"Hi? ok", "Hi? Ok"},
        {"Hello. Meet me", "Hello. Meet me"},
        {"give Ice to him", "give Ice to him"},
        {"we get Ideas", "we get Ideas"},
        {"some like it", "some like it"},
        {"stay with I'm sure", "stay with I'm sure"},  // "I'm" is one word
    };
    for (const PronounCase& c : cases) EXPECT_EQ(zv::fixGrammarPairs(c.text), c.expected) << c.text;
}

TEST_F(PronounFix, FixPronounsExportWritesOverTheCallersText) {
    const std::vector<PronounCase> cases{
        {"I are here. you was right", "I am here. You were right"},
        {"thank I.", "thank me."},  // longer than the text it replaces
        {"", ""},
    };
    for (const PronounCase& c : cases) {
        const std::size_t length = std::strlen(c.text);
        // Leaves 32 spare bytes behind the terminator, because the result can be longer than the
        // input: "thank I." has 8 characters, "thank me." has 9. A caller of the export has to
        // leave such room too.
        std::vector<char> buffer(length + 33, '#');
        std::memcpy(buffer.data(), c.text, length + 1);
        FixPronouns(buffer.data());
        const std::string result(buffer.data());
        EXPECT_EQ(result, c.expected);
        // Starts behind the terminator of the longer text. When the result is shorter, the bytes
        // between the two ends may still hold the old text and prove nothing.
        for (std::size_t i = std::max(result.size(), length) + 1; i < buffer.size(); ++i) {
            EXPECT_EQ(buffer[i], '#') << "byte " << i << " written behind the result";
        }
    }
    FixPronouns(nullptr);  // no buffer: nothing to do
}

}  // namespace
