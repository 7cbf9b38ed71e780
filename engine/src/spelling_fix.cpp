#include "spelling_fix.h"

#include "core.h"
#include "memory.h"
#include "statement_search.h"
#include "word_split.h"
#include "zv/text.h"

namespace zv {
namespace {

SpellingState& state() {
    static SpellingState& spell = lasting<SpellingState>();
    return spell;
}

void resetSpelling() { state() = SpellingState{}; }
ZV_REGISTER_RESET(resetSpelling);

constexpr std::size_t kStatementWordSlots = 2001;

bool endsTestedWords(const std::string& word) { return word.empty() || word == ". " || word == "?" || word == "!"; }

bool isUnlisted(const std::string& word) {
    if (word.find('\'') != std::string::npos) return false;  // words with an apostrophe are not tested
    return state().spellData.find(lowerCase(word)) == std::string::npos;
}

std::size_t unlistedWordCount(const WordList& words) {
    std::size_t unlisted = 0;
    for (std::size_t i = 0; i < words.slotCount() && !endsTestedWords(words[i]); ++i) {
        if (isUnlisted(words[i])) ++unlisted;
    }
    return unlisted;
}

// The statement goes where it stands between two line breaks; a statement with an apostrophe is
// looked for without it, so it is never found and stays.
void removeStatement(const std::string& statement) {
    MemoryState& m = memory();
    const std::string withoutApostrophes = replaceAll(statement, "'", "");
    m.text = replaceAll(m.text, "\r\n" + withoutApostrophes + "\r\n", "");
}

}  // namespace

SpellingState& spelling() { return state(); }

void loadSpellData(std::string_view text) { state().spellData = std::string(text); }

void fixSpelling() {
    memory().cursor = static_cast<double>(memory().text.size());
    WordList words(kStatementWordSlots);
    for (;;) {
        pumpMessages();
        const std::string statement = entryAtMemoryCursor();
        if (statement.empty()) return;
        splitWords(statement, words);
        // Every unlisted word removes again: a removal can join the neighbours of a removed copy
        // into a new one, which the next pass takes.
        for (std::size_t n = unlistedWordCount(words); n > 0; --n) removeStatement(statement);
    }
}

}  // namespace zv
