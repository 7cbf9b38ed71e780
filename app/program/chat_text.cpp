/*
 * Edits and cuts plain strings: the sentence and related-words steps change the caller's string in
 * place, while the cutting and joining steps return new ones. teachRelatedWords gets a pair from
 * taughtRelation and passes it to addRelatedWord once in each direction. A record is found by its
 * key and ends at the next CR LF, so a word is added just before that line end. No state is kept
 * between calls.
 */
#include "program/chat_text.h"

#include <optional>

#include "zv/taught_relation.h"
#include "zv/letters.h"
#include "zv/text.h"

namespace zv::chat {
namespace {

bool isLowerLetter(char c) { return zv::isSmallLetter(c); }

}  // namespace

void capitalise(std::string& text) {
    if (!text.empty()) text[0] = zv::upperChar(text[0]);
}

void addFullStop(std::string& text) {
    text = trimBlanks(text);
    // A reply of blanks alone is no sentence: a lone full stop would show and be spoken.
    if (text.empty() || text.back() == '.') return;
    // A question mark anywhere counts, so "Really? Yes" gets no stop, though its outer blanks are
    // already gone.
    if (text.find('?') != std::string::npos) return;
    text += '.';
}

void formatAsSentence(std::string& text) {
    if (text.empty()) return;
    capitalise(text);
    addFullStop(text);
}

std::string wordsBetween(std::string_view startWord, std::string_view endWord, std::string_view text) {
    std::size_t start = 0;
    if (!startWord.empty()) {
        const std::size_t found = text.find(startWord);
        start = (found == std::string_view::npos ? 0 : found) + startWord.size();
    }
    // A startWord at the very end leaves nothing to return; substr would also throw if given a
    // start past the end.
    if (start >= text.size()) return {};
    std::size_t end = text.size();
    if (!endWord.empty()) {
        // The search begins after startWord: between "(" and ")" in ")a( b )c", start is 3, the
        // first ")" is passed over and the result is "b".
        const std::size_t found = text.find(endWord, start);
        if (found != std::string_view::npos) end = found;
    }
    return trimBlanks(text.substr(start, end - start));
}

std::vector<std::string> splitIntoTokens(std::string_view text, std::size_t upperBound) {
    std::vector<std::string> tokens;
    // Zero is handled apart because subtracting 1 from it would wrap to the largest count and keep
    // every token.
    const std::size_t capacity = upperBound == 0 ? 0 : upperBound - 1;
    std::string current;
    auto store = [&](std::string& token) {
        // Empty tokens are dropped here, so runs of blanks yield none and the cases below store
        // without checking.
        if (tokens.size() >= capacity || token.empty()) return;
        tokens.push_back(token);
        token.clear();
    };
    auto storeMark = [&](char c) {
        std::string mark(1, c);
        store(mark);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The end of the text counts as a blank, so the stop in "go." becomes its own token.
        const char next = i + 1 < text.size() ? text[i + 1] : ' ';
        switch (c) {
            case '!': case '"': case '(': case ')': case ',': case '?':
                store(current);
                storeMark(c);
                break;
            case '\'':
                if (current.empty()) {
                    storeMark(c);
                } else if (!isLowerLetter(next)) {
                    store(current);
                    storeMark(c);
                } else {
                    current += c;
                }
                break;
            case '.':
                // In a run only the last stop splits off: "3.5" stays whole, while "wait..." gives
                // "wait.." and ".".
                if (next == ' ') {
                    store(current);
                    storeMark(c);
                } else {
                    current += c;
                }
                break;
            case ' ':
                store(current);
                break;
            default:
                current += c;
        }
    }
    store(current);
    return tokens;
}

void addRelatedWord(std::string& relatedWordsText, std::string word, std::string related) {
    auto shape = [](std::string& w) {
        std::string lowered = zv::lowerCase(w);
        // One non-letter goes from each end, so a quoted phrase is not quoted twice: "'Big Dog'"
        // becomes "big dog", then "'big dog'". The length test keeps size - 2 from wrapping.
        if (lowered.size() >= 2 && !zv::isLetter(lowered.front()) && !zv::isLetter(lowered.back()))
            lowered = lowered.substr(1, lowered.size() - 2);
        if (lowered.find(' ') != std::string::npos) lowered = "'" + lowered + "'";
        w = lowered;
    };
    shape(word);
    shape(related);

    // Both marks belong to the key, so "%cat{" cannot match inside "%catfish{".
    const std::string key = "%" + word + "{";
    const std::size_t at = zv::findNoCase(relatedWordsText, key);
    if (at == std::string::npos) {
        // A new record starts on a line of its own even when the last record lacks its line end.
        if (!relatedWordsText.empty() && !relatedWordsText.ends_with(kCrLf)) relatedWordsText += kCrLf;
        // The record opens with its own key, as the bundled records do: the engine's keyword table
        // never matches the first word a row takes after its key.
        const std::string opening = related != word ? word + "|" : std::string();
        relatedWordsText += key + "|" + opening + related + "|" + kCrLf;
        return;
    }
    std::size_t end = relatedWordsText.find(kCrLf, at);
    if (end == std::string::npos) end = relatedWordsText.size();
    const std::string record = relatedWordsText.substr(at, end - at);
    // The bars make this a whole-word test: "cat" is not found in "|catfish|".
    if (zv::likeMatch(record, "*|" + related + "|*", false)) return;
    relatedWordsText.insert(end, related + "|");
}

void tidyLineBreaks(std::string& text) {
    zv::replaceExact(text, "\r\r", "\r");
    zv::replaceExact(text, "\n\n", "\n");
    zv::replaceExact(text, "\r\n\r\n", "\r\n");
}

std::string withoutChar(std::string_view text, char c) {
    std::string out;
    out.reserve(text.size());
    for (char x : text)
        if (x != c) out += x;
    return out;
}

std::vector<std::string> splitCrLf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(kCrLf, from);
        if (at == std::string_view::npos) {
            lines.emplace_back(text.substr(from));
            return lines;
        }
        lines.emplace_back(text.substr(from, at - from));
        from = at + 2;
    }
}

std::string joinCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The break goes only between pieces, so joining what splitCrLf returned restores the same
        // text, a final CR LF included.
        if (i) out += kCrLf;
        out += lines[i];
    }
    return out;
}

void teachRelatedWords(std::string& relatedWordsText, const std::string& line) {
    const std::optional<zv::TaughtRelation> relation = zv::taughtRelation(line);
    if (!relation) return;
    // Repeated teaching leaves at most one empty line at the end of the text.
    while (relatedWordsText.ends_with("\r\n\r\n")) relatedWordsText.resize(relatedWordsText.size() - 2);
    addRelatedWord(relatedWordsText, relation->word, relation->related);
    addRelatedWord(relatedWordsText, relation->related, relation->word);
    relatedWordsText += kCrLf;
}

}  // namespace zv::chat
