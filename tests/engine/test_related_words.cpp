#include <gtest/gtest.h>

#include <string>

#include "core.h"
#include "related_words.h"

namespace {

std::string& table() { return zv::relatedWords().text; }

class RelationLearning : public ::testing::Test {
protected:
    void SetUp() override { zv::resetEngineForTests(); }
};

struct LearnCase {
    const char* before;
    const char* line;
    const char* after;
};

TEST_F(RelationLearning, StatedRelationsAreLearntBothWays) {
    const LearnCase cases[] = {
        // New records stand right behind the last one, and the text ends in an empty line again. A
        // new record opens with its own key, so the engine matches the related word after it.
        {"%cat{|pet|\r\n\r\n", "Cats relates to animals.",
         "%cat{|pet|\r\n%cats{|cats|animals|\r\n%animals{|animals|cats|\r\n\r\n"},
        // A relation already in a record is not added twice.
        {"%cat{|pet|\r\n\r\n", "cat=pet", "%cat{|pet|\r\n%pet{|pet|cat|\r\n\r\n"},
        // An existing record is extended.
        {"%cat{|pet|\r\n\r\n", "cat=animal.", "%cat{|pet|animal|\r\n%animal{|animal|cat|\r\n\r\n"},
        // A word with a blank is put between apostrophes; enclosing marks are dropped.
        {"", "Ice cream=dessert.", "%'ice cream'{|'ice cream'|dessert|\r\n%dessert{|dessert|'ice cream'|\r\n\r\n"},
        {"", "drink relates to 'tea'.", "%drink{|drink|tea|\r\n%tea{|tea|drink|\r\n\r\n"},
        // A table that is one empty line: the records start at the top.
        {"\r\n", "cat=pet", "%cat{|cat|pet|\r\n%pet{|pet|cat|\r\n\r\n"},
        // "=" needs a letter on both sides.
        {"", "\"tea\"=drink.", ""},
        // Questions and lines without a relation teach nothing.
        {"%cat{|pet|\r\n\r\n", "cat=pet?", "%cat{|pet|\r\n\r\n"},
        {"%cat{|pet|\r\n\r\n", "2 + 2 = 4", "%cat{|pet|\r\n\r\n"},
        // Blanks around "=" do not hide the relation a user means.
        {"%cat{|pet|\r\n\r\n", "cat = pet", "%cat{|pet|\r\n%pet{|pet|cat|\r\n\r\n"},
        {"", "Copse  =woods.", "%copse{|copse|woods|\r\n%woods{|woods|copse|\r\n\r\n"},
        // The marks a user ends a line with are no part of the taught words.
        {"", "skiff = boat!", "%skiff{|skiff|boat|\r\n%boat{|boat|skiff|\r\n\r\n"},
        {"", "COPSE = WOODS!", "%copse{|copse|woods|\r\n%woods{|woods|copse|\r\n\r\n"},
        {"", "dinghy=boat; it floats", "%dinghy{|dinghy|boat|\r\n%boat{|boat|dinghy|\r\n\r\n"},
        {"", "brook relates to stream!!", "%brook{|brook|stream|\r\n%stream{|stream|brook|\r\n\r\n"},
        {"%cat{|pet|\r\n\r\n", "2 + 2 = 4", "%cat{|pet|\r\n\r\n"},
        {"%cat{|pet|\r\n\r\n", "I like cats.", "%cat{|pet|\r\n\r\n"},
    };
    for (const LearnCase& c : cases) {
        table() = c.before;
        zv::learnRelation(c.line);
        EXPECT_EQ(table(), c.after) << c.line;
    }
}

TEST_F(RelationLearning, ATableWithoutClosingEmptyLineKeepsItsLastRecordExtendable) {
    // Records each ending in one line end, as the program's table import writes them.
    table() = "%dog{|pet|\r\n%cat{|pet|\r\n";
    zv::learnRelation("cat=animal.");
    EXPECT_EQ(table(), "%dog{|pet|\r\n%cat{|pet|animal|\r\n%animal{|animal|cat|\r\n\r\n");

    // A last record that lost its line end gets it back before anything is added.
    table() = "%dog{|pet|";
    zv::learnRelation("dog=wolf.");
    EXPECT_EQ(table(), "%dog{|pet|wolf|\r\n%wolf{|wolf|dog|\r\n\r\n");

    // Learning twice on the same text changes nothing the second time.
    const std::string once = table();
    zv::learnRelation("dog=wolf.");
    EXPECT_EQ(table(), once);
}

TEST_F(RelationLearning, TheMarkerInAnyCaseTeachesAndASideWithoutAWordTeachesNothing) {
    const LearnCase cases[] = {
        {"", "Love Relates To heart.", "%love{|love|heart|\r\n%heart{|heart|love|\r\n\r\n"},
        {"", "SUN RELATES TO Moon", "%sun{|sun|moon|\r\n%moon{|moon|sun|\r\n\r\n"},
        {"%cat{|pet|\r\n\r\n", "* relates to *", "%cat{|pet|\r\n\r\n"},
        {"%cat{|pet|\r\n\r\n", "() relates to dogs.", "%cat{|pet|\r\n\r\n"},
        {"", "Ice cream Relates To 'Dessert'.", "%'ice cream'{|'ice cream'|dessert|\r\n%dessert{|dessert|'ice cream'|\r\n\r\n"},
    };
    for (const LearnCase& c : cases) {
        table() = c.before;
        zv::learnRelation(c.line);
        EXPECT_EQ(table(), c.after) << c.line;
    }
}

TEST_F(RelationLearning, PatternCharactersInWordsDoNotBreakLearning) {
    // An unclosed "[" never matches, so each learning adds the word again; nothing breaks.
    table() = "";
    zv::learnRelation("a relates to [b.");
    EXPECT_EQ(table(), "%a{|a|[b|\r\n%[b{|[b|a|\r\n\r\n");
    zv::learnRelation("[a relates to *b.");
    EXPECT_NE(table().find("%[a{|[a|*b|"), std::string::npos);
}

TEST(ParsedRelations, EachLineAddsBothDirectionsToTheGivenText) {
    std::string result;
    zv::addParsedRelation(result, "cat=dog");
    EXPECT_EQ(result, "%cat{|dog|\r\n%dog{|cat|\r\n\r\n");
    zv::addParsedRelation(result, "cat=mouse");
    EXPECT_EQ(result, "%cat{|dog|mouse|\r\n%dog{|cat|\r\n%mouse{|cat|\r\n\r\n");
}

}  // namespace
