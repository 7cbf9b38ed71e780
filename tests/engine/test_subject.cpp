#include <gtest/gtest.h>

#include <string>

#include "subject.h"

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

}  // namespace
