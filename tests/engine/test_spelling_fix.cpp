#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core.h"
#include "memory.h"
#include "spelling_fix.h"
#include "zvcore.h"

namespace {

class SpellingFixTest : public ::testing::Test {
protected:
    void SetUp() override { zv::resetEngineForTests(); }
    void TearDown() override { SetHostServices(nullptr); }
};

TEST_F(SpellingFixTest, StatementsWithUnlistedWordsArePurged) {
    struct Case {
        std::string memory;
        std::string known;
        std::string purged;
    };
    const std::vector<Case> cases = {
        // The statement goes with one of its line breaks, so its neighbours keep one blank line.
        {"prev\r\n\r\nI sea you\r\n\r\nnext", "prev next i you", "prev\r\n\r\nnext"},
        {"prev\r\n\r\nI see you\r\n\r\nnext", "prev next i see you", "prev\r\n\r\nI see you\r\n\r\nnext"},
        // A part of a listed word is known.
        {"prev\r\n\r\nthe ca sat\r\n\r\nnext", "prev next the cat sat", "prev\r\n\r\nthe ca sat\r\n\r\nnext"},
        // An apostrophe keeps the statement.
        {"prev\r\n\r\nI don't no\r\n\r\nnext", "prev next i", "prev\r\n\r\nI don't no\r\n\r\nnext"},
        // The usage counter is a word like any other.
        {"prev\r\n\r\nI like tea #[3]#\r\n\r\nnext", "prev next i like tea", "prev\r\n\r\nnext"},
        {"prev\r\n\r\nI like tea #[3]#\r\n\r\nnext", "prev next i like tea #[3]#", "prev\r\n\r\nI like tea #[3]#\r\n\r\nnext"},
        // Only the first sentence is tested.
        {"prev\r\n\r\nGood. Zqx\r\n\r\nnext", "prev next good", "prev\r\n\r\nGood. Zqx\r\n\r\nnext"},
        // Every copy goes, whatever its letter case.
        {"a\r\n\r\nI SEA YOU\r\n\r\nb\r\n\r\nI sea you\r\n\r\nc", "a b c i you", "a\r\n\r\nb\r\n\r\nc"},
        // An empty list knows no word; a statement not enclosed in line breaks stays.
        {"one two\r\n\r\nthree four\r\n\r\nlast", "", "one two\r\n\r\nlast"},
        {"", "", ""},
        // Each unlisted word repeats the removal; a later one takes the copy that the first joined
        // together from the neighbours of a removed copy.
        {"p\r\n\r\nzz yy\r\nzz yy\r\n\r\nq\r\n\r\nzz yy\r\n\r\n", "p q", "p\r\nq\r\n\r\n"},
        {"p\r\n\r\nzz\r\nzz\r\n\r\nq\r\n\r\nzz\r\n\r\n", "p q", "p\r\nzz\r\n\r\nq\r\n\r\n"},
    };
    for (const Case& c : cases) {
        zv::memory().text = c.memory;
        LoadSpellData(c.known.c_str());
        FixSpelling1();
        EXPECT_EQ(zv::memory().text, c.purged) << c.memory << " / " << c.known;
    }
}

TEST_F(SpellingFixTest, TheHostRunsBetweenStatements) {
    int pumps = 0;
    ZvHostServices services{};
    services.context = &pumps;
    services.pump = [](void* ctx) { ++*static_cast<int*>(ctx); };
    SetHostServices(&services);
    zv::memory().text = "a\r\n\r\nb\r\n\r\nc\r\n\r\n";
    LoadSpellData("a b c");
    FixSpelling1();
    EXPECT_GE(pumps, 1);
    EXPECT_EQ(zv::memory().text, "a\r\n\r\nb\r\n\r\nc\r\n\r\n");
}

}  // namespace
