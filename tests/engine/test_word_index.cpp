#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "word_index.h"

namespace {

// Statements laid out as the scan's preparation lays them out: one text with CR LF pairs between
// them, and its lowered form with a blank before and after and line breaks as blanks.
struct Statements {
    std::string written;
    std::string lowered;
    std::vector<std::size_t> start;
    std::vector<std::size_t> length;

    explicit Statements(const std::vector<std::string>& statements) {
        for (const std::string& s : statements) {
            start.push_back(written.size());
            length.push_back(s.size());
            written += s + "\r\n\r\n";
        }
        lowered = " ";
        for (const char c : written) {
            lowered += c == '\r' || c == '\n' ? ' ' : (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        }
        lowered += ' ';
    }
};

// The postings of the one index word that equals `word`, as (statement, marks).
std::vector<std::pair<uint32_t, uint32_t>> postingsOf(const zv::WordIndex& index, std::string_view word) {
    std::vector<std::pair<uint32_t, uint32_t>> found;
    index.eachWordContaining(word, [&](uint32_t id, std::string_view w) {
        if (w != word) return;
        for (const uint32_t* p = index.postingsBegin(id); p != index.postingsEnd(id); ++p) {
            found.emplace_back(*p & zv::WordIndex::kStatementBits, *p & ~zv::WordIndex::kStatementBits);
        }
    });
    return found;
}

using W = zv::WordIndex;

// Each statement's postings for "cat" carry where the word stands and how it is written: every
// occurrence in the statement adds its place, and a capital anywhere but a first word's first
// letter asks for the statement's own text.
TEST(WordIndexTest, PostingsMarkWhereTheWordStandsAndHowItIsWritten) {
    struct Case {
        std::string statement;
        uint32_t marks;
    };
    const std::vector<Case> cases = {
        {"a cat here", W::kInside},
        {"cat here", W::kAtStart},
        {"here a cat", W::kAtEnd},
        {"cat", W::kAlone},
        {"Cat here", W::kAtStartCapitalised},
        {"Cat", W::kAloneCapitalised},
        {"a Cat here", W::kCapital},
        {"a cAt here", W::kCapital},
        {"CAT here", W::kCapital},
        {"cat and cat", W::kAtStart | W::kAtEnd},
        {"cat, a cat here", W::kInside},  // "cat," is another word
        {"Cat and cat here", W::kAtStartCapitalised | W::kInside},
        {"a cat and a CAT", W::kInside | W::kCapital},
        {" cat ", W::kInside},  // blanks around: no statement edge
        {"a\r\ncat\nhere", W::kInside},  // line breaks inside a statement part words like blanks
        {"my cat Sleeps", W::kInside},  // capitals of the words after it are not its own
        {"Cat NAPS", W::kAtStartCapitalised},
    };
    std::vector<std::string> texts;
    for (const Case& c : cases) texts.push_back(c.statement);
    const Statements s(texts);
    zv::WordIndex index;
    index.buildForStatements(s.written, s.start, s.length);
    const auto found = postingsOf(index, "cat");
    ASSERT_EQ(found.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(found[i].first, i);
        EXPECT_EQ(found[i].second, cases[i].marks) << "\"" << cases[i].statement << "\"";
    }
}

// The index of a plain list of texts marks nothing, and the statements it hands out are plain.
TEST(WordIndexTest, PlainTextsAndVisitsCarryNoMarks) {
    const Statements s({"Cat here", "a cat", "CAT"});
    zv::WordIndex marked;
    marked.buildForStatements(s.written, s.start, s.length);
    zv::WordIndex plain;
    plain.build(s.lowered, s.start, s.length, 2);
    for (const zv::WordIndex* index : {&marked, &plain}) {
        std::vector<uint32_t> visited;
        EXPECT_TRUE(index->visitContaining("cat", [&](uint32_t statement) { visited.push_back(statement); }));
        EXPECT_EQ(visited, (std::vector<uint32_t>{0, 1, 2}));
    }
    for (const auto& [statement, marks] : postingsOf(plain, "cat")) EXPECT_EQ(marks, 0u) << statement;
    EXPECT_FALSE(marked.visitContaining("a cat", [](uint32_t) {}));
    EXPECT_FALSE(marked.visitContaining("", [](uint32_t) {}));
}

// The statements' index is read from the written text, lowering each word as it goes; it must hold
// exactly the words and statements that the plain index of a lowered copy holds. Words of up to
// eight bytes and longer ones are keyed differently, so both kinds come in every letter case; bytes
// next to A and Z and those with the top bit set (0xC1 is 'A' with it) must stay as they are, and
// a word may end the text itself.
TEST(WordIndexTest, StatementsReadAsWrittenHoldTheWordsOfTheirLoweredCopy) {
    const std::vector<std::string> statements = {
        "The Cat sat", "the CAT Sat", "THE cat SAT here", "cAt",
        "Extraordinarily long words", "EXTRAORDINARILY Long", "extraordinarilY words",
        "ABCDEFGH abcdefgh AbCdEfGh", "ABCDEFGHI abcdefghi",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz",
        "a@b a`b x[y x{y @ ` [ {",
        "\xC1\xC2 \xC0" "b", "\xE1\xE2 \xE0" "B", "\xC1\xC2X \xE1\xE2x",
        "line\rbreaks\nInside\r\nthem", "tabs\tstay Tabs\tSTAY",
        "", "  blanks   around  ", "ZZ top Zz",
    };
    const Statements s(statements);
    zv::WordIndex written;
    written.buildForStatements(s.written, s.start, s.length);
    zv::WordIndex plain;
    plain.build(s.lowered, s.start, s.length, 2);
    std::vector<std::string> words;
    for (std::size_t i = 0; i < s.start.size(); ++i) {
        const std::string_view lowered = std::string_view(s.lowered).substr(s.start[i] + 1, s.length[i]);
        for (std::size_t at = 0; at < lowered.size();) {
            const std::size_t end = std::min(lowered.find(' ', at), lowered.size());
            if (end > at) words.emplace_back(lowered.substr(at, end - at));
            at = end + 1;
        }
    }
    ASSERT_GT(words.size(), 40u);
    for (const std::string& word : words) {
        std::vector<uint32_t> fromWritten;
        for (const auto& [statement, marks] : postingsOf(written, word)) fromWritten.push_back(statement);
        std::vector<uint32_t> fromCopy;
        for (const auto& [statement, marks] : postingsOf(plain, word)) fromCopy.push_back(statement);
        EXPECT_FALSE(fromCopy.empty()) << word;
        EXPECT_EQ(fromWritten, fromCopy) << word;
    }
    // Every word the written text gives (those holding a letter) is one of the lowered copy's.
    std::vector<std::string> writtenWords;
    for (char c = 'a'; c <= 'z'; ++c) {
        written.eachWordContaining(std::string(1, c), [&](uint32_t, std::string_view w) { writtenWords.emplace_back(w); });
    }
    ASSERT_GT(writtenWords.size(), 20u);
    for (const std::string& w : writtenWords) EXPECT_NE(std::find(words.begin(), words.end(), w), words.end()) << w;
    EXPECT_EQ(postingsOf(written, "extraordinarily"), (std::vector<std::pair<uint32_t, uint32_t>>{
                                                          {4, W::kAtStartCapitalised}, {5, W::kCapital}, {6, W::kCapital}}));
    EXPECT_EQ(postingsOf(written, "a@b").size(), 1u);
    EXPECT_EQ(postingsOf(written, "\xE1\xE2").size(), 1u);
    EXPECT_EQ(postingsOf(written, "\xC1\xC2").size(), 1u);
}

// Statements read on several threads give the index that one thread gives: the same words in the
// same order (as they first stand in the texts), the same postings and marks. The statements have
// words shared across the threads' runs, words first met late, long words, capitals, empty
// statements and a last word at the very end of the text; some counts give more threads than
// statements.
TEST(WordIndexTest, AnyCountOfThreadsBuildsTheSameIndex) {
    std::vector<std::string> statements;
    const std::vector<std::string> common = {"the", "cat", "Sleeps", "under", "a", "tree", "extraordinarily", "OK"};
    for (int i = 0; i < 400; ++i) {
        std::string line = common[i % common.size()] + " " + common[(i * 7 + 3) % common.size()];
        if (i % 5 == 0) line += " word" + std::to_string(i);  // first met in one run only
        if (i % 11 == 0) line += " Unbelievably" + std::to_string(i % 3) + "long";
        if (i % 37 == 0) line.clear();
        statements.push_back(line);
    }
    statements.push_back("zz");
    for (const std::size_t count : {std::size_t{1}, std::size_t{2}, statements.size()}) {
        const Statements s({statements.begin(), statements.begin() + static_cast<std::ptrdiff_t>(count)});
        zv::WordIndex one;
        one.buildForStatements(s.written, s.start, s.length, 1);
        for (const std::size_t threads : {2, 3, 4, 7}) {
            zv::WordIndex several;
            several.buildForStatements(s.written, s.start, s.length, threads);
            EXPECT_TRUE(several == one) << s.start.size() << " statements, " << threads << " threads";
        }
    }
    const Statements all(statements);
    zv::WordIndex index;
    index.buildForStatements(all.written, all.start, all.length, 4);
    EXPECT_EQ(postingsOf(index, "word395"), (std::vector<std::pair<uint32_t, uint32_t>>{{395, W::kAtEnd}}));
    EXPECT_EQ(postingsOf(index, "zz"), (std::vector<std::pair<uint32_t, uint32_t>>{{400, W::kAlone}}));
}

// A run of statements keeps its entries narrow while it has at most 65,536 distinct words and
// widens them from the first word past that on; one thread reading 70,000 statements, each with a
// word of its own, widens part way, and four threads (whose runs stay narrow) must give the same
// index. Words before, at and after the widening keep their statements.
TEST(WordIndexTest, ARunWithMoreWordsThanTwoBytesNumberIndexesAsNarrowRunsDo) {
    std::vector<std::string> statements;
    for (int i = 0; i < 70000; ++i) {
        statements.push_back((i % 3 == 0 ? "Common only" : "only common") + std::string(" w") + std::to_string(i));
    }
    const Statements s(statements);
    zv::WordIndex one;
    one.buildForStatements(s.written, s.start, s.length, 1);
    zv::WordIndex four;
    four.buildForStatements(s.written, s.start, s.length, 4);
    EXPECT_TRUE(one == four);
    using Postings = std::vector<std::pair<uint32_t, uint32_t>>;
    for (const uint32_t statement : {0u, 65533u, 65534u, 65535u, 65536u, 69999u}) {
        EXPECT_EQ(postingsOf(one, "w" + std::to_string(statement)), (Postings{{statement, W::kAtEnd}})) << statement;
    }
    const Postings common = postingsOf(one, "common");
    ASSERT_EQ(common.size(), statements.size());
    for (const uint32_t statement : {0u, 1u, 65535u, 65536u, 69999u}) {
        const uint32_t marks = statement % 3 == 0 ? W::kAtStartCapitalised : W::kInside;
        EXPECT_EQ(common[statement], (std::pair<uint32_t, uint32_t>{statement, marks}));
    }
}

}  // namespace
