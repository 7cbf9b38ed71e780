// The reply rules: reading the file, matching a line, and the editors' changes to the text.
#include <gtest/gtest.h>

#include <deque>

#include "chat/reply_rules.h"

namespace zv::chat {
namespace {

// Takes reply rules from file text through loading, matching and editing, and back to file text.
// Loading fills a table with the rules in file order, a sorted list of row indices and a framed
// copy of the text. Matching walks the rules, picks an answer with a supplied random source and
// remembers it in lastAnswer, which influences the next pick. The editing functions change the
// framed text, and ruleFileText turns that into what a later load reads. Storing an edit also
// depends on editedRuleLine, which has to name the opened line beforehand.
ReplyRuleTable loaded(const std::string& file) {
    ReplyRuleTable table;
    loadReplyRules(table, file);
    return table;
}

// Scripted random source, so a test decides each draw. The deque sits behind a shared_ptr because
// std::function copies its callable, and copies must go on using up the same queue. Once the
// values run out it returns 0.0, so an unplanned extra draw does not fail by itself.
std::function<double()> sequence(std::deque<double> values) {
    auto shared = std::make_shared<std::deque<double>>(std::move(values));
    return [shared] {
        if (shared->empty()) return 0.0;
        double v = shared->front();
        shared->pop_front();
        return v;
    };
}

// At most three phrases are cut off, so in "a#b#c#d#e" the rest, "d#e", stays one answer. Two "$"
// signs mark three answers and take precedence over "%": "A%B$C$D" gives "A%B", "C" and "D". A
// single "$", as in "$5", is ordinary text.
TEST(ReplyRuleFile, RuleLinesAreCutIntoPhrasesAndAnswers) {
    struct Case {
        std::string line;
        std::array<std::string, 3> phrases, answers;
        std::string phraseText, answerText;
    } cases[] = {
        {"hi#Hello.", {"hi", "", ""}, {"Hello.", "", ""}, "hi", "Hello."},
        {"hi#hey#yo#A%B", {"hi", "hey", "yo"}, {"A", "B", ""}, "hi - hey - yo", "A - B"},
        {"hi#A$B$C", {"hi", "", ""}, {"A", "B", "C"}, "hi", "A - B - C"},
        {"a#b#c#d#e", {"a", "b", "c"}, {"d#e", "", ""}, "a - b - c", "d#e"},
        {"x#50%", {"x", "", ""}, {"50", "", ""}, "x", "50 - "},
        {"x#A%B$C$D", {"x", "", ""}, {"A%B", "C", "D"}, "x", "A%B - C - D"},
        {"x#$5", {"x", "", ""}, {"$5", "", ""}, "x", "$5"},
        {"50%#answer", {"50%", "", ""}, {"answer", "", ""}, "50%", "answer"},
    };
    for (const Case& c : cases) {
        ReplyRuleTable t = loaded(c.line + "\r\n");
        // Has to be an ASSERT, since the checks below index rules[0] and would read past the end
        // of an empty vector.
        ASSERT_EQ(t.rules.size(), 1u) << c.line;
        EXPECT_EQ(t.rules[0].phrases, c.phrases) << c.line;
        EXPECT_EQ(t.rules[0].answers, c.answers) << c.line;
        EXPECT_EQ(t.rules[0].phraseText, c.phraseText) << c.line;
        EXPECT_EQ(t.rules[0].answerText, c.answerText) << c.line;
        // The rule keeps its source line without the line break. The editing tests use this value
        // to name the rule being edited.
        EXPECT_EQ(t.rules[0].line, c.line);
    }
}

// Blank lines are dropped, while lines without "#" stay in ruleText although they produce no rule.
// The added line breaks at the front and end put one on both sides of every line, the first and
// last included.
TEST(ReplyRuleFile, LinesWithoutHashAreNoRulesAndTheTextIsFramed) {
    ReplyRuleTable t = loaded("note\r\n\r\nhi#A\r\nplain\r\nbye#B");
    ASSERT_EQ(t.rules.size(), 2u);
    EXPECT_EQ(t.rules[0].phrases[0], "hi");
    EXPECT_EQ(t.rules[1].phrases[0], "bye");  // the last line needs no line end
    EXPECT_EQ(t.ruleText, "\r\nnote\r\nhi#A\r\nplain\r\nbye#B\r\n");
}

// With nullopt the rules and rows are emptied, but ruleText survives, so a file that could not be
// read does not wipe the text held in memory.
TEST(ReplyRuleFile, NoFileMeansNoRulesAndKeepsTheText) {
    ReplyRuleTable t = loaded("hi#A\r\n");
    const std::string before = t.ruleText;
    loadReplyRules(t, std::nullopt);
    EXPECT_TRUE(t.rules.empty());
    EXPECT_TRUE(t.rows.empty());
    EXPECT_EQ(t.ruleText, before);
}

// rows holds indices into rules, here 1, 2, 3, 0. Sorting them leaves rules in file order, which
// matching relies on to let the earliest rule answer.
TEST(ReplyRuleFile, RowsAreSortedAndEachRowIsOneRule) {
    ReplyRuleTable t = loaded("zebra#Z\r\nApple#A1\r\napple#A2\r\nmango#M\r\n");
    ASSERT_EQ(t.rows.size(), 4u);
    std::vector<std::string> answers;
    for (std::size_t r : t.rows) answers.push_back(t.rules[r].answerText);
    EXPECT_EQ(answers, (std::vector<std::string>{"A1", "A2", "M", "Z"}));
}

TEST(ReplyRuleFile, ReadingStopsCleanlyAtTheRuleLimit) {
    std::string file;
    for (std::size_t i = 0; i < kReplyRuleLimit + 5; ++i) file += "p" + std::to_string(i) + "#a\r\n";
    ReplyRuleTable t = loaded(file);
    ASSERT_EQ(t.rules.size(), kReplyRuleLimit);
    EXPECT_EQ(t.rules.back().phrases[0], "p" + std::to_string(kReplyRuleLimit - 1));
}

TEST(ReplyRuleMatch, PhrasesAreFoundAnywhereIgnoringCase) {
    ReplyRuleTable t =
        loaded("hi#Hi there.\r\nhello#Hello rule.\r\nx#One letter.\r\nMy Old CAR#Capital rule.\r\n");
    struct Case {
        std::string line, answer;
    } cases[] = {
        {"this is fine", "Hi there."},     // a plain substring test
        {"HELLO THERE", "Hello rule."},    // letter case ignored
        {"I sold my old car.", "Capital rule."},  // on either side: a phrase typed with capitals fires
        {"MY OLD CAR broke", "Capital rule."},
        {"My Old Car", "Capital rule."},
        {"x marks it", ""},                // a phrase of one character never fires
        {"quiet day", ""},
    };
    // The table is shared by all rows, so lastAnswer carries over. "Capital rule." still comes
    // three times running because a rule with one answer may repeat it.
    for (const Case& c : cases) EXPECT_EQ(matchReplyRules(t, c.line, sequence({0})), c.answer) << c.line;
}

// "good day" contains the phrases of two rules, and the earlier one wins although the later phrase
// is longer. The rule with no phrase is passed over without ending the search, so "later" is still
// reached.
TEST(ReplyRuleMatch, TheFirstRuleInTheFileAnswersAndAnEmptyPhraseRuleDoesNotHideLaterOnes) {
    ReplyRuleTable t = loaded("good#First.\r\n#orphan answer\r\ngood day#Second.\r\nlater#Later rule.\r\n");
    EXPECT_EQ(matchReplyRules(t, "good day", sequence({0})), "First.");
    EXPECT_EQ(matchReplyRules(t, "see you later", sequence({0})), "Later rule.");
}

TEST(ReplyRuleMatch, TheLastAnswerIsNotRepeated) {
    ReplyRuleTable t = loaded("hi#A%B\r\nyo#Only\r\nhey#B$C$D\r\n");
    EXPECT_EQ(matchReplyRules(t, "hi", sequence({0.1})), "A");
    // Drawing again over both answers would give A each time, as 0.1 and the 0.0 after it both
    // fall in the first half. Getting B requires the second choice to move off the repeated
    // answer.
    EXPECT_EQ(matchReplyRules(t, "hi", sequence({0.1, 0.1})), "B");  // A again is drawn away
    EXPECT_EQ(matchReplyRules(t, "yo", sequence({0.5})), "Only");
    EXPECT_EQ(matchReplyRules(t, "yo", sequence({0.5})), "Only");  // one answer: every time
    t.lastAnswer = "B";                                        // given last by another rule
    // lastAnswer belongs to the table, not to a rule, so a B given elsewhere also blocks this
    // rule's B.
    EXPECT_EQ(matchReplyRules(t, "hey", sequence({0.0, 0.0})), "C");
    EXPECT_EQ(t.lastAnswer, "C");
}

// No differing answer exists here, so the redraw must give up and return the repeat instead of
// looping.
TEST(ReplyRuleMatch, TheRedrawEndsWhenEveryAnswerIsTheSame) {
    ReplyRuleTable t = loaded("hi#Same%Same\r\n");
    t.lastAnswer = "Same";
    EXPECT_EQ(matchReplyRules(t, "hi", sequence({0.9, 0.9, 0.9})), "Same");
}

// With three answers each owns a third of the range: 0.34 * 3 = 1.02 falls to the second, 0.67 * 3
// = 2.01 to the third, and 0.999 * 3 = 2.997 stays there.
TEST(ReplyRuleMatch, EachAnswerIsDrawnByItsShareOfTheUnitRange) {
    ReplyRuleTable t = loaded("hi#A$B$C\r\n");
    const std::pair<double, std::string> draws[] = {{0.0, "A"}, {0.34, "B"}, {0.67, "C"}, {0.999, "C"}};
    for (const auto& [r, expected] : draws) {
        // Without this, 0.999 would draw C straight after 0.67 did and set off the redraw.
        t.lastAnswer.clear();
        EXPECT_EQ(matchReplyRules(t, "hi", sequence({r})), expected) << r;
    }
}

// Empty boxes are closed up, so "hi", "", "yo" becomes "hi#yo". Two answers are joined with "%"
// and three with "$", matching how the loader cuts them.
TEST(ReplyRuleLine, BoxesBuildTheLineTheLoaderReadsBack) {
    struct Case {
        std::array<std::string, 3> phrases, answers;
        std::string line;
    } cases[] = {
        {{"hi", "", ""}, {"Hello.", "", ""}, "hi#Hello."},
        {{"hi", "", "yo"}, {"A", "", "B"}, "hi#yo#A%B"},
        {{"a", "b", "c"}, {"A", "B", "C"}, "a#b#c#A$B$C"},
        {{"x", "", ""}, {"50%", "", ""}, "x#50"},
        {{"x", "", ""}, {"", "", ""}, "x#"},
        {{"", "", ""}, {"", "", ""}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(buildRuleLine(c.phrases, c.answers), c.line);
}

TEST(ReplyRuleEditing, AddingRefusesEmptyColumnsAndAppendsTheLine) {
    ReplyRuleTable t = loaded("hi#A\r\n");
    EXPECT_EQ(addRule(t, {"", "", ""}, {"x", "", ""}), AddRuleRefusal::NoPhrase);
    EXPECT_EQ(addRule(t, {"p", "", ""}, {"", "", ""}), AddRuleRefusal::NoAnswer);
    // The file's separators would cut a box where the loader reads it back.
    const std::pair<std::array<std::string, 3>, std::array<std::string, 3>> marked[] = {
        {{"discount", "", ""}, {"It is 50% off", "", ""}},
        {{"C# code", "", ""}, {"Nice.", "", ""}},
        {{"price", "", ""}, {"A", "$5", ""}},
        {{"a", "", "b#"}, {"A", "", ""}},
    };
    for (const auto& [phrases, answers] : marked) {
        // "C# code" shows why: read back, it would split into the phrases "C" and " code".
        EXPECT_EQ(addRule(t, phrases, answers), AddRuleRefusal::HoldsSeparator) << phrases[0];
        // Calling addRule a second time for the message works because a refused add leaves the
        // table as it was.
        EXPECT_STREQ(refusalMessage(addRule(t, phrases, answers)), kRuleSeparatorMessage);
    }
    EXPECT_EQ(t.ruleText, "\r\nhi#A\r\n");
    EXPECT_EQ(addRule(t, {"", "", "yo"}, {"B", "", ""}), AddRuleRefusal::None);
    // The leading line break is part of the framing only and is left out of the file text.
    EXPECT_EQ(ruleFileText(t.ruleText), "hi#A\r\nyo#B\r\n");
    ReplyRuleTable reread = loaded(ruleFileText(t.ruleText));
    ASSERT_EQ(reread.rules.size(), 2u);
    // The phrase was typed in the third box but comes back as the first, since empty boxes are not
    // written.
    EXPECT_EQ(reread.rules[1].phrases[0], "yo");
}

TEST(ReplyRuleEditing, AnEditReplacesWholeLinesOnlyAndNeedsAnOpenRule) {
    ReplyRuleTable t = loaded("this is#Earlier.\r\nis#Target.\r\nis#Target.\r\n");
    // nothing opened for editing
    EXPECT_EQ(storeEditedRule(t, {"new", "", ""}, {"N", "", ""}), RuleEdit::NoRuleOpen);
    EXPECT_EQ(t.ruleText, "\r\nthis is#Earlier.\r\nis#Target.\r\nis#Target.\r\n");
    // storeEditedRule takes no index; this line alone says which rule is replaced.
    t.editedRuleLine = t.rules[1].line;
    EXPECT_EQ(storeEditedRule(t, {"new", "", ""}, {"50% off", "", ""}), RuleEdit::HoldsSeparator);
    EXPECT_EQ(t.ruleText, "\r\nthis is#Earlier.\r\nis#Target.\r\nis#Target.\r\n");
    // The refused attempt above left editedRuleLine set, so the corrected boxes can be stored
    // without opening the rule again. Both identical lines are replaced, even though they are
    // neighbours sharing one line break.
    EXPECT_EQ(storeEditedRule(t, {"new", "", ""}, {"N", "", ""}), RuleEdit::Stored);
    EXPECT_EQ(t.ruleText, "\r\nthis is#Earlier.\r\nnew#N\r\nnew#N\r\n");
}

// The rule is deleted between opening and storing. The edit is not added as a new rule; RuleGone
// lets the caller tell this from a stored change.
TEST(ReplyRuleEditing, AnEditWhoseRuleIsGoneChangesNothingAndSaysSo) {
    ReplyRuleTable t = loaded("a#A\r\nb#B\r\n");
    t.editedRuleLine = "a#A";
    ASSERT_TRUE(deleteRule(t, 0));
    EXPECT_EQ(storeEditedRule(t, {"a", "", ""}, {"Changed", "", ""}), RuleEdit::RuleGone);
    EXPECT_EQ(t.ruleText, "\r\nb#B\r\n");
}

// The line goes together with its line break, so no blank line is left in the text.
TEST(ReplyRuleEditing, AnEditWithEverythingEmptyRemovesTheRule) {
    ReplyRuleTable t = loaded("a#A\r\nb#B\r\n");
    t.editedRuleLine = "a#A";
    EXPECT_EQ(storeEditedRule(t, {"", "", ""}, {"", "", ""}), RuleEdit::Stored);
    EXPECT_EQ(t.ruleText, "\r\nb#B\r\n");
}

// The index picks a rule in file order, and its line text then decides what is removed, so both
// "hi#Y" lines go. An index past the end returns false.
TEST(ReplyRuleEditing, DeletingRemovesEveryIdenticalLineAndNoOtherRule) {
    ReplyRuleTable t = loaded("this is#X\r\nhi#Y\r\nother#Z\r\nhi#Y\r\n");
    ASSERT_TRUE(deleteRule(t, 1));
    EXPECT_EQ(t.ruleText, "\r\nthis is#X\r\nother#Z\r\n");
    EXPECT_FALSE(deleteRule(t, 99));
}

}  // namespace
}  // namespace zv::chat
