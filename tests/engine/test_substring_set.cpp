/*
 * Checks zv::SubstringSet, which tells which of a list of strings occur in a text. A member is
 * named by its position in the list given to the constructor, and equal members share the lowest
 * position. Searches go through found, which sorts what findAll reports, and are compared with
 * lists worked out by hand or with std::string::find; some tests check containsAny beside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "substring_set.h"

namespace {

// Sorting frees the tests from the order in which findAll reports. Duplicates are left in, so a
// member named twice fails an exact comparison.
std::vector<std::size_t> found(const zv::SubstringSet& set, std::string_view text) {
    zv::SubstringSet::Matches matches;
    set.findAll(text, matches);
    std::vector<std::size_t> result(matches.begin(), matches.end());
    std::sort(result.begin(), result.end());
    return result;
}

TEST(SubstringSet, NamesEachMemberThatOccursOnce) {
    // Positions count from 0: "ushers" holds "he", "she" and "hers" at 0, 1 and 3, and the empty
    // string at 4. The second "she", at 5, is reported as 1.
    const zv::SubstringSet set({"he", "she", "his", "hers", "", "she", "\xE9t\xE9"});
    using Ids = std::vector<std::size_t>;
    EXPECT_EQ(found(set, "ushers"), (Ids{0, 1, 3, 4})) << "overlapping members, the empty one always";
    EXPECT_EQ(found(set, "hehehe"), (Ids{0, 4})) << "a member found many times is named once";
    EXPECT_EQ(found(set, "HE"), (Ids{4})) << "case-sensitive";
    EXPECT_EQ(found(set, "l'\xE9t\xE9"), (Ids{4, 6}));
    EXPECT_EQ(found(set, ""), (Ids{4}));
    EXPECT_TRUE(found(zv::SubstringSet(), "anything").empty());
}

TEST(SubstringSet, AgreesWithPlainSearchesOnManyTexts) {
    uint32_t seed = 7;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    auto randomText = [&](std::size_t maxLength, std::string_view alphabet) {
        std::string t;
        for (std::size_t n = next() % (maxLength + 1); n > 0; --n) t += alphabet[next() % alphabet.size()];
        return t;
    };
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> members;
        // Up to four characters from an alphabet of four make repeated and empty members common.
        // The texts also use "d", which no member holds.
        for (int i = 0; i < 30; ++i) members.push_back(randomText(4, "abc\xFF"));
        const zv::SubstringSet set(members);
        for (int i = 0; i < 40; ++i) {
            const std::string text = randomText(20, "abcd\xFF");
            const auto got = found(set, text);
            for (std::size_t m = 0; m < members.size(); ++m) {
                const bool occurs = text.find(members[m]) != std::string::npos;
                // A repeated member is looked up under the position of its first equal, since the
                // set reports that one.
                const auto first = static_cast<std::size_t>(
                    std::find(members.begin(), members.end(), members[m]) - members.begin());
                EXPECT_EQ(std::binary_search(got.begin(), got.end(), first), occurs)
                    << "member «" << members[m] << "» in «" << text << "»";
            }
            const bool any = std::any_of(members.begin(), members.end(), [&](const std::string& m) {
                return text.find(m) != std::string::npos;
            });
            EXPECT_EQ(set.containsAny(text), any) << "«" << text << "»";
        }
    }
}

TEST(SubstringSet, LongMembersAreFoundBesideShortOnes) {
    // The lengths lie on both sides of kLongestInTable: longest has exactly that many characters,
    // tooLongForTable one more and other six more.
    const std::size_t edge = zv::SubstringSet::kLongestInTable;
    const std::string longest(edge, 'a');
    const std::string tooLongForTable = std::string(edge, 'a') + "b";
    const std::string other = "c" + std::string(edge + 5, 'a');
    const zv::SubstringSet set({"ab", longest, tooLongForTable, other, tooLongForTable});
    using Ids = std::vector<std::size_t>;
    EXPECT_EQ(found(set, "x" + tooLongForTable + "x"), (Ids{0, 1, 2})) << "equal members share the first number";
    EXPECT_EQ(found(set, std::string(edge - 1, 'a') + "b"), (Ids{0}));
    EXPECT_EQ(found(set, other), (Ids{1, 3}));
    EXPECT_TRUE(set.containsAny(tooLongForTable));
    EXPECT_FALSE(zv::SubstringSet({other}).containsAny(std::string(edge + 5, 'a')));
}

// A megabyte-long member of 128 distinct bytes (what it costs against short texts is timed in
// bench/bench_reply, BM_SubstringSetMegabyteMember).
TEST(SubstringSet, AMegabyteMemberIsFoundBesideAShortOne) {
    std::string word(1 << 20, '\0');
    for (std::size_t i = 0; i < word.size(); ++i) word[i] = static_cast<char>(0x80 + i % 128);
    const zv::SubstringSet set({word, "cat"});
    EXPECT_EQ(found(set, "the cat sat"), (std::vector<std::size_t>{1}));
    EXPECT_EQ(found(set, "<" + word + ">"), (std::vector<std::size_t>{0}));
    // Only the first byte of the word is missing, and with "cat" in front the text is longer than
    // the word, so length alone cannot rule it out.
    EXPECT_EQ(found(set, "cat" + word.substr(1)), (std::vector<std::size_t>{1}));
}

TEST(SubstringSet, EveryByteValueCanBeAMember) {
    std::vector<std::string> members;
    // Each member's position equals its byte value, so the expected numbers can be read off the
    // text.
    for (int c = 0; c < 256; ++c) members.emplace_back(1, static_cast<char>(c));
    const zv::SubstringSet set(members);
    // The explicit length keeps the leading NUL, at which the literal would otherwise end.
    EXPECT_EQ(found(set, std::string("\x00\xFF", 2)), (std::vector<std::size_t>{0, 255}));
}

TEST(SubstringSet, OneSetServesManyThreadsAtOnce) {
    // The statement search may score statements on several threads with one shared set.
    std::vector<std::string> members;
    for (int i = 0; i < 200; ++i) members.push_back("w" + std::to_string(i));
    const zv::SubstringSet set(members);
    std::vector<std::string> texts;
    std::vector<std::vector<std::size_t>> expected;
    for (int t = 0; t < 16; ++t) {
        std::string text;
        for (int i = t; i < 200; i += 3 + t) text += " w" + std::to_string(i);
        texts.push_back(text);
        // Worked out on one thread before the others start, as the reference for their results.
        expected.push_back(found(set, text));
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3000; ++round) {
                // Threads start at different texts, so unlike searches overlap on the one set.
                const std::size_t which = static_cast<std::size_t>(t + round) % texts.size();
                if (found(set, texts[which]) != expected[which]) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
