/*
 * Looks words up in the part-of-speech list and reports on the memory statements. mobyFlagsOf
 * settles on a listed form of the word, then fetches its codes. The report walks the memory
 * through the shared cursor, which it moves without putting it back, rewrites and splits each
 * statement, and passes the words to mobyFlagsOf.
 */
#include "word_flags.h"

#include <initializer_list>

#include "memory.h"
#include "person_switch.h"
#include "pronoun_fix.h"
#include "statement_search.h"
#include "word_split.h"
#include "zv/text.h"

namespace zv {
namespace {

constexpr std::size_t kStatementWordSlots = 201;

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The CR LF before and the byte D7 after pin the match to a whole entry, so "cat" is not found in
// a line for "catch".
bool hasDictionaryLine(const std::string& candidate) {
    return inStrRev(dictionaryState().dictionaryString, "\r\n" + candidate + "\xD7") > 0;
}

// The first candidate the list has a line for, or an empty text.
std::string firstListed(std::initializer_list<std::string> candidates) {
    for (const std::string& candidate : candidates) {
        if (hasDictionaryLine(candidate)) return candidate;
    }
    return {};
}

std::string stemEd(const std::string& word) {
    const std::string base = word.substr(0, word.size() - 2);
    return firstListed({base + "ed", base + "e", base});
}

// The shorter form wins if listed: "cats" tries "cat" before "cats", and "glass" tries "glas"
// before "glass".
std::string stemS(const std::string& word) {
    const std::string base = word.substr(0, word.size() - 1);
    return firstListed({base, base + "s", word.substr(0, word.size() - 2) + "ss"});
}

// The statement's usage counter " #[N]#" removed wherever that exact text stands in it.
void removeUsageCounter(std::string& statement) {
    const std::size_t open = statement.find("#[");
    if (open == std::string::npos || open == 0) return;
    const std::string counter = textBetween("#[", "]#", statement);
    statement = replaceAll(statement, " #[" + counter + "]#", "");
}

bool endsCodedWords(const std::string& word) { return word.empty() || word == ". " || word == "?"; }

}  // namespace

std::string mobyFlagsOf(std::string_view word) {
    std::string stemmed(word);
    if (stemmed.size() > 2) {
        if (endsWith(stemmed, "ed")) stemmed = stemEd(stemmed);
        // Works on the result of the "-ed" step: "passed" can become "pass", which is then tried
        // as "pas" and "pass". If that step found nothing, the empty text skips this one.
        if (endsWith(stemmed, "s")) stemmed = stemS(stemmed);
    }
    return dictionaryCodes(stemmed);
}

std::string memoryWordFlagsReport() {
    memory().cursor = static_cast<double>(memory().text.size());
    std::string report;
    WordList words(kStatementWordSlots);
    for (;;) {
        std::string statement = entryAtMemoryCursor();
        if (statement.empty()) return report;
        swapPronouns(statement);
        switchPersonCased(statement);
        finishSentence(statement);
        removeUsageCounter(statement);
        words.clear();
        splitWords(statement, words);
        std::string codes;
        for (std::size_t i = 0; i < words.slotCount() && !endsCodedWords(words[i]); ++i) {
            codes += mobyFlagsOf(lowerCase(words[i]));
            // Added even when a word has no codes, so the groups stay in step with the words.
            codes += ' ';
        }
        report += codes + " # " + statement + "%\r\n";
    }
}

}  // namespace zv
