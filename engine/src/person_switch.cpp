#include "person_switch.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "core.h"
#include "pronoun_fix.h"
#include "word_split.h"
#include "zv/question_opening.h"
#include "zv/text.h"

namespace zv {

namespace {

// Room for 99 words: longer sentences are cut, which keeps the switch cheap on any input.
constexpr std::size_t kSwitchSlots = 101;

// Cues that decide whether "you" is the subject ("I") or the object ("me") of its clause.
constexpr std::array<std::string_view, 3> kSubjectNextWords{"hope", "would", "can"};
constexpr std::array<std::string_view, 18> kSubjectPrevWords{
    "then", "Then", "When", "when",  "well",  "if",   "why",  "think", "and",
    "sometimes", "because", "do", "am", "but", "that", "guess", "hope", "as"};
constexpr std::array<std::string_view, 16> kObjectPrevWords{
    "to",   "like", "love", "getting", "tell", "tells",  "with",   "With",
    "loves", "help", "are", "let",     "make", "makes", "making", "inside"};
constexpr std::array<std::string_view, 2> kObjectNextWords{"sometimes", "baby"};

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// "loves" -> "love", but "kiss" stays "kiss": the dictionary knows base forms.
std::string withoutPluralS(const std::string& word) {
    const std::size_t n = word.size();
    if (n >= 1 && word[n - 1] == 's' && !(n >= 2 && word[n - 2] == 's')) return word.substr(0, n - 1);
    return word;
}

// What stands before "you": the word right before it (null for the text's first word) and whether
// that word is an auxiliary that opens a question (QuestionOpening).
struct YouContext {
    const std::string* previous = nullptr;
    bool previousOpensQuestion = false;
};

// "you" becomes "I" or "me". previous is null for the first word of the sentence.
std::string subjectOrObjectYou(const YouContext& context, const std::string& next) {
    const std::string* previous = context.previous;
    if (previous && contains(*previous, "ing") && !contains(*previous, "som") &&
        !contains(*previous, "any")) {
        return "me";  // "loving you"; but not "something you"
    }
    if (isOneOf(kSubjectNextWords, next)) return "I";
    if (previous && isOneOf(kSubjectPrevWords, *previous)) return "I";
    if (context.previousOpensQuestion) return "I";  // "have you ever", "so, can you"
    if (previous && isOneOf(kObjectPrevWords, *previous)) return "me";
    if (isOneOf(kObjectNextWords, next)) return "me";
    const std::string nextCodes = dictionaryCodes(next);
    if (previous) {
        if (contains(nextCodes, "V")) return "I";
        const std::string previousCodes = dictionaryCodes(withoutPluralS(*previous));
        if (previousCodes.find_first_of("VitPCA") != std::string::npos) return "me";
    }
    return contains(nextCodes, "C") ? "me" : "I";
}

bool beginsWithDigit(const std::string& word) {
    return !word.empty() && word[0] >= '0' && word[0] <= '9';
}

// The shared "are"/"am" agreement. Returns false when the word is neither (or is a leading "am"),
// so the caller goes on with its swap rules. speakerI is the switched first person ("i" or "I").
bool agreeBeVerb(std::string& word, std::size_t index, const std::string* previous,
                 const std::string& next, const std::string& output, std::string_view speakerI,
                 bool lowerCasePrevious) {
    const bool questionSoFar = contains(output, "?");
    if (word == "are") {
        const bool afterI =
            previous && (lowerCasePrevious ? lowerCase(*previous) : *previous) == speakerI;
        if ((next == "you" && !questionSoFar) || afterI) word = "am";
        return true;
    }
    if (word == "am" && index > 0) {
        // "5 am" is a time, not a verb.
        if (!beginsWithDigit(*previous) && *previous != speakerI) {
            word = "are";
        } else if (next == "you" && questionSoFar) {
            word = "are";
        }
        return true;
    }
    return false;
}

void swapLowerCaseWord(std::string& word, const YouContext& context, const std::string& next) {
    if (word == "yours") word = "mine";
    else if (word == "i'm") word = "You are";
    else if (word == "mine" || word == "Mine") word = "yours";
    else if (word == "i") word = "you";
    else if (equalsNoCase(word, "i've")) word = "you've";
    else if (equalsNoCase(word, "you've")) word = "I've";
    else if (word == "me") word = "you";
    else if (word == "myself") word = "yourself";
    else if (word == "was") word = "were";
    else if (word == "yourself") word = "myself";
    else if (word == "you" || word == "You") word = subjectOrObjectYou(context, next);
    else if (word == "my") word = "your";
    else if (word == "your" || word == "Your") word = "my";
    else if (word == "you're" || word == "You're") word = "I am";
}

// The contractions of "I" and "you" with "will", "would" and "have" change person like the
// pronouns they hold: "I think I'll go" is learnt as "You think you'll go", not "You think I'll go".
bool swapCasedContraction(std::string& word) {
    static constexpr std::pair<std::string_view, std::string_view> kSwaps[] = {
        {"I'll", "you'll"}, {"i'll", "you'll"}, {"I'd", "you'd"}, {"i'd", "you'd"}, {"I've", "you've"},
        {"i've", "you've"}, {"you'll", "I'll"}, {"You'll", "I'll"}, {"you'd", "I'd"}, {"You'd", "I'd"},
        {"you've", "I've"}, {"You've", "I've"}};
    for (const auto& [from, to] : kSwaps) {
        if (word == from) {
            word = to;
            return true;
        }
    }
    return false;
}

void swapCasedWord(std::string& word, const YouContext& context, const std::string& next) {
    if (swapCasedContraction(word)) return;
    if (word == "yours") word = "mine";
    else if (word == "I am" || word == "I'm") word = "you are";
    else if (word == "mine") word = "yours";
    else if (word == "I") word = "you";
    else if (word == "me") word = "you";
    else if (word == "myself") word = "yourself";
    else if (word == "yourself") word = "myself";
    else if (word == "you" || word == "You") word = subjectOrObjectYou(context, next);
    else if (word == "my") word = "your";
    else if (word == "your") word = "my";
    else if (word == "you're") word = "I am";
}

// Adds the word after a blank; the blank before the first word would only be trimmed off again.
// The last word of the text moves in, since nothing reads it afterwards: a word of a megabyte is
// then never copied.
void appendWord(std::string& output, std::string& word, std::string& previous, bool last) {
    if (output.empty() && last) {
        output = std::move(word);
        return;
    }
    if (!output.empty()) output += ' ';
    output += word;
    previous = std::move(word);
}

// Walks the split words in order, lets switchWord change each one (given its place, what stands
// before it, the next word and the text so far) and joins them into the switched text.
template <class SwitchWord>
std::string switchWords(WordList& words, SwitchWord switchWord) {
    std::string output;
    std::string previous;
    QuestionOpening opening;
    for (std::size_t i = 0; !words[i].empty(); ++i) {
        std::string word = words.take(i);
        const std::string& next = words[i + 1];
        const YouContext context{i > 0 ? &previous : nullptr, opening.previousOpens()};
        switchWord(word, i, context, next, output);
        opening.passed(word);
        appendWord(output, word, previous, next.empty());
    }
    tidySpacing(output);
    repairPronounPhrases(output);
    return output;
}

void resetDictionary() { dictionaryState() = DictionaryState{}; }
ZV_REGISTER_RESET(resetDictionary);

}  // namespace

DictionaryState& dictionaryState() {
    static DictionaryState& state = lasting<DictionaryState>();
    return state;
}

std::string dictionaryCodes(std::string_view word) {
    const std::string& dictionary = dictionaryState().dictionaryString;
    std::string line = "\r\n";
    line += word;
    line += '\xD7';
    const std::size_t at = dictionary.rfind(line);
    if (at == std::string::npos) return {};
    const std::size_t codesStart = at + line.size();
    const std::size_t codesEnd = dictionary.find("\r\n", codesStart);
    if (codesEnd == std::string::npos) return {};
    return dictionary.substr(codesStart, codesEnd - codesStart);
}

void switchPerson(std::string& text) {
    for (char& c : text) c = lowerChar(c);
    repairPronounPhrases(text);
    if (text.empty()) return;

    WordList words(kSwitchSlots);
    splitWords(text, words);
    bool inQuote = false;  // quoted words keep the person of whoever is quoted
    text = switchWords(words, [&inQuote](std::string& word, std::size_t i, const YouContext& context,
                                         const std::string& next, const std::string& output) {
        if (word == "\"" || word == "'") inQuote = !inQuote;
        if (!agreeBeVerb(word, i, context.previous, next, output, "i", true) && !inQuote) {
            swapLowerCaseWord(word, context, next);
        }
    });
}

static void switchPersonCasedIn(std::string& text, std::size_t slots) {
    WordList words(slots);
    splitWordsKeepDots(text, words);
    text = switchWords(words, [](std::string& word, std::size_t i, const YouContext& context,
                                 const std::string& next, const std::string& output) {
        if (i == 0) {
            if (word != "I" && word != "You") word = lowerCase(word);
            if (word == "i'm") word = "I am";
        }
        if (word == "i") word = "I";
        if (word == "i'm") word = "I'm";
        if (!agreeBeVerb(word, i, context.previous, next, output, "I", false)) {
            if (i == 0 && word == "you") {
                word = "I";
            } else {
                swapCasedWord(word, context, next);
            }
        }
    });
}

void switchPersonCased(std::string& text) { switchPersonCasedIn(text, kSwitchSlots); }

// A word is at least one letter and a blank: a text of n characters has fewer than n + 2 words and
// the end mark.
void switchPersonCasedWhole(std::string& text) { switchPersonCasedIn(text, text.size() + 2); }

void finishSentence(std::string& text) {
    capitaliseFirst(text);
    ensureEndPeriod(text);
}

void capitaliseFirst(std::string& text) {
    if (!text.empty()) text[0] = upperChar(text[0]);
}

void ensureEndPeriod(std::string& text) {
    text = trimSpaces(text);
    // Blanks alone stay empty rather than become a lone full stop.
    if (text.empty() || text.back() == '.') return;
    if (!contains(text, "?")) text += '.';
}

std::string switchYouMe(std::string_view text) {
    std::string result(text);
    switchPerson(result);
    capitaliseFirst(result);
    ensureEndPeriod(result);
    return result;
}

}  // namespace zv
