#include "zv/greetings.h"

#include <algorithm>
#include <vector>

#include "zv/letters.h"
#include "zv/text.h"

namespace zv {
namespace {

bool endsALine(char c) { return c == ' ' || c == '.' || c == '!' || c == '?' || c == ','; }

// The typographic apostrophe (Windows-1252 0x92) that pasted text and some keyboards give, read as the
// plain one, so "night\x92s" is one word as "night's" is and "I\x92ll talk to you later" says goodbye.
char plainApostrophe(char c) { return static_cast<unsigned char>(c) == 0x92 ? '\'' : c; }

// Letters (Windows-1252 ones too), digits and the apostrophe inside a word ("night's", "i'll").
bool isWordByte(char c) {
    return isLetterOrDigit(c) || c == '\'';
}

bool endsAClause(char c) { return c == ',' || c == ';' || c == ':' || c == '.' || c == '!' || c == '?'; }

// The line's clauses, each as its words; blanks, hyphens and other marks only part words.
std::vector<std::vector<std::string>> clausesOf(std::string_view line) {
    std::vector<std::vector<std::string>> clauses(1);
    std::string word;
    auto endWord = [&] {
        // An apostrophe at a word's edge is a quotation mark, not part of the word.
        const std::size_t first = word.find_first_not_of('\'');
        if (first != std::string::npos) clauses.back().push_back(word.substr(first, word.find_last_not_of('\'') + 1 - first));
        word.clear();
    };
    for (char byte : line) {
        const char c = plainApostrophe(byte);
        if (isWordByte(c)) {
            word += c;
            continue;
        }
        endWord();
        if (endsAClause(c) && !clauses.back().empty()) clauses.emplace_back();
    }
    endWord();
    if (clauses.back().empty()) clauses.pop_back();
    return clauses;
}

std::vector<std::string> wordsOf(std::string_view form) {
    std::vector<std::string> words;
    std::size_t from = 0;
    while (from < form.size()) {
        std::size_t end = form.find(' ', from);
        if (end == std::string_view::npos) end = form.size();
        words.emplace_back(form.substr(from, end - from));
        from = end + 1;
    }
    return words;
}

bool isLeadWord(const std::string& word) {
    return std::find(kGreetingLeadWords.begin(), kGreetingLeadWords.end(), word) != kGreetingLeadWords.end();
}

// The form stands at `at` of the clause's words: as their whole rest (a "now" may follow) or, for
// a form that may open a clause, at their front.
bool formStandsAt(const std::vector<std::string>& words, std::size_t at, const GreetingForm& form) {
    const std::vector<std::string> formWords = wordsOf(form.words);
    if (words.size() - at < formWords.size() || !std::equal(formWords.begin(), formWords.end(), words.begin() + at))
        return false;
    const std::size_t rest = words.size() - at - formWords.size();
    if (!form.wholeClause) return true;
    return rest == 0 || (rest == 1 && words.back() == "now");
}

template <std::size_t N>
bool clauseOpensWith(const std::vector<std::string>& words, const std::array<GreetingForm, N>& forms) {
    std::size_t at = 0;
    while (at < words.size() && isLeadWord(words[at])) ++at;
    if (at == words.size()) return false;
    return std::any_of(forms.begin(), forms.end(), [&](const GreetingForm& f) { return formStandsAt(words, at, f); });
}

}  // namespace

std::string greetingForm(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && endsALine(line[end - 1])) --end;
    return lowerCase(line.substr(0, end));
}

bool isHello(std::string_view line) {
    // A hello opens the line; clauses that hold only lead words ("Well, hi") come before it.
    const std::vector<std::vector<std::string>> clauses = clausesOf(greetingForm(line));
    for (const std::vector<std::string>& words : clauses) {
        if (std::all_of(words.begin(), words.end(), isLeadWord)) continue;
        return clauseOpensWith(words, kHelloForms);
    }
    return false;
}

bool isGoodbye(std::string_view line) {
    const std::vector<std::vector<std::string>> clauses = clausesOf(greetingForm(line));
    return std::any_of(clauses.begin(), clauses.end(),
                       [](const std::vector<std::string>& words) { return clauseOpensWith(words, kGoodbyeForms); });
}

}  // namespace zv
