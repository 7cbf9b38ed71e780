/*
 * Checks which subject zv::extractSubject picks from a statement and that zv::hasSubject gives the
 * matching yes or no. A fixed table feeds the first two tests, and a third passes in text that
 * looks like pattern syntax. The last joins random fragments into 20000 statements and compares
 * both functions with patternSubject, which applies the rules one after another through isLike, so
 * a changed rule has to be changed there as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "subject.h"
#include "zv/letters.h"
#include "zv/text.h"

namespace {

struct SubjectCase {
    const char* statement;
    const char* subject;  // empty: none
};

const SubjectCase kCases[] = {
    {"", ""},
    {"Why?", ""},
    {"yes.", ""},
    {"yes", "yes"},  // nothing after it for "yes[!a-z]*"
    {"hello.", "hello"},
    {"hello?!", "hello"},
    {"42", "42"},
    {"Paris", ""},  // capital first letter, no space
    {"love means caring", "love"},
    {"John's car is red", "John's car"},
    {"John's car goes very fast", "I"},
    {"Tom's cat are has fun", "Tom's cat"},  // "are" is tried before "is"
    {"Is that you over there?", ""},
    {"Is it you in the garden?", "My name"},
    {"Who is it?", "My name"},
    {"Who am I talking to? ", "My name"},
    {"change the subject?", ""},
    {"what is the biggest city?", "the biggest city"},
    {"I am here.", ""},
    {"I like green apples.", "en apples"},
    {"we could talk about music.", "music"},
    {"we could talk about ...", ""},
    {"I say talk about it!!!", "it"},
};

TEST(Subject, FirstMatchingRuleDecides) {
    for (const SubjectCase& c : kCases) {
        EXPECT_EQ(zv::extractSubject(c.statement), c.subject) << "«" << c.statement << "»";
    }
}

TEST(Subject, HasSubjectAgreesWithExtraction) {
    for (const SubjectCase& c : kCases) {
        EXPECT_EQ(zv::hasSubject(c.statement), std::string(c.subject) != "") << "«" << c.statement << "»";
    }
}

TEST(Subject, TextsFromUsersNeverUpsetThePatterns) {
    // Pattern characters in the statement are ordinary characters of the subject text.
    EXPECT_EQ(zv::extractSubject("x[a-"), "x[a-");
    EXPECT_EQ(zv::extractSubject("[ means ]"), "[");
    EXPECT_EQ(zv::extractSubject("a*'s b is #?"), "a*'s b");
    EXPECT_EQ(zv::extractSubject(std::string(5000, ' ')), "");
}

// The rules read straight as patterns, to hold the searches that stand in for them to account.
std::string patternSubject(const std::string& t) {
    using zv::isLike;
    std::string subject;
    if (t.empty()) return "";
    if (t.find(' ') == std::string::npos) {
        // The class must match one character, so "yes." is turned away here while a bare "yes" and
        // "yesterday" go on to the next check.
        const std::string noSmallLetter = "[!" + std::string(zv::kSmallLetterMembers) + "]*";
        for (const std::string& p : {std::string("Which*"), std::string("Why*"), std::string("Where*"),
                                    std::string("When*"), std::string("What*"), std::string("Who*"),
                                    std::string("How*"), std::string("did*"), "yes" + noSmallLetter,
                                    "no" + noSmallLetter, "maybe" + noSmallLetter, "because" + noSmallLetter,
                                    "perhaps" + noSmallLetter}) {
            if (isLike(t, p)) return "";
        }
        if (!isLike(t, "[" + std::string(zv::kSmallLetterMembers) + "0-9]*")) return "";
        subject = t;
    } else if (isLike(t, "* means *")) {
        subject = zv::textBetween("", "means", t);
    } else if (isLike(t, "*'s * *")) {
        // "I" stands when none of the verbs below is found with spaces round it, as in "John's car
        // goes very fast".
        subject = "I";
        for (const char* v : {"are", "has", "is", "was", "were", "could", "will", "might", "may", "can"}) {
            if (isLike(t, std::string("* ") + v + " *")) {
                subject = zv::textBetween("", std::string(" ") + v + " ", t);
                break;
            }
        }
    } else if (isLike(t, "*subject*[?]*")) {
        return "";
    } else if (isLike(t, "Who is it[?]*") || isLike(t, "Who am I speaking to[?]*") ||
               isLike(t, "Who am I talking to[?]*")) {
        subject = "My name";
    } else if (isLike(t, "Is it you *[?]*") || isLike(t, "Is that you *[?]*")) {
        // A statement opening with "Is that you " holds " that " itself, so it ends here without a
        // subject; "Is it you in the garden?" goes on to "My name".
        if (isLike(t, "* who *") || isLike(t, "* that *")) return "";
        subject = "My name";
    } else if (isLike(t, "* the *est [" + std::string(zv::kSmallLetterMembers) + "]*[?]*")) {
        subject = "the " + zv::textBetween("the ", "?", t);
    } else {
        subject = zv::textBetween("talk about", "", t);
    }
    // The whole run of closing marks goes, not just one: "hello?!" becomes "hello", and a subject
    // made only of marks becomes empty.
    while (!subject.empty() && (subject.back() == '.' || subject.back() == '?' || subject.back() == '!')) {
        subject.pop_back();
    }
    return subject;
}

TEST(Subject, SearchesAgreeWithThePatternsOnManyStatements) {
    // Parts of the patterns and near misses such as "estx", so that random joins often satisfy a
    // rule or just fail it.
    const char* pieces[] = {"'s ", " the ", "est ", "estx", "?", "Is it you ", "Is that you ", " means ",
                            "subject", " who ", " that ", "Who is it", " is ", " can ", "talk about",
                            "x", "A", " ", ".", "!", "bigg", "Who am I talking to", "yes", "\xE9"};
    // The fixed seed gives the same statements on each run, so a failure can be repeated.
    uint32_t seed = 99;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 20000; ++i) {
        std::string t;
        for (uint32_t n = next() % 7; n > 0; --n) t += pieces[next() % std::size(pieces)];
        ASSERT_EQ(zv::extractSubject(t), patternSubject(t)) << "«" << t << "»";
        ASSERT_EQ(zv::hasSubject(t), !patternSubject(t).empty()) << "«" << t << "»";
    }
}

}  // namespace
