// The small text steps of the chat: sentence look, tokens, words between, related-word records.
#include <gtest/gtest.h>

#include "program/chat_text.h"

namespace zv::chat {
namespace {

// The capital is tried on the very first character before outer spaces go, so " hello" ends as
// "hello." with a small letter. A question mark anywhere stops the full stop from being added
// ("Why? because"), while an exclamation mark does not count as an end ("Wow!" becomes "Wow!.").
// Text of spaces alone ends empty, without a lone full stop.
TEST(SentenceLook, FormatAsSentenceGivesACapitalAndOneEndMark) {
    struct Case {
        std::string given, expected;
    } cases[] = {
        {"hello there", "Hello there."}, {"ok.", "Ok."},           {"what?", "What?"},
        {"why? because", "Why? because"}, {"Wow!", "Wow!."},       {"x", "X."},
        {" hello", "hello."},             {"Hello.  ", "Hello."}, {"   ", ""},
        {"", ""},                         {"\xe9t\xe9", "\xc9t\xe9."},  // a Windows-1252 letter gets its capital
    };
    for (const Case& c : cases) {
        std::string text = c.given;
        formatAsSentence(text);
        EXPECT_EQ(text, c.expected) << "given '" << c.given << "'";
    }
}

TEST(SentenceLook, CapitaliseAndAddFullStopAlone) {
    std::string bob = "bob", already = "Bob", first = "1st", empty;
    capitalise(bob);
    capitalise(already);
    capitalise(first);
    capitalise(empty);
    EXPECT_EQ(bob, "Bob");
    EXPECT_EQ(already, "Bob");
    EXPECT_EQ(first, "1st");
    EXPECT_EQ(empty, "");

    // A closing quote is no end mark, so the stop goes after it. "Really?!" stays as it is because
    // of its question mark, and blanks are trimmed away before a stop could follow them.
    std::string said = "I said \"yes\"", asked = "Really?!", blank, blanks = "   ";
    addFullStop(said);
    addFullStop(asked);
    addFullStop(blank);
    addFullStop(blanks);
    EXPECT_EQ(said, "I said \"yes\".");
    EXPECT_EQ(asked, "Really?!");
    EXPECT_EQ(blank, "");
    EXPECT_EQ(blanks, "");
}

// The span runs from the first start word to the first end mark after it, hence "J" from "J.R.
// Smith." and "b=c" from "a=b=c.". An empty start means the beginning of the text; an empty or
// absent end means its end.
TEST(WordsBetween, CutsTheTrimmedSpanAfterTheStartWord) {
    struct Case {
        std::string start, end, text, expected;
    } cases[] = {
        {"name is", ".", "My name is Bob.", "Bob"},
        {"name is", ".", "My name is J.R. Smith.", "J"},
        {"", "=", "forest = woods", "forest"},
        {"=", ".", "a=b=c.", "b=c"},
        {"=", ".", "cat=dog", "dog"},
        {"is me", ".", "It is me  Bob  .", "Bob"},
        {"missing", ".", "abc.", ""},  // the span would start past the text
        {"x", "", "xyz", "yz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wordsBetween(c.start, c.end, c.text), c.expected) << c.text;
}

// Joins the tokens with bars so a row can hold them as one string. No tokens and one empty token
// both give "", so the empty row cannot tell them apart.
std::string joined(const std::vector<std::string>& tokens) {
    std::string out;
    for (const std::string& t : tokens) out += (out.empty() ? "" : "|") + t;
    return out;
}

// An apostrophe stays inside before a small letter ("don't") but parts the word before a capital
// ("DON|'|T"). Of several closing dots only the last stands alone, and a tab does not separate
// words.
TEST(SplitIntoTokens, MarksStandAloneAndInnerMarksStayInTheirWords) {
    struct Case {
        std::string line, tokens;
    } cases[] = {
        {"Hello, world!", "Hello|,|world|!"},
        {"I don't know.", "I|don't|know|."},
        {"DON'T", "DON|'|T"},
        {"It's 3.5, e.g. fine", "It's|3.5|,|e.g|.|fine"},
        {"He said (twice).", "He|said|(|twice|)|."},
        {"dogs' bone", "dogs|'|bone"},
        {"'quoted'", "'|quoted|'"},
        {"Wait...", "Wait..|."},
        {"a   b", "a|b"},
        {"tab\tjoined", "tab\tjoined"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(joined(splitIntoTokens(c.line, kWordTokenBound)), c.tokens) << c.line;
}

TEST(SplitIntoTokens, KeepsOneTokenLessThanTheArrayBound) {
    std::string line;
    for (int i = 0; i < 150; ++i) line += "w" + std::to_string(i) + " ";
    // A bound of 100 yields 99 tokens, w0 to w98, and the rest of the line is dropped.
    auto tokens = splitIntoTokens(line, 100);
    ASSERT_EQ(tokens.size(), 99u);
    EXPECT_EQ(tokens.front(), "w0");
    EXPECT_EQ(tokens.back(), "w98");
    EXPECT_EQ(splitIntoTokens(line, 400).size(), 150u);
    EXPECT_EQ(splitIntoTokens(line, kEveryToken).size(), 150u);
}

// Words are put in small letters and lose one outer bracket on each side, so "((x))" is kept as
// "(x)"; "1984" likewise loses its first and last characters. A key with a space is stored in
// quotes.
TEST(AddRelatedWord, RecordsArePlacedFoundAndExtendedOnce) {
    std::string text;
    addRelatedWord(text, "(Dog)", "Cat");
    EXPECT_EQ(text, "%dog{|dog|cat|\r\n");  // a new record opens with its own key
    addRelatedWord(text, "DOG", "cat");
    EXPECT_EQ(text, "%dog{|dog|cat|\r\n");
    addRelatedWord(text, "dog", "mouse");
    EXPECT_EQ(text, "%dog{|dog|cat|mouse|\r\n");
    addRelatedWord(text, "big dog", "1984");
    EXPECT_EQ(text, "%dog{|dog|cat|mouse|\r\n%'big dog'{|'big dog'|98|\r\n");
    addRelatedWord(text, "((x))", "y");
    EXPECT_NE(text.find("%(x){|(x)|y|"), std::string::npos);
}

// The search for a known word heeds case: the stored "Cat" does not match "cat", so both stay.
TEST(AddRelatedWord, ARecordInCapitalsStillGetsTheLowerCaseWord) {
    std::string text = "%dog{|Cat|\r\n";
    addRelatedWord(text, "dog", "cat");
    EXPECT_EQ(text, "%dog{|Cat|cat|\r\n");
}

TEST(AddRelatedWord, ARecordWithoutLineEndRunsToTheEndOfTheText) {
    std::string text = "%sun{|moon|";
    addRelatedWord(text, "sun", "star");
    EXPECT_EQ(text, "%sun{|moon|star|");
    // A new record never glues itself onto the last one.
    addRelatedWord(text, "sea", "wave");
    EXPECT_EQ(text, "%sun{|moon|star|\r\n%sea{|sea|wave|\r\n");
}

// The new word serves as a pattern when the record is searched for it, so its bracket opens a
// character list.
TEST(AddRelatedWord, AMalformedPatternFromTheRelatedWordMatchesNothing) {
    std::string text = "%a{|b|\r\n";
    addRelatedWord(text, "a", "[x");
    EXPECT_EQ(text, "%a{|b|[x|\r\n");
    addRelatedWord(text, "a", "[x");  // an unclosed bracket can never count as known
    EXPECT_EQ(text, "%a{|b|[x|[x|\r\n");
}

// Each pair of breaks becomes one, and the result is not scanned again: three CRs leave two (one
// pair and the odd one), four CR LFs leave two.
TEST(TidyLineBreaks, EachReplacementIsOnePass) {
    std::string text = "a\r\r\rb\n\n\nc\r\n\r\n\r\n\r\nd";
    tidyLineBreaks(text);
    EXPECT_EQ(text, "a\r\rb\n\nc\r\n\r\nd");
}

}  // namespace
}  // namespace zv::chat
