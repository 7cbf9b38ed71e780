#include "pronoun_fix.h"

#include <array>
#include <string_view>

#include "word_split.h"
#include "zv/letters.h"
#include "zv/text.h"

namespace zv {

namespace {

// Room for 999 words.
constexpr std::size_t kSwapSlots = 1001;

struct Pair {
    std::string_view sought;
    std::string_view replacement;
};

// An apostrophe between letters ("don't") belongs to the word it stands in.
bool continuesWordBefore(std::string_view text, std::size_t at) {
    if (at == 0) return false;
    const char c = text[at - 1];
    if (isLetterOrDigit(c)) return true;
    return c == '\'' && at >= 2 && isLetter(text[at - 2]);
}

bool continuesWordAfter(std::string_view text, std::size_t at) {
    if (at >= text.size()) return false;
    const char c = text[at];
    if (isLetterOrDigit(c)) return true;
    return c == '\'' && at + 1 < text.size() && isLetter(text[at + 1]);
}

// A phrase counts only where it is not part of a longer word, so "hi." never passes for "I." and
// "some are" never for "me are". `before` is the text in front of the phrase, `after` what follows.
bool standsAlone(std::string_view before, std::string_view after, std::string_view phrase) {
    if (isLetterOrDigit(phrase.front()) && continuesWordBefore(before, before.size())) return false;
    if (isLetterOrDigit(phrase.back()) && continuesWordAfter(after, 0)) return false;
    return true;
}

std::size_t findOccurrence(std::string_view text, std::string_view phrase, std::size_t from, bool ignoreCase) {
    return ignoreCase ? findNoCase(text, phrase, from) : text.find(phrase, from);
}

std::size_t findPhrase(std::string_view text, std::string_view phrase, std::size_t from,
                       bool ignoreCase) {
    while (from <= text.size()) {
        const std::size_t at = findOccurrence(text, phrase, from, ignoreCase);
        if (at == std::string_view::npos) return at;
        if (standsAlone(text.substr(0, at), text.substr(at + phrase.size()), phrase)) return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

// Replaces every whole-word occurrence, left to right, going on behind each inserted text. One
// pass that copies the text out: what stands before an occurrence is the copy's end (earlier
// replacements included), what follows it is the text not yet copied, so the result is that of
// replacing in place, without moving the rest of the text at every occurrence.
void replacePhrase(std::string& text, std::string_view phrase, std::string_view replacement,
                   bool ignoreCase) {
    std::size_t at = findOccurrence(text, phrase, 0, ignoreCase);
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(text.size() + (replacement.size() > phrase.size() ? text.size() / phrase.size() * (replacement.size() - phrase.size()) : 0));
    std::size_t copied = 0;
    while (at != std::string::npos) {
        out.append(text, copied, at - copied);
        copied = at;
        std::size_t from = at + 1;
        if (standsAlone(out, std::string_view(text).substr(at + phrase.size()), phrase)) {
            out += replacement;
            copied = at + phrase.size();
            from = copied;
        }
        at = from <= text.size() ? findOccurrence(text, phrase, from, ignoreCase) : std::string::npos;
    }
    out.append(text, copied);
    text.swap(out);
}

constexpr std::array<Pair, 4> kPronounPhrases{{
    {"me and you", "you and I"},
    {"I and you", "you and I"},
    {"I.", "me."},
    {"you and I am", "you and I are"},
}};

constexpr std::array<Pair, 23> kGrammarPairs{{
    {"I are", "I am"},
    {"Am you", "Are you"},
    {"I?", "me?"},
    {"don't me", "don't I"},
    {"dont me", "dont I"},
    {" I.", " me."},
    {"for I am", "for me are"},
    {"with I", "with me"},
    {"with me am", "with me is"},
    {"I were", "I was"},
    {"me want", "I want"},
    {"give I", "give me"},
    {"lets I", "lets me"},
    {"i'm", "I'm"},
    {". Me", ". I"},
    {"me like", "I like"},
    {"were a", "was a"},
    {"you was", "you were"},
    {"You was", "You were"},
    {"get I", "get me"},
    {"me are", "I am"},
    {". you ", ". You "},
    {" like me ", " like I "},
}};

constexpr std::array<Pair, 4> kContractions{{
    {"I'm", "I am"},
    {"I've", "I have"},
    {"you've", "you have"},
    {"You've", "You have"},
}};

void swapPronounWord(std::string& word) {
    // The contractions the cased person switch also turns, so that a stored statement passed
    // through both comes out as it was stored.
    if (word == "I'll" || word == "i'll") word = "you'll";
    else if (word == "you'll" || word == "You'll") word = "I'll";
    else if (word == "I'd" || word == "i'd") word = "you'd";
    else if (word == "you'd" || word == "You'd") word = "I'd";
    else if (word == "yours" || word == "Yours") word = "mine";
    else if (word == "mine" || word == "Mine") word = "yours";
    else if (word == "I") word = "you";
    else if (word == "me" || word == "Me") word = "you";
    else if (word == "myself" || word == "Myself") word = "yourself";
    else if (word == "yourself" || word == "Yourself") word = "myself";
    else if (word == "you" || word == "You") word = "me";
    else if (word == "my" || word == "My") word = "your";
    else if (word == "your" || word == "Your") word = "my";
    else if (word == "you're" || word == "You're") word = "I am";
}

// Only the letter after the first occurrence of each sentence end decides which letter is raised,
// and then it is raised after every such end.
void capitaliseAfterSentenceEnds(std::string& text) {
    for (std::string_view end : {". ", "? ", "! "}) {
        const std::size_t at = text.find(end);
        if (at == std::string::npos || at == 0) continue;
        const std::size_t after = at + end.size();
        if (after >= text.size()) continue;
        const std::string sought = std::string(end) + text[after];
        const std::string raised = std::string(end) + upperChar(text[after]);
        replaceExact(text, sought, raised);
    }
}

}  // namespace

void repairPronounPhrases(std::string& text) {
    for (const Pair& pair : kPronounPhrases) {
        if (findPhrase(text, pair.sought, 0, false) == std::string::npos) continue;
        replacePhrase(text, pair.sought, pair.replacement, true);
    }
}

void swapPronouns(std::string& text) {
    for (const Pair& pair : kContractions) text = replaceAll(text, pair.sought, pair.replacement);

    WordList words(kSwapSlots);
    splitWordsKeepDots(text, words);
    text.clear();
    for (std::size_t i = 0; !words[i].empty(); ++i) {
        std::string word = words[i];
        if (i == 0 && word != "I" && word != "You") word = lowerCase(word);
        swapPronounWord(word);
        text += ' ';
        text += word;
    }
    tidySpacing(text);
}

std::string fixGrammarPairs(std::string text) {
    for (const Pair& pair : kGrammarPairs) replacePhrase(text, pair.sought, pair.replacement, false);
    capitaliseAfterSentenceEnds(text);
    return text;
}

}  // namespace zv
