#include <gtest/gtest.h>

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
    };
    std::vector<std::string> texts;
    for (const Case& c : cases) texts.push_back(c.statement);
    const Statements s(texts);
    zv::WordIndex index;
    index.buildForStatements(s.lowered, s.written, s.start, s.length);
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
    marked.buildForStatements(s.lowered, s.written, s.start, s.length);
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
        one.buildForStatements(s.lowered, s.written, s.start, s.length, 1);
        for (const std::size_t threads : {2, 3, 4, 7}) {
            zv::WordIndex several;
            several.buildForStatements(s.lowered, s.written, s.start, s.length, threads);
            EXPECT_TRUE(several == one) << s.start.size() << " statements, " << threads << " threads";
        }
    }
    const Statements all(statements);
    zv::WordIndex index;
    index.buildForStatements(all.lowered, all.written, all.start, all.length, 4);
    EXPECT_EQ(postingsOf(index, "word395"), (std::vector<std::pair<uint32_t, uint32_t>>{{395, W::kAtEnd}}));
    EXPECT_EQ(postingsOf(index, "zz"), (std::vector<std::pair<uint32_t, uint32_t>>{{400, W::kAlone}}));
}

}  // namespace
