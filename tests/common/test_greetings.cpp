/*
 * Checks how a typed line is recognised as a hello or a goodbye. One test pins the normal form,
 * which is lower case with the closing punctuation and blanks removed, and the other runs a table
 * of lines through both classifiers. The table mixes accepted forms with near misses that hold the
 * same words inside a longer sentence or a longer word.
 */
#include <gtest/gtest.h>

#include <string>

#include "zv/greetings.h"

namespace {

TEST(Greetings, LinesAreMatchedWithoutCaseAndEndingPunctuation) {
    EXPECT_EQ(zv::greetingForm("Good Night!"), "good night");
    // The blank behind the marks goes too, so stripping cannot stop at the first character that is
    // not punctuation. A line of marks alone ends up empty.
    EXPECT_EQ(zv::greetingForm("See you?! "), "see you");
    EXPECT_EQ(zv::greetingForm("..."), "");
    EXPECT_EQ(zv::greetingForm(""), "");
}

TEST(Greetings, HellosAndGoodbyesInTheirCommonForms) {
    struct Case {
        const char* line;
        bool hello;
        bool goodbye;
    };
    const Case cases[] = {
        {"hello", true, false},           {"Hi there.", true, false},       {"good morning!", true, false},
        {"Good afternoon", true, false},  {"good evening.", true, false},   {"Morning!", true, false},
        {"good night", false, true},      {"Goodnight!", false, true},      {"Night.", false, true},
        {"night night", false, true},     {"I have to go.", false, true},   {"Sorry, I have to go!", false, true},
        {"i have to go now, bye", false, true}, {"gotta go", false, true},  {"Gotta go!", false, true},
        {"See you!", false, true},        {"see you soon.", false, true},   {"See you tomorrow", false, true},
        {"Bye.", false, true},            {"BYE", false, true},
        // Lines that only hold those words are no hello and no goodbye.
        {"The morning is cold.", false, false}, {"Last night was fun.", false, false},
        {"I have to go to work tomorrow.", false, false}, {"Do I have to go?", false, false},
        {"I want to see you smile.", false, false}, {"Oh hello", false, false},
        // The forms are whole words: a word that begins like one is none.
        {"history is fun", false, false}, {"Hey!", true, false}, {"heyday", false, false},
        {"byelaw", false, false}, {"Goodnight's rest", false, false}, {"Ok.", false, false},
        // A typographic apostrophe (Windows-1252 0x92) keeps a word whole as the plain one does.
        {"Good night\x92s sleep is what I need.", false, false}, {"I\x92ll talk to you later", false, true},
        {"Ok, I\x92ll talk to you later!", false, true},
    };
    for (const Case& c : cases) {
        // Both answers are checked for each line, so a goodbye that also counted as a hello would
        // fail here.
        EXPECT_EQ(zv::isHello(c.line), c.hello) << c.line;
        EXPECT_EQ(zv::isGoodbye(c.line), c.goodbye) << c.line;
    }
}

}  // namespace
